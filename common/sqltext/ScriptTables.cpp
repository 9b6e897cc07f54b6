/*
 * Keeps the columns of the tables converted so far in a hash keyed by upper-case table name, so
 * that later statements can look up or replace a column's types, nullability and default.
 */
#include "ScriptTables.h"

namespace qz7::sqltext {

void ScriptTables::setTable(const QString& table, const QVector<KnownColumn>& columns) {
    tables_.insert(table.toUpper(), columns);
}

// The result points into the stored vector, so it must not be used after setTable or setColumn has
// run.
const KnownColumn* ScriptTables::column(const QString& table, const QString& column) const {
    const auto found = tables_.constFind(table.toUpper());
    if (found == tables_.constEnd()) return nullptr;
    for (const KnownColumn& known : *found)
        if (known.name.compare(column, Qt::CaseInsensitive) == 0) return &known;
    return nullptr;
}

void ScriptTables::setColumn(const QString& table, const KnownColumn& column) {
    // operator[] adds an entry for a table not seen before, which then holds just this column.
    QVector<KnownColumn>& columns = tables_[table.toUpper()];
    for (KnownColumn& known : columns) {
        if (known.name.compare(column.name, Qt::CaseInsensitive) != 0) continue;
        known = column;
        return;
    }
    columns.append(column);
}

bool ScriptTables::isTextColumn(const QString& column) const {
    bool seen = false;
    for (const QVector<KnownColumn>& columns : tables_) {
        for (const KnownColumn& known : columns) {
            if (known.name.compare(column, Qt::CaseInsensitive) != 0) continue;
            if (!known.targetType.isText()) return false;
            seen = true;
        }
    }
    return seen;
}

}  // namespace qz7::sqltext
