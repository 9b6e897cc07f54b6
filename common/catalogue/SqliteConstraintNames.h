#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace qz7::catalogue {

// A UNIQUE constraint of a CREATE TABLE statement: its CONSTRAINT name (empty when it has none)
// and the columns it covers.
struct UniqueConstraint {
    QString name;
    QStringList columns;
};

// The constraint names SQLite does not report through its pragmas, read from the CREATE TABLE
// text. Empty names stand for constraints declared without a CONSTRAINT clause.
struct ConstraintNames {
    QString primaryKey;
    QStringList foreignKeys;          // one per REFERENCES clause, in declaration order
    QList<UniqueConstraint> uniques;  // in declaration order
};

ConstraintNames sqliteConstraintNames(const QString& createTableSql);

}  // namespace qz7::catalogue
