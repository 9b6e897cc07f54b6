#pragma once

#include <QString>

namespace qz7::catalogue {

// The key clauses a rebuilt SQLite table leaves out of its CREATE TABLE text.
struct KeyClauses {
    bool foreign = false;           // REFERENCES and FOREIGN KEY clauses
    bool primaryAndUnique = false;  // PRIMARY KEY (with its AUTOINCREMENT) and UNIQUE clauses
};

// A CREATE TABLE statement as sqlite_master keeps it, under the name newName (written as given:
// quote it first) and without the key clauses asked for, their CONSTRAINT names included; a table
// that loses its primary key also loses WITHOUT ROWID, which needs one. Everything else (types,
// NOT NULL, DEFAULT, CHECK, COLLATE, generated columns, comments) stays as written. Throws
// db::Error when the text is not a CREATE TABLE statement with a column list.
QString sqliteCreateTableText(const QString& createTableSql, const QString& newName,
                              KeyClauses without = {});

// Whether the statement creates a WITHOUT ROWID table.
bool sqliteWithoutRowid(const QString& createTableSql);

}  // namespace qz7::catalogue
