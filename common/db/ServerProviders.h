#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "Connection.h"
#include "ConnectionText.h"

namespace qz7::db {

// A provider name of the OLE DB world and the function that opens its texts here.
struct ServerProvider {
    const char* name;
    std::unique_ptr<Connection> (*open)(const ConnectionText& text);
};

// The database-server providers: PostgreSQL, MySQL/MariaDB and Firebird/InterBase through their
// Qt drivers, SQL Server and Sybase through ODBC with FreeTDS, and MSDASQL (any ODBC data source).
// docs/connections.md lists the names and the keys each one reads.
const std::vector<ServerProvider>& serverProviders();

}  // namespace qz7::db
