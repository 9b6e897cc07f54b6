#pragma once

#include <QHash>
#include <QString>

#include "SqlTokens.h"

namespace qz7::sqltext {

// The columns of the query in tokens [begin, end) (a SELECT, blanks allowed before it) that would
// come out under a name another column of its select list also has: SQL Server and the other
// servers refuse such a view, Access names them Table.Column. Only plain qualified names
// without an alias are named so (Customers.CompanyName); each is given by the index of its last
// token, with the name "Customers.CompanyName".
QHash<int, QString> repeatedColumnNames(const Tokens& tokens, int begin, int end);

}  // namespace qz7::sqltext
