#pragma once

#include <optional>
#include <vector>

#include "SqliteTableInfo.h"

namespace qz7::catalogue {

// An index of a table as sqlite_master lists it: its name and CREATE INDEX statement; the
// statement is null for the indexes SQLite makes for PRIMARY KEY and UNIQUE constraints.
struct SqliteIndexText {
    QString name;
    QString sql;
};

// What the pragmas of the system SQLite report of a table, read from its CREATE TABLE statement
// and its indexes (in sqlite_master order) instead of asking: one pragma costs a lookup of the
// table in SQLite's schema, which grows slow with many thousands of tables. Nothing when the
// texts hold anything this reader does not follow for certain (a quoted type, STRICT, ON CONFLICT
// REPLACE, COLLATE in a key, an expression index, ...): the pragmas must then be asked.
std::optional<SqliteTableInfo> sqliteTableInfoFromText(const QString& createTableSql,
                                                       const std::vector<SqliteIndexText>& indexes);

}  // namespace qz7::catalogue
