#pragma once

#include <QHash>

#include "KeyRemoval.h"

namespace qz7::catalogue {

// Keys and indexes of a PostgreSQL schema (the connection's current schema, the one the
// catalogue reads). PostgreSQL changes its catalogue inside the transaction, so a rollback puts
// everything back. The statements that re-create them are the server's own definitions
// (pg_get_constraintdef, pg_get_indexdef), so methods, orderings, partial and expression indexes
// and foreign-key actions come back as they were.
class PostgresKeyRemoval : public KeyRemoval {
public:
    explicit PostgresKeyRemoval(db::Connection& connection) : KeyRemoval(connection) {}

    QString databaseName() override;
    QList<Index> unlistedIndexes(const Entry& table) override;
    void removeKey(const QString& table, const Key& key) override;
    void removeIndex(const QString& table, const Index& index) override;
    UndoStatements undoStatements(const std::vector<Removal>& removals) override;

private:
    struct IndexDefinition {
        QString createSql;
        QString constraint;  // the exclusion constraint the index belongs to, if any
        QString constraintSql;
    };

    void load();
    QString qualified(const QString& name) const;

    bool loaded_ = false;
    QString schema_;
    QHash<QString, QString> constraints_;      // definition by table and name
    QHash<QString, IndexDefinition> indexes_;  // by table and name
    QHash<QString, QStringList> indexNames_;   // index names by table, in name order
};

}  // namespace qz7::catalogue
