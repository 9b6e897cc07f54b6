#pragma once

#include <QString>

namespace qz7::db {

// A text as an SQL string literal: in single quotes, each quote inside doubled and nothing else
// changed. Statements take values as bound parameters; literals are only for the texts a script
// or a DDL statement must spell out (defaults, view bodies, server administration).
QString textLiteral(const QString& text);

}  // namespace qz7::db
