#include "ServerColumnNames.h"

#include "FirebirdCatalogue.h"
#include "MysqlCatalogue.h"
#include "PostgresCatalogue.h"
#include "ServerCatalogue.h"
#include "SqlServerCatalogue.h"

namespace qz7::catalogue {

namespace {

// Rows (table, column) of every table whose name matches the bound one without regard to case;
// empty for a server without a reader.
QString matchingColumnsSql(db::ServerKind kind) {
    switch (kind) {
        case db::ServerKind::PostgreSql:
            return PostgresCatalogue::matchingColumnsSql();
        case db::ServerKind::MySql:
            return MysqlCatalogue::matchingColumnsSql();
        case db::ServerKind::Firebird:
            return FirebirdCatalogue::matchingColumnsSql();
        case db::ServerKind::SqlServer:
            return SqlServerCatalogue::matchingColumnsSql();
        case db::ServerKind::Sybase:
        case db::ServerKind::None:
            break;
    }
    return QString();
}

}  // namespace

bool hasServerColumnLookup(const db::Connection& connection) {
    return !matchingColumnsSql(connection.serverKind()).isEmpty();
}

std::optional<QStringList> serverColumnNames(db::Connection& connection, const QString& table) {
    std::optional<ServerTable> found = serverTable(connection, table);
    if (!found) return std::nullopt;
    return std::move(found->columns);
}

// The table of exactly that name wins, else the first.
std::optional<ServerTable> serverTable(db::Connection& connection, const QString& table) {
    const db::ServerKind kind = connection.serverKind();
    const std::vector<db::Row> rows = connection.rows(matchingColumnsSql(kind), {table});
    // Firebird pads its names with blanks; elsewhere a trailing blank belongs to the name.
    const auto text = [kind](const QVariant& value) {
        return kind == db::ServerKind::Firebird ? rightTrimmed(value.toString()) : value.toString();
    };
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
    QStringList columns;
    for (const db::Row& row : rows)
        if (text(row[0]) == chosen && !row[1].isNull()) columns << text(row[1]);
    return ServerTable{chosen, columns};
}

}  // namespace qz7::catalogue
