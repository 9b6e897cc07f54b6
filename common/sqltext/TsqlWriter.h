#pragma once

#include "QueryTree.h"
#include "TsqlViewQuery.h"

namespace qz7::sqltext {

// A query tree written as T-SQL for a view on SQL Server 2012 and later. Tokens that need no
// change keep their text and the blanks before them; what T-SQL cannot hold gives a reason.
TsqlQuery writeTsql(const QueryTree& tree);

}  // namespace qz7::sqltext
