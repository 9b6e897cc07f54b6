/*
 * Settles which database server a connection reaches and, from that one answer, picks either a
 * catalogue reader or the SQL that lists a table's columns. Native backends map directly, while an
 * ODBC connection is judged by what its Qt driver reports. A kind of None gives a null reader on
 * one path and an empty statement on the other, so the kind has to be tested before column names
 * are asked for.
 */
#include "ServerReaders.h"

#include <QSqlDriver>

#include "FirebirdCatalogue.h"
#include "MysqlCatalogue.h"
#include "PostgresCatalogue.h"
#include "SqlServerCatalogue.h"
#include "db/qtsql/QtSqlConnection.h"

namespace qz7::catalogue {

namespace {

// The cast gives null for a connection of another class; that and a missing driver both end as
// None before dbmsType() is called.
ServerKind odbcServerKind(const db::Connection& connection) {
    const auto* qt = dynamic_cast<const db::QtSqlConnection*>(&connection);
    if (!qt || !qt->database().driver()) return ServerKind::None;
    switch (qt->database().driver()->dbmsType()) {
        case QSqlDriver::MSSqlServer:
            return ServerKind::SqlServer;
        case QSqlDriver::PostgreSQL:
            return ServerKind::PostgreSql;
        case QSqlDriver::MySqlServer:
            return ServerKind::MySql;
        case QSqlDriver::Interbase:
            return ServerKind::Firebird;
        default:
            return ServerKind::None;
    }
}

QString matchingColumnsSql(ServerKind kind) {
    switch (kind) {
        case ServerKind::PostgreSql:
            return PostgresCatalogue::matchingColumnsSql();
        case ServerKind::MySql:
            return MysqlCatalogue::matchingColumnsSql();
        case ServerKind::Firebird:
            return FirebirdCatalogue::matchingColumnsSql();
        case ServerKind::SqlServer:
            return SqlServerCatalogue::matchingColumnsSql();
        case ServerKind::None:
            break;
    }
    return QString();
}

}  // namespace

ServerKind serverKind(const db::Connection& connection) {
    switch (connection.backend()) {
        case db::Backend::PostgreSql:
            return ServerKind::PostgreSql;
        case db::Backend::MySql:
            return ServerKind::MySql;
        case db::Backend::Firebird:
            return ServerKind::Firebird;
        case db::Backend::Odbc:
            return odbcServerKind(connection);
        default:
            return ServerKind::None;
    }
}

// The pointer is dereferenced at once, so it must not be null.
std::unique_ptr<SchemaCatalogue> openServerCatalogue(const db::ConnectionPtr& connection) {
    switch (serverKind(*connection)) {
        case ServerKind::PostgreSql:
            return std::make_unique<PostgresCatalogue>(connection);
        case ServerKind::MySql:
            return std::make_unique<MysqlCatalogue>(connection);
        case ServerKind::Firebird:
            return std::make_unique<FirebirdCatalogue>(connection);
        case ServerKind::SqlServer:
            return std::make_unique<SqlServerCatalogue>(connection);
        case ServerKind::None:
            break;
    }
    return nullptr;
}

// Rows are (table, column) for every table whose name matches without regard to case; the one
// of exactly that name wins, else the first.
std::optional<QStringList> serverColumnNames(db::Connection& connection, const QString& table) {
    const ServerKind kind = serverKind(connection);
    const std::vector<db::Row> rows = connection.rows(matchingColumnsSql(kind), {table});
    // Firebird pads its names with blanks; elsewhere a trailing blank belongs to the name.
    const auto text = [kind](const QVariant& value) {
        return kind == ServerKind::Firebird ? rightTrimmed(value.toString()) : value.toString();
    };
    // With "Customer" asked for and rows for CUSTOMER and Customer, the first row sets CUSTOMER as
    // the fallback, then the exact match replaces it and ends the loop.
    QString chosen;
    for (const db::Row& row : rows) {
        const QString name = text(row[0]);
        if (name == table) {
            chosen = name;
            break;
        }
        if (chosen.isEmpty()) chosen = name;
    }
    if (chosen.isEmpty()) return std::nullopt;
    // Rows of tables whose names differ only in case are filtered out here. A NULL column name
    // stands for a table without columns, which gives an empty list rather than nullopt.
    QStringList columns;
    for (const db::Row& row : rows)
        if (text(row[0]) == chosen && !row[1].isNull()) columns << text(row[1]);
    return columns;
}

}  // namespace qz7::catalogue
