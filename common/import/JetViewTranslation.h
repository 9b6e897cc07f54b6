#pragma once

#include <QString>

namespace qz7::import {

// A saved Jet select query's text rewritten where Jet SQL and SQLite differ in what the store can
// express; the result is tried on the store and the view is skipped when SQLite refuses it.
//   DISTINCTROW               -> left out (plain SELECT)
//   SELECT [DISTINCT] TOP n   -> LIMIT n at the end (TOP n PERCENT stays and fails)
//   "text"                    -> 'text' (Jet quotes strings with either quote)
//   #1/31/95#, #1/31/1995 10:30:00# -> '1995-01-31 00:00:00', the form the store keeps dates in
//   Yes, True / No, False     -> 1 / 0, as the store keeps booleans
//   &                         -> ||
//   ;                         -> left out
// Names in brackets and everything else stay as written; Jet functions (CCur, Format, IIf, ...)
// and form references ([Forms]!...) make SQLite refuse the view.
QString sqliteViewQuery(const QString& jetSql);

}  // namespace qz7::import
