#pragma once

#include <QString>
#include <QStringList>

#include "SqlTokens.h"

namespace qz7::sqltext {

// The tables and views a query reads, as their names stand after FROM and JOIN and after the
// commas of a FROM list, subqueries included: without delimiters, the last part of a qualified
// name, in the order they occur (a name read twice is listed twice).
QStringList querySources(const QString& query, SqlDialect dialect);

}  // namespace qz7::sqltext
