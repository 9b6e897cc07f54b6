/*
 * Answers questions about tables and columns, looks up single values and finds the next free
 * number, over connections of differing backends. FindField and both GetFieldCount overloads rest
 * on tableColumnNames, which picks the way to list columns by backend and reports an unknown table
 * as no list at all. LookupValue and GetNextNumber put names into the SQL text, so they pass them
 * through requirePlainName first and quote them afterwards. Methods that take connection text open
 * their own connection, while the others work on the caller's.
 */
#include "DataHelper.h"
#include "NameMatch.h"

#include <algorithm>
#include <limits>

#include "catalogue/ServerColumnNames.h"
#include "sqltext/ScriptConversion.h"
#include "db/Open.h"
#include "store/StoreConnection.h"
#include "store/StoreFiles.h"

namespace qz7::runtime {

namespace {

bool isSqliteFamily(const db::Connection& connection) {
    return connection.backend() == db::Backend::Store || connection.backend() == db::Backend::Sqlite;
}

// Looks the name up without regard to case and goes on with the spelling the schema holds. No
// match gives nullopt rather than an empty list, which lets callers tell a missing table apart.
std::optional<QStringList> sqliteColumnNames(db::Connection& connection, const QString& table) {
    const QVariant stored = connection.scalar(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view') AND name = ? COLLATE NOCASE"),
        {table});
    if (stored.isNull()) return std::nullopt;
    // PRAGMA takes no bound parameters; the name is the one the schema itself holds.
    QStringList names;
    const auto columns =
        connection.query(QStringLiteral("PRAGMA table_info(%1)").arg(connection.quoteIdentifier(stored.toString())));
    while (columns->next()) names << columns->value(QStringLiteral("name")).toString();
    return names;
}

// The condition is never true, so no row is fetched, yet the cursor still knows its columns. A
// db::Error of whatever cause counts as "no such table".
std::optional<QStringList> probedColumnNames(db::Connection& connection, const QString& table) {
    try {
        auto cursor = connection.query(
            QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(connection.quoteIdentifier(table)));
        return cursor->columnNames();
    } catch (const db::Error&) {
        return std::nullopt;
    }
}

}  // namespace

// Letters and digits are meant in the Unicode sense, so "Größe" and "_x1" pass, while "", "1st"
// and "Order Date" throw kBadArgument.
void requirePlainName(const QString& name) {
    bool plain = !name.isEmpty() && !name.front().isDigit();
    for (const QChar c : name) plain = plain && (c.isLetterOrNumber() || c == u'_');
    if (!plain)
        throw db::Error(db::errc::kBadArgument,
                        QStringLiteral("\"%1\" is not a plain table or column name.").arg(name),
                        QStringLiteral("DataHelper"));
}

std::optional<QStringList> tableColumnNames(db::Connection& connection, const QString& table) {
    if (isSqliteFamily(connection)) return sqliteColumnNames(connection, table);
    // Servers answer from their catalogue: a failing probe would abort PostgreSQL's transaction.
    if (catalogue::hasServerColumnLookup(connection))
        return catalogue::serverColumnNames(connection, table);
    // The probe is the last resort, for a backend that is neither SQLite nor has a catalogue
    // lookup.
    return probedColumnNames(connection, table);
}

// Only the kind, folder, file name and password count. The kind is compared without regard to
// case, and one other than ACCESS throws kUnknownProvider.
QString DataHelper::BuildConnectionString(const QString& kind, const QString& folder, const QString& fileName,
                                          const QString& password, const QString&, const QString&, const QString&,
                                          bool, int) {
    if (kind.compare(QLatin1String("ACCESS"), Qt::CaseInsensitive) != 0)
        throw db::Error(db::errc::kUnknownProvider,
                        QStringLiteral("No connection text can be built for the kind \"%1\"; only \"ACCESS\" "
                                       "stores are known.")
                            .arg(kind),
                        QStringLiteral("DataHelper"));
    return store::StoreConnectionString(store::storePath(folder, fileName), password);
}

// Returns the value from the first row that matches. A missing row and a stored null both come
// back as an empty string, so the caller cannot tell them apart. An empty key2Column means a
// search by one key, and key2Value is then ignored.
QString DataHelper::LookupValue(const QString& keyColumn, const QVariant& keyValue, const QString& key2Column,
                                const QVariant& key2Value, const QString& resultColumn, const QString& table,
                                const QString& connectionText) {
    const bool twoKeys = !key2Column.isEmpty();
    for (const QString& name : {keyColumn, resultColumn, table}) requirePlainName(name);
    if (twoKeys) requirePlainName(key2Column);

    const db::ConnectionPtr connection = db::open(connectionText);
    const auto q = [&](const QString& name) { return connection->quoteIdentifier(name); };
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(q(resultColumn), q(table), q(keyColumn));
    // The values must stand in the order of the question marks: first key, then second.
    QVariantList values{keyValue};
    if (twoKeys) {
        sql += QStringLiteral(" AND %1 = ?").arg(q(key2Column));
        values << key2Value;
    }
    const QVariant value = connection->scalar(sql, values);
    return value.isNull() ? QString() : value.toString();
}

QString DataHelper::AdaptSql(const QString& sql, const QString&) { return sql; }

// With 7 as the largest number the result is 8, and an empty table gives 1. Nothing is reserved,
// so calls made before the new row is inserted return the same number.
qint32 DataHelper::GetNextNumber(const QString& column, const QString& table, db::Connection& connection, int) {
    requirePlainName(column);
    requirePlainName(table);
    const QVariant largest = connection.scalar(QStringLiteral("SELECT MAX(%1) FROM %2")
                                                   .arg(connection.quoteIdentifier(column),
                                                        connection.quoteIdentifier(table)));
    // The sum is formed in 64 bits, so 2147483647 + 1 is seen as too large and throws instead of
    // wrapping round.
    const qint64 next = largest.isNull() ? 1 : largest.toLongLong() + 1;
    if (next > std::numeric_limits<qint32>::max())
        throw db::Error(db::errc::kNumberOverflow,
                        QStringLiteral("The column %1 of %2 has no free number left.").arg(column, table),
                        connection.dataSource());
    return static_cast<qint32>(next < 1 ? 1 : next);  // numbers start at 1, even above negative ones
}

// Positions count from 1, which leaves 0 for both an unknown table and an unknown column.
qint16 DataHelper::FindField(const QString& column, const QString& table, db::Connection& connection, int) {
    const std::optional<QStringList> names = tableColumnNames(connection, table);
    if (!names) return 0;
    // The loop stops at index 32766, so i + 1 is at most 32767 and fits the result.
    for (int i = 0; i < names->size() && i < std::numeric_limits<qint16>::max(); ++i)
        if (sameName(names->at(i), column)) return static_cast<qint16>(i + 1);
    return 0;
}

qint16 DataHelper::GetFieldCount(const QString& table, const QString& connectionText, int flag) {
    // The opened connection lives until the inner call has returned.
    return GetFieldCount(table, *db::open(connectionText), flag);
}

// An unknown table gives -1, unlike the 0 of FindField, and a count above 32767 is returned as
// 32767.
qint16 DataHelper::GetFieldCount(const QString& table, db::Connection& connection, int) {
    const std::optional<QStringList> names = tableColumnNames(connection, table);
    if (!names) return -1;
    return static_cast<qint16>(std::min<qsizetype>(names->size(), std::numeric_limits<qint16>::max()));
}

QString DataHelper::ConvertScript(const QString& script, const QString& kind, bool, bool) {
    return sqltext::convertScript(script, kind).text;
}

}  // namespace qz7::runtime
