#pragma once

#include <QString>

namespace qz7::sqltext {

// Whether the word, in any letter case, is a reserved keyword of Transact-SQL: a name equal to
// one has to be delimited there, and a bare word equal to one in a query is a keyword.
bool isTsqlReservedWord(const QString& name);

}  // namespace qz7::sqltext
