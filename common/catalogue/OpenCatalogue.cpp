/*
 * Chooses the catalogue reader for a connection in two steps. Store, Sqlite and Jet are settled by
 * the backend alone; other connections are asked for their serverKind, so a server reached over
 * ODBC gets the same reader as over its own driver. If neither step finds one, openCatalogue
 * throws kNotSupported instead of returning null.
 */
#include "FirebirdCatalogue.h"
#include "JetCatalogue.h"
#include "MysqlCatalogue.h"
#include "PostgresCatalogue.h"
#include "SchemaCatalogue.h"
#include "SqlServerCatalogue.h"
#include "SqliteCatalogue.h"

namespace qz7::catalogue {

namespace {

QString backendName(db::Backend backend) {
    switch (backend) {
        case db::Backend::Store:
            return QStringLiteral("QZ7 store");
        case db::Backend::Sqlite:
            return QStringLiteral("SQLite");
        case db::Backend::Jet:
            return QStringLiteral("Access/Jet");
        case db::Backend::PostgreSql:
            return QStringLiteral("PostgreSQL");
        case db::Backend::MySql:
            return QStringLiteral("MySQL/MariaDB");
        case db::Backend::Firebird:
            return QStringLiteral("Firebird/InterBase");
        case db::Backend::Odbc:
            return QStringLiteral("ODBC");
    }
    // Reached only by a value outside the cases above. With no default in the switch, compilers
    // can warn when a new backend is not handled.
    return QStringLiteral("unknown");
}

// The reader of the server behind the connection, whichever driver reaches it; null when no
// reader exists for that server.
std::unique_ptr<SchemaCatalogue> openServerCatalogue(const db::ConnectionPtr& connection) {
    switch (connection->serverKind()) {
        case db::ServerKind::PostgreSql:
            return std::make_unique<PostgresCatalogue>(connection);
        case db::ServerKind::MySql:
            return std::make_unique<MysqlCatalogue>(connection);
        case db::ServerKind::Firebird:
            return std::make_unique<FirebirdCatalogue>(connection);
        case db::ServerKind::SqlServer:
            return std::make_unique<SqlServerCatalogue>(connection);
        // These kinds have no reader; the null result becomes the exception in openCatalogue.
        case db::ServerKind::Sybase:
        case db::ServerKind::None:
            break;
    }
    return nullptr;
}

}  // namespace

// Each backend gets its reader here; callers only ever see SchemaCatalogue.
std::unique_ptr<SchemaCatalogue> openCatalogue(db::ConnectionPtr connection) {
    switch (connection->backend()) {
        case db::Backend::Store:
        case db::Backend::Sqlite:
            return std::make_unique<SqliteCatalogue>(std::move(connection));
        case db::Backend::Jet:
            return std::make_unique<JetCatalogue>(std::move(connection));
        default:
            break;
    }
    // The connection is passed by reference here, not moved, because the error below still needs
    // its backend and data source.
    if (std::unique_ptr<SchemaCatalogue> server = openServerCatalogue(connection)) return server;
    throw db::Error(db::errc::kNotSupported,
                    QStringLiteral("No catalogue reader exists yet for %1 sources (%2).")
                        .arg(backendName(connection->backend()), connection->dataSource()),
                    connection->dataSource());
}

}  // namespace qz7::catalogue
