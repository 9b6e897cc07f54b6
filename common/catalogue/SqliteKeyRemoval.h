#pragma once

#include <QHash>
#include <QVariant>

#include "KeyRemoval.h"
#include "SqliteTableText.h"

namespace qz7::catalogue {

// Keys and indexes of SQLite files and stores. SQLite cannot drop a key in place: a table that
// loses keys is rebuilt inside the transaction (a copy without them takes its rows, triggers and
// indexes, then its name), with foreign-key enforcement off so the copy can replace the table
// that others refer to. Removed keys are gathered per table and the tables rebuilt once, in
// finish(); an index that backs no key is dropped at once. Views and triggers of other tables
// refer to tables by name and survive.
class SqliteKeyRemoval : public KeyRemoval {
public:
    explicit SqliteKeyRemoval(db::Connection& connection) : KeyRemoval(connection) {}

    QString databaseName() override;
    void beforeTransaction() override;
    void afterTransaction() override;
    void removeKey(const QString& table, const Key& key) override;
    void removeIndex(const QString& table, const Index& index) override;
    void finish() override;
    UndoStatements undoStatements(const std::vector<Removal>& removals) override;

private:
    QStringList tableUndo(const QString& table);

    QStringList pendingOrder_;
    QHash<QString, KeyClauses> pending_;
    QVariant foreignKeys_;  // the settings before the transaction
    QVariant legacyAlterTable_;
    QVariant cacheSize_;
};

}  // namespace qz7::catalogue
