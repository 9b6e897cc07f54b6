#pragma once

#include <QHash>

#include "KeyRemoval.h"

namespace qz7::catalogue {

// Keys and indexes of a Firebird or InterBase database. Firebird changes its catalogue inside the
// transaction, so a rollback puts everything back. Every key has an index of its own, which goes
// with it; the statements that re-create keys and indexes are built from the system tables
// (columns, referenced key, update and delete rules, descending, computed and inactive indexes).
class FirebirdKeyRemoval : public KeyRemoval {
public:
    explicit FirebirdKeyRemoval(db::Connection& connection) : KeyRemoval(connection) {}

    QString databaseName() override;
    QString backingIndex(const QString& table, const Key& key) override;
    QList<Index> unlistedIndexes(const Entry& table) override;
    void removeKey(const QString& table, const Key& key) override;
    void removeIndex(const QString& table, const Index& index) override;
    UndoStatements undoStatements(const std::vector<Removal>& removals) override;

private:
    struct IndexRow {
        QString table;
        bool unique = false;
        bool descending = false;
        bool inactive = false;
        QString expression;  // COMPUTED BY source; empty for an index on columns
        QStringList columns;
    };
    struct ConstraintRow {
        QString type;  // "PRIMARY KEY", "UNIQUE", "FOREIGN KEY"
        QString index;
        QString relatedTable;
        QString relatedIndex;
        QString updateRule;
        QString deleteRule;
    };

    void load();
    QString columnList(const QStringList& columns) const;
    QString constraintSql(const QString& table, const QString& name) const;
    QStringList indexSql(const QString& name) const;

    bool loaded_ = false;
    QHash<QString, IndexRow> indexes_;           // by index name (unique in the database)
    QHash<QString, ConstraintRow> constraints_;  // by table and constraint name
};

}  // namespace qz7::catalogue
