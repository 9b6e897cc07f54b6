#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "SchemaCatalogue.h"
#include "sqltext/SqlTokens.h"

namespace qz7::catalogue {

// One key or index that a cleaning removes, named as the catalogue names it.
struct Removal {
    QString table;
    bool isIndex = false;
    QString name;
    int keyType = 0;  // kPrimaryKey, kForeignKey or kUniqueKey for a key
};

// The statements that put removed keys and indexes back, in the dialect of their database:
// opening (transaction start, settings), the statements in the order they have to run, closing.
struct UndoStatements {
    QStringList opening;
    QStringList statements;
    QStringList closing;
};

// Removes keys and indexes of one database through its own statements, and writes the statements
// that re-create them. One implementation per engine, so every statement of an engine lives in
// one place. Removals happen on the caller's connection inside the caller's transaction; the
// statements that re-create them are read before the first removal. Every operation throws
// db::Error.
class KeyRemoval {
public:
    virtual ~KeyRemoval() = default;

    // False when the engine commits every catalogue change at once, so that a rollback cannot
    // undo a removal (MySQL and MariaDB).
    virtual bool undoneByRollback() const { return true; }
    // The database's own name (a server database, or a file's base name).
    virtual QString databaseName() = 0;

    // Settings a removal needs that can only change outside a transaction, set before the caller
    // begins and put back after it ended, whether it committed or rolled back.
    virtual void beforeTransaction() {}
    virtual void afterTransaction() {}

    // The index that goes when the key goes, as the catalogue lists it; empty when none. By
    // default a primary or unique key is backed by the index of its own name.
    virtual QString backingIndex(const QString& table, const Key& key);
    // Indexes of the table that the catalogue does not list (those on expressions only), so that
    // a cleaning can remove them too.
    virtual QList<Index> unlistedIndexes(const Entry& table);

    virtual void removeKey(const QString& table, const Key& key) = 0;
    virtual void removeIndex(const QString& table, const Index& index) = 0;
    // Makes every removal so far take effect, where the engine gathers them (SQLite rebuilds the
    // tables here). Call before committing.
    virtual void finish() {}

    // What re-creates the removals, given in the order they are going to happen, on the database
    // as it will be after them. Call before the first removal. Throws db::Error naming the table
    // when a name cannot be written into a script file as it is (see refuseLineBreaks).
    virtual UndoStatements undoStatements(const std::vector<Removal>& removals) = 0;

    // Changes besides the removals that a rollback cannot take back, one line each, for an engine
    // that is not undone by rollback; empty when there are none.
    virtual QStringList otherChangesKept() const { return {}; }

protected:
    explicit KeyRemoval(db::Connection& connection) : connection_(connection) {}
    QString quoted(const QString& name) const { return connection_.quoteIdentifier(name); }
    // One hash key for a table's constraint or index (names repeat across tables).
    static QString keyOf(const QString& table, const QString& name) { return table + u'\n' + name; }
    // Throws db::Error naming the table when a name in its undo statements holds a line break.
    // The script's line breaks are CRLF, and the tools that run it differ in what they make of a
    // CRLF inside quotes (sqlite3 and isql-fb read a line feed, a driver both characters), so
    // such a name would come back as another; these engines have no escape for it.
    void refuseLineBreaks(const QString& table, const QStringList& statements,
                          sqltext::SqlDialect dialect) const;

    db::Connection& connection_;
};

// The key removal of the connection's engine. Throws db::Error: a connection that cannot be
// written (an Access/Jet file names the conversion into a store), an engine without one.
std::unique_ptr<KeyRemoval> openKeyRemoval(db::Connection& connection);

}  // namespace qz7::catalogue
