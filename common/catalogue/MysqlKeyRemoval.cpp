/*
 * Drops keys and indexes with ALTER TABLE and builds the statements that add them again. tableText
 * cuts a table's SHOW CREATE TABLE output into lines, lineKind sorts them, and each kept line
 * later serves unchanged as the body of an ADD or MODIFY. The lines are cached per table in
 * tables_, so they keep showing the table as it was when first read. released_ holds the tables
 * whose column lost AUTO_INCREMENT, which both undoStatements and otherChangesKept rely on.
 */
#include "MysqlKeyRemoval.h"

#include "ServerCatalogue.h"

namespace qz7::catalogue {

namespace {

// The first `name` of a definition line, its doubled backquotes undone.
QString backquotedName(const QString& line) {
    const int open = line.indexOf(u'`');
    if (open < 0) return QString();
    QString name;
    for (int i = open + 1; i < line.size(); ++i) {
        // A doubled backquote stands for one character of the name and a single one ends it:
        // `a``b` gives a`b.
        if (line.at(i) == u'`') {
            if (i + 1 < line.size() && line.at(i + 1) == u'`') {
                name += u'`';
                ++i;
                continue;
            }
            break;
        }
        name += line.at(i);
    }
    return name;
}

// The kind of a definition line of SHOW CREATE TABLE and the name it goes by.
enum class LineKind { Column, Index, ForeignKey, Other };

LineKind lineKind(const QString& line, QString& name) {
    // Column lines are the ones that begin with a backquote, so a column called KEY is not taken
    // for an index.
    if (line.startsWith(u'`')) {
        name = backquotedName(line);
        return LineKind::Column;
    }
    // This line carries no name of its own, so the key gets the fixed name that lookups use.
    if (line.startsWith(QLatin1String("PRIMARY KEY"))) {
        name = QStringLiteral("PRIMARY");
        return LineKind::Index;
    }
    for (const char* start : {"UNIQUE KEY", "KEY", "FULLTEXT KEY", "SPATIAL KEY"})
        if (line.startsWith(QLatin1String(start) + u' ')) {
            name = backquotedName(line);
            return LineKind::Index;
        }
    // CHECK constraints open with CONSTRAINT too; asking for FOREIGN KEY as well leaves them to
    // Other.
    if (line.startsWith(QLatin1String("CONSTRAINT")) &&
        line.contains(QLatin1String(" FOREIGN KEY "))) {
        name = backquotedName(line);
        return LineKind::ForeignKey;
    }
    return LineKind::Other;
}

// MySQL often gives a foreign key and the index that supports it the same name. The prefix keeps
// both lines in the one hash, where the second would otherwise replace the first.
QString foreignKeyName(const QString& name) {
    return QStringLiteral("FOREIGN KEY ") + name;
}

}  // namespace

QString MysqlKeyRemoval::databaseName() {
    return connection_.scalar(QStringLiteral("SELECT DATABASE()")).toString();
}

// Read once per table, before the first removal changes it.
const MysqlKeyRemoval::TableText& MysqlKeyRemoval::tableText(const QString& table) {
    auto it = tables_.find(table);
    if (it != tables_.end()) return *it;
    const std::vector<db::Row> rows =
        connection_.rows(QStringLiteral("SHOW CREATE TABLE %1").arg(quoted(table)));
    // The statement is the second column of the result, after the table name. Without a row the
    // text is empty, no line is stored, and definition later throws.
    const QString sql = rows.empty() ? QString() : textOf(rows.front().value(1));
    // The lines are split at line breaks, which a name must not hold.
    refuseLineBreaks(table, {sql}, sqltext::SqlDialect::MySql);
    const QString autoColumn = textOf(connection_.scalar(
        QStringLiteral("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = "
                       "DATABASE() AND TABLE_NAME = ? AND EXTRA LIKE '%auto_increment%'"),
        {table}));
    TableText text;
    for (QString line : sql.split(u'\n')) {
        line = line.trimmed();
        // The comma only separates definitions; without it the line can stand directly after ADD
        // or MODIFY.
        if (line.endsWith(u',')) line.chop(1);
        QString name;
        switch (lineKind(line, name)) {
            case LineKind::Column:
                if (!autoColumn.isEmpty() && name == autoColumn) text.autoColumn = line;
                break;
            case LineKind::Index:
                text.keys.insert(name, line);
                break;
            case LineKind::ForeignKey:
                text.keys.insert(foreignKeyName(name), line);
                break;
            case LineKind::Other:
                break;
        }
    }
    // The reference points into the hash, and inserting another table may move it. Callers
    // therefore copy the string they need at once.
    return *tables_.insert(table, text);
}

// Throws rather than returning an empty line, so that no undo statement is built without its
// definition.
QString MysqlKeyRemoval::definition(const QString& table, const QString& name) {
    const QString line = tableText(table).keys.value(name);
    if (line.isEmpty())
        throw db::Error(db::errc::kNoSuchKey,
                        QStringLiteral("The definition of \"%1\" of table \"%2\" cannot be read.")
                            .arg(name, table),
                        connection_.dataSource());
    return line;
}

// Does nothing for a table without such a column or one already released, so each removal can call
// it first.
void MysqlKeyRemoval::releaseAutoIncrement(const QString& table) {
    const QString column = tableText(table).autoColumn;
    if (column.isEmpty() || released_.contains(table)) return;
    // MODIFY replaces the whole column definition, so the rest of the line has to be repeated:
    // `id` int NOT NULL AUTO_INCREMENT becomes `id` int NOT NULL.
    QString plain = column;
    plain.replace(QLatin1String(" AUTO_INCREMENT"), QString());
    connection_.execute(QStringLiteral("ALTER TABLE %1 MODIFY %2").arg(quoted(table), plain));
    // Recorded only after the ALTER succeeds, so a failed one is not reported as a change.
    released_.insert(table);
}

QStringList MysqlKeyRemoval::otherChangesKept() const {
    // A QSet has no fixed order; sorting makes the report the same each time.
    QStringList tables = released_.values();
    tables.sort();
    QStringList changes;
    for (const QString& table : tables)
        changes << QStringLiteral("table \"%1\": column \"%2\" without AUTO_INCREMENT")
                       .arg(table, backquotedName(tables_.value(table).autoColumn));
    return changes;
}

void MysqlKeyRemoval::removeKey(const QString& table, const Key& key) {
    // Dropping a foreign key leaves the table's indexes in place, so AUTO_INCREMENT can stay.
    if (key.type == kForeignKey) {
        connection_.execute(QStringLiteral("ALTER TABLE %1 DROP FOREIGN KEY %2")
                                .arg(quoted(table), quoted(key.name)));
        return;
    }
    releaseAutoIncrement(table);
    connection_.execute(
        key.type == kPrimaryKey
            ? QStringLiteral("ALTER TABLE %1 DROP PRIMARY KEY").arg(quoted(table))
            : QStringLiteral("ALTER TABLE %1 DROP INDEX %2").arg(quoted(table), quoted(key.name)));
}

void MysqlKeyRemoval::removeIndex(const QString& table, const Index& index) {
    releaseAutoIncrement(table);
    connection_.execute(
        QStringLiteral("ALTER TABLE %1 DROP INDEX %2").arg(quoted(table), quoted(index.name)));
}

// Indexes and keys come back last removed first, then AUTO_INCREMENT (which needs its key), then
// the foreign keys (which need the keys they refer to and an index of their own).
UndoStatements MysqlKeyRemoval::undoStatements(const std::vector<Removal>& removals) {
    const auto add = [this](const QString& table, const QString& line) {
        return QStringLiteral("ALTER TABLE %1 ADD %2").arg(quoted(table), line);
    };
    UndoStatements undo;
    QStringList foreign;
    QStringList tables;  // tables whose keys and indexes come back
    // For removals of the primary key, then index k, then a foreign key, the result is ADD k, ADD
    // PRIMARY KEY, MODIFY if the table has an AUTO_INCREMENT column, and the foreign key last.
    for (auto it = removals.rbegin(); it != removals.rend(); ++it) {
        if (!it->isIndex && it->keyType == kForeignKey) {
            foreign << add(it->table, definition(it->table, foreignKeyName(it->name)));
            continue;
        }
        // The primary key's line goes by "PRIMARY", the name MySQL gives the key itself.
        undo.statements << add(it->table, definition(it->table, it->name));
        if (!tables.contains(it->table)) tables << it->table;
    }
    // A column that gave up AUTO_INCREMENT before a removal that then failed gets it back too.
    QStringList released = released_.values();
    released.sort();
    for (const QString& table : released)
        if (!tables.contains(table)) tables << table;
    for (const QString& table : tables) {
        const QString column = tableText(table).autoColumn;
        if (!column.isEmpty())
            undo.statements
                << QStringLiteral("ALTER TABLE %1 MODIFY %2").arg(quoted(table), column);
    }
    // A foreign key may refer to another table, so these wait until the keys of all tables are
    // back.
    undo.statements << foreign;
    return undo;
}

}  // namespace qz7::catalogue
