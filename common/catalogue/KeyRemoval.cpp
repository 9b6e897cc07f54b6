/*
 * Picks the removal class that fits a connection and holds what the engines share: the default
 * answers about indexes and the check on names for the undo script. openKeyRemoval refuses a
 * read-only connection first, then goes by backend and last by server kind. A connection that
 * matches none of them ends in a thrown db::Error, so no null pointer is returned.
 */
#include "KeyRemoval.h"


#include "FirebirdKeyRemoval.h"
#include "MysqlKeyRemoval.h"
#include "PostgresKeyRemoval.h"
#include "SqliteKeyRemoval.h"
#include "db/NativePath.h"
#include "db/StoreImportHint.h"

namespace qz7::catalogue {

// A foreign key yields empty text, meaning that no index goes with it; an engine where this
// differs has to override.
QString KeyRemoval::backingIndex(const QString&, const Key& key) {
    return key.type == kForeignKey ? QString() : key.name;
}

QList<Index> KeyRemoval::unlistedIndexes(const Entry&) {
    return {};
}

namespace {

bool holdsLineBreak(const QString& text) {
    return text.contains(u'\n') || text.contains(u'\r');
}

// A name as a message shows it: its line breaks as \r and \n, so the message stays one line.
QString visibleName(QString name) {
    return name.replace(u'\r', QLatin1String("\\r")).replace(u'\n', QLatin1String("\\n"));
}

}  // namespace

// Works on tokens rather than on the raw text, so line breaks between words or in other kinds of
// token pass and only those inside a name are refused. The first such name ends the check.
void KeyRemoval::refuseLineBreaks(const QString& table, const QStringList& statements,
                                  sqltext::SqlDialect dialect) const {
    for (const QString& statement : statements)
        for (const sqltext::Token& token : sqltext::tokenize(statement, dialect))
            if (token.is(sqltext::TokenKind::Name) && holdsLineBreak(token.value))
                throw db::Error(
                    db::errc::kNotSupported,
                    QStringLiteral("The table \"%1\" cannot be cleaned: the name \"%2\" holds a "
                                   "line break, which its undo script cannot write back. Rename "
                                   "it first; nothing was changed.")
                        .arg(visibleName(table), visibleName(token.value)),
                    connection_.dataSource());
}

namespace {

// Jet files get a message of their own, because for them the way on is a conversion into a store.
[[noreturn]] void refuseReadOnly(const db::Connection& connection) {
    const QString source = db::nativePath(connection.dataSource());
    if (connection.backend() == db::Backend::Jet)
        throw db::Error(db::errc::kReadOnlySource,
                        QStringLiteral("\"%1\" is an Access/Jet file, which can only be read here; "
                                       "convert it into a store with %2 first, then clean the "
                                       "store.")
                            .arg(source, db::storeImportCommand()),
                        source);
    throw db::Error(
        db::errc::kReadOnlySource,
        QStringLiteral("%1 is opened read-only; its keys and indexes cannot be removed.")
            .arg(source),
        source);
}

// SQL Server and Sybase are read by the catalogue, but their statements cannot be tried here and
// a cleaning must not guess them.
[[noreturn]] void refuseEngine(const db::Connection& connection, const QString& engine) {
    // With an engine name the sentence ends in "Firebird databases, not on SQL Server."; without
    // one that part is left out.
    throw db::Error(db::errc::kNotSupported,
                    QStringLiteral("The keys and indexes of %1 cannot be removed here: the cleaner "
                                   "works on stores, SQLite files, PostgreSQL, MySQL, MariaDB and "
                                   "Firebird databases%2.")
                        .arg(connection.dataSource(),
                             engine.isEmpty() ? QString() : QStringLiteral(", not on ") + engine),
                    connection.dataSource());
}

}  // namespace

std::unique_ptr<KeyRemoval> openKeyRemoval(db::Connection& connection) {
    // This comes before the choice of engine, so a read-only Jet file gets the advice to convert
    // it and not the general refusal.
    if (connection.isReadOnly()) refuseReadOnly(connection);
    switch (connection.backend()) {
        case db::Backend::Store:
        case db::Backend::Sqlite:
            return std::make_unique<SqliteKeyRemoval>(connection);
        default:
            break;
    }
    switch (connection.serverKind()) {
        case db::ServerKind::PostgreSql:
            return std::make_unique<PostgresKeyRemoval>(connection);
        case db::ServerKind::MySql:
            return std::make_unique<MysqlKeyRemoval>(connection);
        case db::ServerKind::Firebird:
            return std::make_unique<FirebirdKeyRemoval>(connection);
        // No break is needed here or in the next case, since refuseEngine never returns.
        case db::ServerKind::SqlServer:
            refuseEngine(connection, QStringLiteral("SQL Server"));
        case db::ServerKind::Sybase:
            refuseEngine(connection, QStringLiteral("Sybase"));
        case db::ServerKind::None:
            break;
    }
    // Reached when neither the backend nor the server kind has a removal class.
    refuseEngine(connection, QString());
}

}  // namespace qz7::catalogue
