#pragma once

#include <QHash>
#include <QString>
#include <QVector>

#include "TargetTypes.h"

namespace qz7::sqltext {

// A column of a CREATE TABLE statement the conversion has seen.
struct KnownColumn {
    QString name;
    TsqlType sourceType;     // as the script wrote it
    TargetType targetType;   // as the target got it (a long text when the row was too long)
    bool nullable = true;
    QString targetDefault;   // the DEFAULT expression as written for the target; empty for none
};

// What the conversion learnt of the script's tables, so that the sections after the tables
// (type fixes, keys, indexes, views) are written knowing the columns. Names match without regard
// to letter case, as SQL Server matches them.
class ScriptTables {
public:
    void setTable(const QString& table, const QVector<KnownColumn>& columns);
    // Nothing when the table or column was not seen.
    const KnownColumn* column(const QString& table, const QString& column) const;
    void setColumn(const QString& table, const KnownColumn& column);
    // Whether every seen column of that name, in any table, is a text column, and one was seen.
    bool isTextColumn(const QString& column) const;

private:
    QHash<QString, QVector<KnownColumn>> tables_;  // by upper-case table name
};

}  // namespace qz7::sqltext
