/*
 * Picks the SQL dialect in two steps: the backend decides wherever it names one database, and only
 * an ODBC connection goes on to be judged by its server kind.
 */
#include "SourceDialect.h"

namespace qz7::publisher {

sqltext::SqlDialect sourceDialect(const db::Connection& connection) {
    using sqltext::SqlDialect;
    switch (connection.backend()) {
    case db::Backend::Jet: return SqlDialect::Access;
    case db::Backend::Store:
    case db::Backend::Sqlite: return SqlDialect::Sqlite;
    case db::Backend::PostgreSql: return SqlDialect::PostgreSql;
    case db::Backend::MySql: return SqlDialect::MySql;
    case db::Backend::Firebird: return SqlDialect::Firebird;
    case db::Backend::Odbc: break;
    }
    // Only ODBC gets here; for example, ODBC to Sybase yields SqlServer, while ServerKind::None
    // drops to the SQLite fallback.
    switch (connection.serverKind()) {
    case db::ServerKind::SqlServer:
    case db::ServerKind::Sybase: return SqlDialect::SqlServer;
    case db::ServerKind::PostgreSql: return SqlDialect::PostgreSql;
    case db::ServerKind::MySql: return SqlDialect::MySql;
    case db::ServerKind::Firebird: return SqlDialect::Firebird;
    case db::ServerKind::None: break;
    }
    return SqlDialect::Sqlite;
}

}  // namespace qz7::publisher
