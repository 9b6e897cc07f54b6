/*
 * Drops keys and indexes of a Firebird database and builds the SQL that puts them back. The undo
 * text comes from a snapshot of the system tables, taken once by load() and held in two hashes
 * linked by index name: a constraint's columns are those of its index. The removals do not take
 * the snapshot themselves, so a method that does must run before the first of them; a key dropped
 * earlier would be absent from it.
 */
#include "FirebirdKeyRemoval.h"

#include <QFileInfo>
#include <algorithm>

#include "ServerCatalogue.h"

namespace qz7::catalogue {

namespace {

QString name(const QVariant& value) {
    return rightTrimmed(value.toString());
}

// The rules a foreign key states; RESTRICT is what Firebird keeps for one without a rule.
QString ruleClause(const char* event, const QString& rule) {
    // The clause begins with a blank so that the update and delete rules can be appended one after
    // the other to the same statement.
    if (rule == QLatin1String("CASCADE") || rule == QLatin1String("SET NULL") ||
        rule == QLatin1String("SET DEFAULT"))
        return QStringLiteral(" ON %1 %2").arg(QLatin1String(event), rule);
    return QString();
}

}  // namespace

// The file's base name: "host/port:/data/erp.fdb" gives erp.
QString FirebirdKeyRemoval::databaseName() {
    QString path = connection_.dataSource();
    // Backslashes are turned so that one search finds the last separator: srv:C:\data\erp.v2.fdb
    // is cut to erp.v2.fdb and gives erp.v2. With no separator lastIndexOf is -1, so mid(0) takes
    // the whole text.
    path.replace(u'\\', u'/');
    return QFileInfo(path.mid(path.lastIndexOf(u'/') + 1)).completeBaseName();
}

// Read once, before the first removal changes them.
void FirebirdKeyRemoval::load() {
    if (loaded_) return;
    // This loop runs first, with empty column lists, since the segment loop below only adds to
    // entries already present. insert replaces an entry, so a repeat after a failed load does not
    // double the columns.
    for (const db::Row& r : connection_.rows(QStringLiteral(
             "SELECT i.RDB$RELATION_NAME, i.RDB$INDEX_NAME, COALESCE(i.RDB$UNIQUE_FLAG, 0),"
             " COALESCE(i.RDB$INDEX_TYPE, 0), COALESCE(i.RDB$INDEX_INACTIVE, 0), "
             "i.RDB$EXPRESSION_SOURCE"
             " FROM RDB$INDICES i WHERE COALESCE(i.RDB$SYSTEM_FLAG, 0) = 0")))
        indexes_.insert(name(r[1]), {name(r[0]),
                                     r[2].toInt() == 1,
                                     r[3].toInt() == 1,
                                     r[4].toInt() == 1,
                                     textOf(r[5]).trimmed(),
                                     {}});
    for (const db::Row& r : connection_.rows(
             QStringLiteral("SELECT RDB$INDEX_NAME, RDB$FIELD_NAME FROM RDB$INDEX_SEGMENTS"
                            " ORDER BY RDB$INDEX_NAME, RDB$FIELD_POSITION"))) {
        auto it = indexes_.find(name(r[0]));
        // Segments of system indexes are read as well and find no entry here. The query sorts by
        // field position, so appending gives the columns in index order.
        if (it != indexes_.end()) it->columns << name(r[1]);
    }
    for (const db::Row& r : connection_.rows(QStringLiteral(
             "SELECT rc.RDB$RELATION_NAME, rc.RDB$CONSTRAINT_NAME, rc.RDB$CONSTRAINT_TYPE,"
             " rc.RDB$INDEX_NAME, ref.RDB$RELATION_NAME, ref.RDB$INDEX_NAME, fk.RDB$UPDATE_RULE,"
             " fk.RDB$DELETE_RULE FROM RDB$RELATION_CONSTRAINTS rc"
             " LEFT JOIN RDB$REF_CONSTRAINTS fk ON fk.RDB$CONSTRAINT_NAME = rc.RDB$CONSTRAINT_NAME"
             " LEFT JOIN RDB$RELATION_CONSTRAINTS ref ON ref.RDB$CONSTRAINT_NAME = "
             "fk.RDB$CONST_NAME_UQ"
             " WHERE rc.RDB$CONSTRAINT_TYPE IN ('PRIMARY KEY', 'FOREIGN KEY', 'UNIQUE')")))
        constraints_.insert(keyOf(name(r[0]), name(r[1])), {name(r[2]), name(r[3]), name(r[4]),
                                                            name(r[5]), name(r[6]), name(r[7])});
    // Set last: if a query throws, the next call reads all three again.
    loaded_ = true;
}

// A key that is not in the snapshot gives empty text, as value() returns a default row.
QString FirebirdKeyRemoval::backingIndex(const QString& table, const Key& key) {
    load();
    return constraints_.value(keyOf(table, key.name)).index;
}

// Finds the table's expression indexes that the entry does not list. They are returned without
// columns, and the names are sorted because a QHash has no dependable order.
QList<Index> FirebirdKeyRemoval::unlistedIndexes(const Entry& table) {
    load();
    QStringList names;
    for (auto it = indexes_.cbegin(); it != indexes_.cend(); ++it) {
        const bool listed = std::any_of(table.indexes.begin(), table.indexes.end(),
                                        [&](const Index& index) { return index.name == it.key(); });
        if (it->table == table.name && !it->expression.isEmpty() && !listed) names << it.key();
    }
    names.sort();
    QList<Index> unlisted;
    for (const QString& index : names)
        unlisted << Index{index, {}, indexes_.value(index).unique, false};
    return unlisted;
}

void FirebirdKeyRemoval::removeKey(const QString& table, const Key& key) {
    connection_.execute(
        QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(quoted(table), quoted(key.name)));
}

void FirebirdKeyRemoval::removeIndex(const QString&, const Index& index) {
    connection_.execute(QStringLiteral("DROP INDEX %1").arg(quoted(index.name)));
}

QString FirebirdKeyRemoval::columnList(const QStringList& columns) const {
    QStringList quotedColumns;
    for (const QString& column : columns) quotedColumns << quoted(column);
    return u'(' + quotedColumns.join(QStringLiteral(", ")) + u')';
}

// A key whose index has a name of its own (not one Firebird made up) or is descending keeps it.
QString FirebirdKeyRemoval::constraintSql(const QString& table, const QString& constraint) const {
    const ConstraintRow row = constraints_.value(keyOf(table, constraint));
    const IndexRow index = indexes_.value(row.index);
    // value() gives a default row for an unknown key, so an empty type means the snapshot does not
    // have it. Throwing here keeps an incomplete statement out of the undo text.
    if (row.type.isEmpty())
        throw db::Error(
            db::errc::kNoSuchKey,
            QStringLiteral("The definition of key \"%1\" of table \"%2\" cannot be read.")
                .arg(constraint, table),
            connection_.dataSource());
    // One arg call puts in all the texts and replaces the markers together, so a %1 inside a name
    // is not taken for a marker.
    QString sql = QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 %3 %4")
                      .arg(quoted(table), quoted(constraint), row.type, columnList(index.columns));
    // With update rule RESTRICT and delete rule CASCADE the whole reads FOREIGN KEY (CUST_ID)
    // REFERENCES CUST (ID) ON DELETE CASCADE, with the names quoted.
    if (row.type == QLatin1String("FOREIGN KEY"))
        sql += QStringLiteral(" REFERENCES %1 %2")
                   .arg(quoted(row.relatedTable),
                        columnList(indexes_.value(row.relatedIndex).columns)) +
               ruleClause("UPDATE", row.updateRule) + ruleClause("DELETE", row.deleteRule);
    if (row.index != constraint && !row.index.startsWith(QLatin1String("RDB$")))
        sql += QStringLiteral(" USING %1INDEX %2")
                   .arg(index.descending ? QStringLiteral("DESC ") : QString(), quoted(row.index));
    return sql;
}

QStringList FirebirdKeyRemoval::indexSql(const QString& indexName) const {
    const IndexRow index = indexes_.value(indexName);
    QString expression = index.expression;
    // COMPUTED BY takes its expression in parentheses, so UPPER(NAME) becomes (UPPER(NAME)).
    if (!expression.isEmpty() && !expression.startsWith(u'('))
        expression = u'(' + expression + u')';
    QStringList sql{QStringLiteral("CREATE %1%2INDEX %3 ON %4 %5")
                        .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(),
                             index.descending ? QStringLiteral("DESC ") : QString(),
                             quoted(indexName), quoted(index.table),
                             expression.isEmpty() ? columnList(index.columns)
                                                  : QStringLiteral("COMPUTED BY ") + expression)};
    // CREATE INDEX makes an active index, so an inactive one takes a second statement.
    if (index.inactive) sql << QStringLiteral("ALTER INDEX %1 INACTIVE").arg(quoted(indexName));
    return sql;
}

// The last removal is put back first, so a primary key is back before the foreign keys that
// refer to it.
UndoStatements FirebirdKeyRemoval::undoStatements(const std::vector<Removal>& removals) {
    load();
    UndoStatements undo;
    for (auto it = removals.rbegin(); it != removals.rend(); ++it) {
        const QStringList statements =
            it->isIndex ? indexSql(it->name) : QStringList{constraintSql(it->table, it->name)};
        refuseLineBreaks(it->table, statements, sqltext::SqlDialect::Firebird);
        // The statements of one removal keep their own order; only the removals run backwards. An
        // inactive index is thus created before it is switched off.
        undo.statements << statements;
    }
    // One commit for the whole undo, kept apart from the statements because it has to follow the
    // last of them.
    undo.closing << QStringLiteral("COMMIT");
    return undo;
}

}  // namespace qz7::catalogue
