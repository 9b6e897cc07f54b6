#pragma once

#include <QString>

namespace qz7::publisher {

// A name as the generated SQL Server statements write it: bare when SQL Server takes it bare
// (letters, digits and '_', not starting with a digit, not a reserved word), otherwise as a
// bracketed identifier with ']' doubled.
QString sqlName(const QString& name);

// Whether SQL Server takes the name without brackets.
bool isBareSqlName(const QString& name);

// The name as a bracketed identifier, always: "[" + name with ']' doubled + "]".
QString bracketedSqlName(const QString& name);

}  // namespace qz7::publisher
