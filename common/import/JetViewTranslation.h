#pragma once

#include <QString>

namespace qz7::import {

// A saved Jet select query's text rewritten where Jet SQL and SQLite differ in what the store can
// express; the result is tried on the store and the view is skipped when SQLite refuses it. The
// text is read token by token as Access reads it, so names in brackets and literals are left alone:
//   DISTINCTROW               -> left out with the blank after it (plain SELECT)
//   SELECT [DISTINCT] TOP n   -> LIMIT n at the end (TOP n PERCENT stays and fails)
//   "text"                    -> 'text' (Jet quotes strings with either quote); a literal left
//                                open stays as written and fails
//   #1/31/95#, #1/31/1995 10:30:00# -> '1995-01-31 00:00:00', '1995-01-31 10:30:00', the form the
//                                store keeps dates in; a #..# that is no date stays and fails
//   Yes, True / No, False     -> 1 / 0, as the store keeps booleans; after . or ! (T.No) they
//                                name a column and stay
//   &                         -> ||
//   ;                         -> left out
// Names in brackets and everything else stay as written; Jet functions (CCur, Format, IIf, ...)
// and form references ([Forms]!...) make SQLite refuse the view.
QString sqliteViewQuery(const QString& jetSql);

}  // namespace qz7::import
