#include "SqliteKeyRemoval.h"

#include <QFileInfo>

#include "db/TextLiteral.h"

namespace qz7::catalogue {

namespace {

// What a rebuild of a table puts back besides its rows.
struct TableParts {
    QString createSql;
    QStringList columns;   // stored columns in declared order (generated ones are left out)
    QStringList indexes;   // CREATE INDEX texts
    QStringList triggers;  // CREATE TRIGGER texts
    qint64 sequence = -1;  // the AUTOINCREMENT counter in sqlite_sequence; -1 when it has none
};

QStringList schemaTexts(db::Connection& connection, const char* type, const QString& table) {
    QStringList texts;
    for (const db::Row& row : connection.rows(
             QStringLiteral(
                 "SELECT sql FROM sqlite_master WHERE type = ? AND tbl_name = ? AND sql IS "
                 "NOT NULL ORDER BY rowid"),
             {QString::fromLatin1(type), table}))
        texts << row[0].toString();
    return texts;
}

qint64 sequenceOf(db::Connection& connection, const QString& table) {
    const bool exists =
        connection
            .scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = "
                                   "'sqlite_sequence'"))
            .toInt() > 0;
    if (!exists) return -1;
    const QVariant seq = connection.scalar(
        QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {table});
    return seq.isNull() ? -1 : seq.toLongLong();
}

TableParts readParts(db::Connection& connection, const QString& table) {
    TableParts parts;
    parts.createSql =
        connection
            .scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' "
                                   "AND name = ?"),
                    {table})
            .toString();
    if (parts.createSql.isEmpty())
        throw db::Error(db::errc::kNoSuchTable,
                        QStringLiteral("The table \"%1\" does not exist in %2.")
                            .arg(table, connection.dataSource()),
                        connection.dataSource());
    for (const db::Row& row : connection.rows(
             QStringLiteral("PRAGMA main.table_info(%1)").arg(connection.quoteIdentifier(table))))
        parts.columns << row[1].toString();
    parts.indexes = schemaTexts(connection, "index", table);
    parts.triggers = schemaTexts(connection, "trigger", table);
    parts.sequence = sequenceOf(connection, table);
    return parts;
}

// An INTEGER PRIMARY KEY that is the rowid has no index of its own.
bool hasRowidAlias(db::Connection& connection, const QString& table) {
    const QString quoted = connection.quoteIdentifier(table);
    bool keyed = false;
    for (const db::Row& row :
         connection.rows(QStringLiteral("PRAGMA main.table_info(%1)").arg(quoted)))
        keyed = keyed || row[5].toInt() > 0;
    if (!keyed) return false;
    for (const db::Row& row :
         connection.rows(QStringLiteral("PRAGMA main.index_list(%1)").arg(quoted)))
        if (row[3].toString() == QLatin1String("pk")) return false;
    return true;
}

// A name for the rowid that no column of the table takes; empty when all three are taken.
QString rowidName(const QStringList& columns) {
    for (const char* name : {"rowid", "_rowid_", "oid"})
        if (!columns.contains(QLatin1String(name), Qt::CaseInsensitive)) return QLatin1String(name);
    return QString();
}

// A table name that nothing of the schema takes (SQLite names ignore letter case).
QString freeName(db::Connection& connection) {
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("qz7_rebuild_%1").arg(n);
        if (connection
                .scalar(QStringLiteral(
                            "SELECT count(*) FROM sqlite_master WHERE lower(name) = lower(?)"),
                        {name})
                .toInt() == 0)
            return name;
    }
}

// The copy under a free name takes the rows (with their rowids, where both tables have them),
// then the table's name, indexes and triggers.
QStringList rebuildStatements(db::Connection& connection, const QString& table,
                              const TableParts& parts, KeyClauses without, bool copyRowid) {
    const QString temp = connection.quoteIdentifier(freeName(connection));
    const QString target = connection.quoteIdentifier(table);
    QStringList columns;
    for (const QString& column : parts.columns) columns << connection.quoteIdentifier(column);
    const QString rowid = copyRowid ? rowidName(parts.columns) : QString();
    if (!rowid.isEmpty()) columns.prepend(rowid);
    const QString list = columns.join(QStringLiteral(", "));
    QStringList statements{
        sqliteCreateTableText(parts.createSql, temp, without),
        QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(temp, list, target),
        QStringLiteral("DROP TABLE %1").arg(target),
        QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(temp, target),
    };
    statements << parts.indexes << parts.triggers;
    if (parts.sequence >= 0 && !without.primaryAndUnique)
        statements << QStringLiteral("DELETE FROM sqlite_sequence WHERE name = %1")
                          .arg(db::textLiteral(table))
                   << QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (%1, %2)")
                          .arg(db::textLiteral(table))
                          .arg(parts.sequence);
    return statements;
}

// A rebuilt table keeps the rowids when it has rowids of its own beside its columns.
bool keepsOwnRowid(const QString& createSql, bool rowidAlias) {
    return !sqliteWithoutRowid(createSql) && !rowidAlias;
}

}  // namespace

