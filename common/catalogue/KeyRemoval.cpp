#include "KeyRemoval.h"

#include <QDir>

#include "FirebirdKeyRemoval.h"
#include "MysqlKeyRemoval.h"
#include "PostgresKeyRemoval.h"
#include "ServerReaders.h"
#include "SqliteKeyRemoval.h"

namespace qz7::catalogue {

QString KeyRemoval::backingIndex(const QString&, const Key& key) {
    return key.type == kForeignKey ? QString() : key.name;
}

QList<Index> KeyRemoval::unlistedIndexes(const Entry&) {
    return {};
}

namespace {

[[noreturn]] void refuseReadOnly(const db::Connection& connection) {
    const QString source = QDir::toNativeSeparators(connection.dataSource());
    if (connection.backend() == db::Backend::Jet)
        throw db::Error(db::errc::kReadOnlySource,
                        QStringLiteral("\"%1\" is an Access/Jet file, which can only be read here; "
                                       "convert it into a store with \"qz7 store import\" first, "
                                       "then clean the store.")
                            .arg(source),
                        source);
    throw db::Error(
        db::errc::kReadOnlySource,
        QStringLiteral("%1 is opened read-only; its keys and indexes cannot be removed.")
            .arg(source),
        source);
}

[[noreturn]] void refuseEngine(const db::Connection& connection, const QString& engine) {
    throw db::Error(db::errc::kNotSupported,
                    QStringLiteral("Keys and indexes of %1 databases cannot be removed here (%2).")
                        .arg(engine, connection.dataSource()),
                    connection.dataSource());
}

}  // namespace

std::unique_ptr<KeyRemoval> openKeyRemoval(db::Connection& connection) {
    if (connection.isReadOnly()) refuseReadOnly(connection);
    switch (connection.backend()) {
        case db::Backend::Store:
        case db::Backend::Sqlite:
            return std::make_unique<SqliteKeyRemoval>(connection);
        default:
            break;
    }
    switch (serverKind(connection)) {
        case ServerKind::PostgreSql:
            return std::make_unique<PostgresKeyRemoval>(connection);
        case ServerKind::MySql:
            return std::make_unique<MysqlKeyRemoval>(connection);
        case ServerKind::Firebird:
            return std::make_unique<FirebirdKeyRemoval>(connection);
        case ServerKind::SqlServer:
            refuseEngine(connection, QStringLiteral("SQL Server"));
        case ServerKind::None:
            break;
    }
    refuseEngine(connection, QStringLiteral("this kind of"));
}

}  // namespace qz7::catalogue
