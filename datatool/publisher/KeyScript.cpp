#include "KeyScript.h"

#include "SqlServerNames.h"
#include "TableScript.h"
#include "WritableNames.h"
#include "db/LineBreak.h"

namespace qz7::publisher {

namespace {

using db::kCrLf;

QString nameList(const QStringList& names) {
    QStringList written;
    for (const QString& name : names) written << sqlName(name);
    return written.join(u',');
}

QStringList keyColumnNames(const catalogue::Key& key) {
    QStringList names;
    for (const catalogue::KeyColumn& column : key.columns) names << column.name;
    return names;
}

// The upper-case names of every primary- and foreign-key column of a table, each as ",'NAME'":
// an index that shares a column with a key is not written, whatever the letter case.
class KeyColumnRegister {
public:
    void add(const QString& column) { text_ += QStringLiteral(",'") + column.toUpper() + u'\''; }
    bool holdsAny(const QStringList& columns) const {
        for (const QString& column : columns)
            if (text_.contains(u'\'' + column.toUpper() + u'\'')) return true;
        return false;
    }

private:
    QString text_;
};

// The statements of one table while they are built, with the run-wide constraint names.
struct KeyStep {
    const catalogue::Entry& table;
    catalogue::SchemaCatalogue& catalogue;
    const PublishOptions& options;
    ConstraintNames& names;
    CascadePaths& cascades;
    KeyColumnRegister keyColumns;
    KeyScripts out;

