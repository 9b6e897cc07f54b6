#include "SqliteTableInfo.h"

#include <algorithm>

namespace qz7::catalogue {

namespace {

// Both arguments go into one arg call, so a table name containing %1 is not expanded again. The
// main prefix keeps a temp table of the same name from being read instead.
QString pragmaText(db::Connection& connection, const char* name, const QString& argument) {
    return QStringLiteral("PRAGMA main.%1(%2)")
        .arg(QLatin1String(name), connection.quoteIdentifier(argument));
}

std::vector<SqliteIndexInfo> readIndexes(db::Connection& connection, const QString& table) {
    std::vector<SqliteIndexInfo> indexes;
    for (const db::Row& r : connection.rows(pragmaText(connection, "index_list", table))) {
        // A row of index_list is seq, name, unique, origin, partial; index_info is then asked once
        // per index and gives seqno, cid, name.
        SqliteIndexInfo index{r[1].toString(), r[2].toInt() != 0, r[3].toString(), {}};
        // Rows come in seqno order; a column of an expression has no name and is left out.
        for (const db::Row& c : connection.rows(pragmaText(connection, "index_info", index.name)))
            if (!c[2].isNull()) index.columns << c[2].toString();
        indexes.push_back(std::move(index));
    }
    return indexes;
}

// The pragma numbers foreign keys from the last declared one; they are returned in declaration
// order, each with its columns in seq order.
std::vector<SqliteForeignKeyInfo> readForeignKeys(db::Connection& connection,
                                                  const QString& table) {
    std::vector<db::Row> rows =
        connection.rows(pragmaText(connection, "foreign_key_list", table));
    // Descending id, then ascending seq: rows (0,0), (1,0), (1,1) become (1,0), (1,1), (0,0),
    // which puts the key declared first in front.
    std::stable_sort(rows.begin(), rows.end(), [](const db::Row& a, const db::Row& b) {
        if (a[0].toInt() != b[0].toInt()) return a[0].toInt() > b[0].toInt();
        return a[1].toInt() < b[1].toInt();
    });
    std::vector<SqliteForeignKeyInfo> keys;
    int id = -1;
    for (const db::Row& r : rows) {
        // A change of id starts a new key, which works only because the sort has put rows of one
        // key together. Table and actions repeat on each row of a key, so the first row supplies
        // them.
        if (keys.empty() || id != r[0].toInt())
            keys.push_back({r[2].toString(), {}, {}, r[5].toString(), r[6].toString()});
        id = r[0].toInt();
        keys.back().from << r[3].toString();
        // An entry is added even when the clause names no column, so from and to keep the same
        // length.
        keys.back().to << (r[4].isNull() ? QString() : r[4].toString());
    }
    return keys;
}

}  // namespace

bool SqliteColumnInfo::operator==(const SqliteColumnInfo& other) const {
    // Defaults are compared as text after their null state, because toString gives an empty text
    // for a null variant too.
    return name == other.name && declaredType == other.declaredType &&
           notNull == other.notNull && declaredDefault.isNull() == other.declaredDefault.isNull() &&
           declaredDefault.toString() == other.declaredDefault.toString() &&
           keyPosition == other.keyPosition;
}

bool SqliteIndexInfo::operator==(const SqliteIndexInfo& other) const {
    return name == other.name && unique == other.unique && origin == other.origin &&
           columns == other.columns;
}

bool SqliteForeignKeyInfo::operator==(const SqliteForeignKeyInfo& other) const {
    // QString treats null and empty texts as equal, so the null pattern of the target columns is
    // compared separately.
    auto nulls = [](const QStringList& texts) {
        QList<bool> result;
        for (const QString& text : texts) result << text.isNull();
        return result;
    };
    return table == other.table && from == other.from && to == other.to &&
           nulls(to) == nulls(other.to) && onUpdate == other.onUpdate &&
           onDelete == other.onDelete;
}

bool SqliteTableInfo::operator==(const SqliteTableInfo& other) const {
    return columns == other.columns && indexes == other.indexes &&
           foreignKeys == other.foreignKeys;
}

// SQLite returns no rows for an unknown table, so the result is then empty rather than an error.
std::vector<SqliteColumnInfo> sqliteColumnInfo(db::Connection& connection, const QString& table) {
    std::vector<SqliteColumnInfo> columns;
    for (const db::Row& r : connection.rows(pragmaText(connection, "table_info", table)))
        columns.push_back(
            {r[1].toString(), r[2].toString(), r[3].toInt() != 0, r[4], r[5].toInt()});
    return columns;
}

SqliteTableInfo sqliteTableInfo(db::Connection& connection, const QString& table) {
    SqliteTableInfo info;
    info.columns = sqliteColumnInfo(connection, table);
    info.indexes = readIndexes(connection, table);
    info.foreignKeys = readForeignKeys(connection, table);
    return info;
}

}  // namespace qz7::catalogue
