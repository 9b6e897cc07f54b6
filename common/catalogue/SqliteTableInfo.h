#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

#include "db/Connection.h"

namespace qz7::catalogue {

// What SQLite's pragmas report of one table, in their order. Read through the pragmas
// (sqliteTableInfo) or from the CREATE statements (SqliteSchemaText.h); the two agree.

// One row of pragma table_info: cid, name, type, notnull, dflt_value, pk.
struct SqliteColumnInfo {
    QString name;
    QString declaredType;
    bool notNull = false;
    QVariant declaredDefault;  // the default's text; null without one
    int keyPosition = 0;       // position in the primary key from 1; 0 when not a key column

    bool operator==(const SqliteColumnInfo& other) const;
};

// One index of pragma index_list with the named columns of pragma index_info.
struct SqliteIndexInfo {
    QString name;
    bool unique = false;
    QString origin;  // "c" CREATE INDEX, "u" UNIQUE constraint, "pk" PRIMARY KEY
    QStringList columns;  // in index order; a column of an expression has no name and is left out

    bool operator==(const SqliteIndexInfo& other) const;
};

// One foreign key of pragma foreign_key_list, its rows joined in seq order.
struct SqliteForeignKeyInfo {
    QString table;
    QStringList from;
    QStringList to;  // a null text where the clause names no column
    QString onUpdate;
    QString onDelete;

    bool operator==(const SqliteForeignKeyInfo& other) const;
};

struct SqliteTableInfo {
    std::vector<SqliteColumnInfo> columns;        // declared order, generated columns left out
    std::vector<SqliteIndexInfo> indexes;         // index_list order
    std::vector<SqliteForeignKeyInfo> foreignKeys;  // declaration order

    bool operator==(const SqliteTableInfo& other) const;
};

// The table or view as the pragmas of the main schema report it. Throws db::Error when they fail.
SqliteTableInfo sqliteTableInfo(db::Connection& connection, const QString& table);
// Only the columns: all a view has.
std::vector<SqliteColumnInfo> sqliteColumnInfo(db::Connection& connection, const QString& table);

}  // namespace qz7::catalogue
