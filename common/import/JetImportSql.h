#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

#include "catalogue/SchemaCatalogue.h"

namespace qz7::import {

// What a relationship does to the rows that refer to a changed or deleted row.
struct CascadeRules {
    bool onUpdate = false;
    bool onDelete = false;
};

// The SQLite statements that rebuild a Jet table in a store. Declared types are chosen so the
// store's own catalogue reader maps them back to the Jet column's ADO type:
//
// | ADO type (Jet type)          | declared type          |
// |------------------------------|------------------------|
// | 11 Boolean                   | BOOLEAN                |
// | 17 Byte                      | TINYINT                |
// | 2 Integer                    | SMALLINT               |
// | 3 Long (AutoNumber key)      | INT (INTEGER)          |
// | 6 Currency                   | CURRENCY               |
// | 4 Single                     | SINGLE                 |
// | 5 Double                     | DOUBLE                 |
// | 7 Date/Time                  | DATETIME               |
// | 128 Binary                   | BINARY(n)              |
// | 202 Text                     | VARCHAR(n)             |
// | 203 Memo                     | TEXT                   |
// | 205 OLE Object               | BLOB                   |
// | 72 Replication ID            | GUID                   |
// | 131 Decimal                  | NUMERIC                |
//
// A Long that is the table's whole primary key and numbered by Jet becomes SQLite's
// INTEGER PRIMARY KEY AUTOINCREMENT; any other Long is INT, which SQLite does not take for a
// row id, so the store reports no automatic numbering for it either.
QString sqliteDeclaredType(const catalogue::Column& column, bool rowIdKey);

// CREATE TABLE with the columns in declared order, NOT NULL from "Nullable", DEFAULT from
// "Default" (literals; Now(), Date() and Time() as SQLite's CURRENT_... values; other expressions
// are left out), the primary key and the foreign keys named as in Jet. cascades holds the rules
// of each foreign key by its name.
QString createTableStatement(const catalogue::Entry& table,
                             const QList<catalogue::Column>& declared,
                             const QHash<QString, CascadeRules>& cascades);

struct IndexStatement {
    QString table;
    QString name;  // the name the index gets in the store
    QString sql;
};

// CREATE [UNIQUE] INDEX for every index that backs no primary key. Jet names indexes per table,
// SQLite per database: a name that several tables use, or that a table or view has, becomes
// "<table>_<index>".
std::vector<IndexStatement> createIndexStatements(const std::vector<catalogue::Entry>& entries);

QString sqliteName(const QString& name);

}  // namespace qz7::import