QString SqliteKeyRemoval::databaseName() {
    return QFileInfo(connection_.dataSource()).completeBaseName();
}

// Foreign-key enforcement and the legacy form of ALTER TABLE RENAME (which renames the copy and
// nothing else, whatever views and triggers elsewhere say) can only be switched outside a
// transaction. SQLCipher's SQLite has no legacy setting and renames that way anyway. A run
// rewrites every page of the tables it rebuilds: a page cache that holds them (up to 128 MB)
// spares a journal sync each time a smaller one spills, which made a run five times slower.
void SqliteKeyRemoval::beforeTransaction() {
    foreignKeys_ = connection_.scalar(QStringLiteral("PRAGMA foreign_keys"));
    legacyAlterTable_ = connection_.scalar(QStringLiteral("PRAGMA legacy_alter_table"));
    connection_.execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
    cacheSize_ = connection_.scalar(QStringLiteral("PRAGMA cache_size"));
    connection_.execute(QStringLiteral("PRAGMA cache_size = -131072"));
    if (legacyAlterTable_.isValid())
        connection_.execute(QStringLiteral("PRAGMA legacy_alter_table = ON"));
}

void SqliteKeyRemoval::afterTransaction() {
    if (cacheSize_.isValid())
        connection_.execute(QStringLiteral("PRAGMA cache_size = %1").arg(cacheSize_.toLongLong()));
    if (foreignKeys_.isValid())
        connection_.execute(QStringLiteral("PRAGMA foreign_keys = %1").arg(foreignKeys_.toInt()));
    if (legacyAlterTable_.isValid())
        connection_.execute(
            QStringLiteral("PRAGMA legacy_alter_table = %1").arg(legacyAlterTable_.toInt()));
}

void SqliteKeyRemoval::removeKey(const QString& table, const Key& key) {
    if (!pending_.contains(table)) pendingOrder_ << table;
    KeyClauses& without = pending_[table];
    if (key.type == kForeignKey)
        without.foreign = true;
    else
        without.primaryAndUnique = true;
}

void SqliteKeyRemoval::removeIndex(const QString& table, const Index& index) {
    const QVariant sql = connection_.scalar(
        QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND name = ?"),
        {index.name});
    if (sql.isNull())
        throw db::Error(
            db::errc::kNotSupported,
            QStringLiteral("The index \"%1\" of table \"%2\" belongs to a key and cannot be "
                           "removed on its own.")
                .arg(index.name, table),
            connection_.dataSource());
    connection_.execute(QStringLiteral("DROP INDEX main.%1").arg(quoted(index.name)));
}

void SqliteKeyRemoval::finish() {
    for (const QString& table : pendingOrder_) {
        const KeyClauses without = pending_.value(table);
        const TableParts parts = readParts(connection_, table);
        // A table that keeps its primary key keeps its rowid alias, which carries the rowids.
        const bool alias = !without.primaryAndUnique && hasRowidAlias(connection_, table);
        const bool copyRowid =
            !sqliteWithoutRowid(parts.createSql) &&
            keepsOwnRowid(sqliteCreateTableText(parts.createSql, table, without), alias);
        for (const QString& statement :
             rebuildStatements(connection_, table, parts, without, copyRowid))
            connection_.execute(statement);
    }
    pendingOrder_.clear();
    pending_.clear();
}

// A table that loses keys is rebuilt from its present definition; one that loses only indexes
// gets them back one by one.
UndoStatements SqliteKeyRemoval::undoStatements(const std::vector<Removal>& removals) {
    QStringList tables;
    QHash<QString, bool> losesKeys;
    for (const Removal& removal : removals) {
        if (!losesKeys.contains(removal.table)) tables << removal.table;
        losesKeys[removal.table] = losesKeys.value(removal.table) || !removal.isIndex;
    }
    UndoStatements undo;
    undo.opening << QStringLiteral("PRAGMA foreign_keys = OFF")
                 << QStringLiteral("PRAGMA legacy_alter_table = ON") << QStringLiteral("BEGIN");
    for (const QString& table : tables) {
        QStringList statements;
        if (losesKeys.value(table)) {
            statements = tableUndo(table);
        } else {
            for (const Removal& removal : removals)
                if (removal.table == table)
                    statements << connection_
                                      .scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE "
                                                             "type = 'index' AND name = ?"),
                                              {removal.name})
                                      .toString();
        }
        refuseLineBreaks(table, statements, sqltext::SqlDialect::Sqlite);
        undo.statements << statements;
    }
    undo.closing << QStringLiteral("COMMIT");
    return undo;
}

// The cleaned table has rowids and no key; the table as it is now may have neither.
QStringList SqliteKeyRemoval::tableUndo(const QString& table) {
    const TableParts parts = readParts(connection_, table);
    const bool copyRowid = keepsOwnRowid(parts.createSql, hasRowidAlias(connection_, table));
    return rebuildStatements(connection_, table, parts, {}, copyRowid);
}

}  // namespace qz7::catalogue
