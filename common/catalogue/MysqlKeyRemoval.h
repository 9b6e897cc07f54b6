#pragma once

#include <QHash>
#include <QSet>

#include "KeyRemoval.h"

namespace qz7::catalogue {

// Keys and indexes of a MySQL or MariaDB database. Every ALTER TABLE commits at once, so a
// rollback cannot undo a removal. The statements that re-create them are the lines of the
// server's SHOW CREATE TABLE, which keep index types, prefixes, orderings and foreign-key actions.
// An AUTO_INCREMENT column must stay the first column of a key, so it gives up AUTO_INCREMENT
// before its table's keys and indexes go, and gets it back after them.
class MysqlKeyRemoval : public KeyRemoval {
public:
    explicit MysqlKeyRemoval(db::Connection& connection) : KeyRemoval(connection) {}

    bool undoneByRollback() const override { return false; }
    QString databaseName() override;
    void removeKey(const QString& table, const Key& key) override;
    void removeIndex(const QString& table, const Index& index) override;
    UndoStatements undoStatements(const std::vector<Removal>& removals) override;
    // The columns that gave up AUTO_INCREMENT, one line a table.
    QStringList otherChangesKept() const override;

private:
    // The definition lines of one table as SHOW CREATE TABLE writes them.
    struct TableText {
        QHash<QString, QString> keys;  // key or index line by its name ("PRIMARY" for the key)
        QString autoColumn;            // the AUTO_INCREMENT column's line, if there is one
    };

    const TableText& tableText(const QString& table);
    void releaseAutoIncrement(const QString& table);
    QString definition(const QString& table, const QString& name);

    QHash<QString, TableText> tables_;
    QSet<QString> released_;
};

}  // namespace qz7::catalogue