    QString tableName() const { return sqlName(table.name); }
    QString ending() const { return kCrLf + options.batchSeparator + kCrLf; }
};

// The NOT NULL fix of a key column, typed like the table's column of that name. A key column the
// table does not report has no known type, so it gets no fix.
QString columnFix(const KeyStep& step, const QString& columnName) {
    const catalogue::Column* column = step.table.column(columnName);
    if (!column) return QString();
    return kCrLf + QStringLiteral("ALTER TABLE ") + step.tableName() + QStringLiteral(" ALTER COLUMN ")
           + sqlName(columnName) + u' ' + GetADOTypeString(*column) + QStringLiteral(" NOT NULL ") + step.ending();
}

// Whether the table's primary key holds the column. The script creates primary keys before
// foreign keys, so such a column is NOT NULL by then and SQL Server refuses to alter it (the key
// depends on it).
bool inPrimaryKey(const KeyStep& step, const QString& columnName) {
    const catalogue::Key* primary = step.table.primaryKey();
    if (!primary) return false;
    for (const catalogue::KeyColumn& column : primary->columns)
        if (column.name.compare(columnName, Qt::CaseInsensitive) == 0) return true;
    return false;
}

enum class FixBefore { PrimaryKey, ForeignKey };

// Registers the key's columns and returns their fixes when fixing is on; before a foreign key,
// none for a column of the table's primary key.
QString keyColumnFixes(KeyStep& step, const catalogue::Key& key, bool fix, FixBefore before) {
    QString fixes;
    for (const catalogue::KeyColumn& column : key.columns) {
        step.keyColumns.add(column.name);
        if (!fix || (before == FixBefore::ForeignKey && inPrimaryKey(step, column.name))) continue;
        fixes += columnFix(step, column.name);
    }
    return fixes;
}

// Named after its first column, as the ERP's scripts have it; SQL Server refuses a second
// constraint of one name, so when a table before this one took it the table's name is used.
QString primaryKeyName(KeyStep& step, const catalogue::Key& key) {
    const QString firstColumn = key.columns.isEmpty() ? QString() : key.columns.first().name;
    const QString name =
        step.names.writable(step.names.contains(firstColumn) ? QStringLiteral("PK_") + step.table.name : firstColumn);
    step.names.add(name);
    return name;
}

void addPrimaryKey(KeyStep& step, const catalogue::Key& key) {
    step.out.key += keyColumnFixes(step, key, step.options.pkField, FixBefore::PrimaryKey);
    step.out.key += kCrLf + QStringLiteral("ALTER TABLE ") + step.tableName() + QStringLiteral(" WITH NOCHECK ADD ")
                    + kCrLf + QStringLiteral("CONSTRAINT ") + sqlName(primaryKeyName(step, key))
                    + QStringLiteral(" PRIMARY KEY CLUSTERED ") + kCrLf + u'(' + kCrLf
                    + nameList(keyColumnNames(key)) + kCrLf + QStringLiteral(") ON [PRIMARY]") + step.ending();
}

// The referenced table's primary-key columns; when the catalogue does not hold that table or it
// has no primary key, the referenced columns the key itself reports.
QStringList referencedColumns(KeyStep& step, const catalogue::Key& key) {
    const catalogue::Entry* related = step.catalogue.entry(key.relatedTable);
    if (const catalogue::Key* primary = related ? related->primaryKey() : nullptr) return keyColumnNames(*primary);
    QStringList columns;
    for (const catalogue::KeyColumn& column : key.columns) columns << column.relatedColumn;
    return columns;
}

// Why a foreign key's statements cannot be written, empty when they can: its name, the table it
// refers to (left out, or not in the catalogue and named what cannot be written) or a referenced
// column the key itself reports. Its own columns are the table's, which the run has checked.
QString foreignKeyLeftOutReason(KeyStep& step, const catalogue::Key& key, const QStringList& referenced) {
    const QString unsafe = unsafeCharacterReason(key.name);
    if (!unsafe.isEmpty()) return QStringLiteral("its name ") + unsafe;
    const catalogue::Entry* related = step.catalogue.entry(key.relatedTable);
    if (!(related ? tableLeftOutReason(*related) : unwritableNameReason(key.relatedTable)).isEmpty())
        return QStringLiteral("it refers to table \"") + displayedName(key.relatedTable)
               + QStringLiteral("\", which is left out");
    for (const QString& column : referenced) {
        const QString reason = unwritableNameReason(column);
        if (!reason.isEmpty())
            return QStringLiteral("its referenced column \"") + displayedName(column) + QStringLiteral("\" ") + reason;
    }
    return QString();
}

void addForeignKey(KeyStep& step, const catalogue::Key& key) {
    const QString fixes = keyColumnFixes(step, key, step.options.fkField, FixBefore::ForeignKey);
    step.out.dependencies << key.relatedTable;
    const QStringList referenced = referencedColumns(step, key);
    const QString leftOut = foreignKeyLeftOutReason(step, key, referenced);
    if (!leftOut.isEmpty()) {
        step.out.leftOut << leftOutItem(QStringLiteral("foreign key"), key.name, leftOut, step.table.name);
        return;
    }
    const QString name = step.names.writable(key.name);
    step.names.add(name);
    const bool cascade = step.cascades.admit(key.relatedTable, step.table.name);
    if (!cascade)
        step.out.withoutCascade << leftOutItem(QStringLiteral("foreign key"), key.name,
                                               QStringLiteral("a second cascade path or a cycle"),
                                               step.table.name);
    step.out.foreign += fixes + kCrLf + QStringLiteral("ALTER TABLE ") + step.tableName()
                        + QStringLiteral(" ADD ") + kCrLf + QStringLiteral("CONSTRAINT ") + sqlName(name)
                        + QStringLiteral(" FOREIGN KEY ") + kCrLf + u'(' + kCrLf
                        + nameList(keyColumnNames(key)) + kCrLf + QStringLiteral(") REFERENCES ")
                        + sqlName(key.relatedTable) + QStringLiteral(" (") + kCrLf + nameList(referenced)
                        + kCrLf + (cascade ? QStringLiteral(") ON UPDATE CASCADE") : QStringLiteral(")"))
                        + step.ending();
}

void addIndex(KeyStep& step, const catalogue::Index& index) {
    if (step.keyColumns.holdsAny(index.columns)) return;
    const QString unsafe = unsafeCharacterReason(index.name);
    if (!unsafe.isEmpty()) {
        step.out.leftOut << leftOutItem(QStringLiteral("index"), index.name, QStringLiteral("its name ") + unsafe,
                                        step.table.name);
        return;
    }
    step.out.index += kCrLf + QStringLiteral("CREATE  INDEX ") + sqlName(step.names.writable(index.name))
                      + QStringLiteral(" ON ") + step.tableName() + u'(' + nameList(index.columns) + u')'
                      + step.ending();
}

// With every key option off only the tables this one depends on are recorded: one per foreign
// or unique key, a unique key depending on nothing.
QStringList dependenciesOnly(const catalogue::Entry& table) {
    QStringList dependencies;
    for (const catalogue::Key& key : table.keys)
        if (key.type != catalogue::kPrimaryKey) dependencies << key.relatedTable;
    return dependencies;
}

}  // namespace

QString ConstraintNames::writable(const QString& name) {
    if (name.size() <= kMaxSqlServerName) return name;
    QString cut = cutConstraintName(name, name);
    for (int n = 2; contains(cut); ++n) cut = cutConstraintName(name, name + u'#' + QString::number(n));
    add(cut);
    return cut;
}

KeyScripts buildKeyScripts(const catalogue::Entry& table, catalogue::SchemaCatalogue& catalogue,
                           const PublishOptions& options, ConstraintNames& names, CascadePaths& cascades) {
    if (!options.primaryKey && !options.foreignKey && !options.index) {
        KeyScripts scripts;
        scripts.dependencies = dependenciesOnly(table);
        return scripts;
    }
    KeyStep step{table, catalogue, options, names, cascades, {}, {}};
    for (const catalogue::Key& key : table.keys) {
        if (key.type == catalogue::kPrimaryKey) addPrimaryKey(step, key);
        else if (key.type == catalogue::kForeignKey) addForeignKey(step, key);
    }
    for (const catalogue::Index& index : table.indexes) addIndex(step, index);
    return step.out;
}

}  // namespace qz7::publisher
