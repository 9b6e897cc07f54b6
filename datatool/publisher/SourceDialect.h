#pragma once

#include "db/Connection.h"
#include "sqltext/SqlTokens.h"

namespace qz7::publisher {

// The dialect a source's view queries are written in: Access for Jet files, SQLite for stores
// and SQLite files, the server's own for server connections (an ODBC connection's by the server
// its driver reaches; SQLite's when that server is unknown).
sqltext::SqlDialect sourceDialect(const db::Connection& connection);

}  // namespace qz7::publisher
