/*
 * Builds the SQL text that recreates Jet tables and their indexes in SQLite, without running it.
 * createTableStatement first settles whether the primary key can be SQLite's row id, because that
 * decides a column's declared type, where the key clause stands and whether a default is written.
 * It then collects column definitions, the remaining key and the foreign keys in one list and
 * joins them into the statement. createIndexStatements needs the entries of the whole database in
 * one call, since a clash of names only shows across tables. The functions share no changing
 * state.
 */
#include "JetImportSql.h"

#include <QRegularExpression>

#include "db/TextLiteral.h"
#include "sqltext/Quoting.h"

namespace qz7::import {

namespace ado = catalogue::ado;
using catalogue::Column;
using catalogue::Entry;
using catalogue::Key;

namespace {

const QString kIndent = QStringLiteral("\n    ");

QString sized(const char* name, qint64 size) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(size);
}

// Returns the clause with its leading blank, or an empty string when no default is to be written,
// so columnDefinition can append the result unchecked.
QString defaultClause(const Column& column) {
    const catalogue::Property* property = column.property(QStringLiteral("Default"));
    if (!property) return {};
    const QVariant value = property->value;
    const QMetaType::Type type = static_cast<QMetaType::Type>(value.typeId());
    // Numbers go in unquoted: a stored 0 gives DEFAULT 0.
    if (type == QMetaType::LongLong || type == QMetaType::Int || type == QMetaType::Double)
        return QStringLiteral(" DEFAULT ") + value.toString();
    const QString text = value.toString();
    if (text.isEmpty()) return {};
    static const QHash<QString, QString> functions{
        {QStringLiteral("now()"), QStringLiteral("CURRENT_TIMESTAMP")},
        {QStringLiteral("date()"), QStringLiteral("CURRENT_DATE")},
        {QStringLiteral("time()"), QStringLiteral("CURRENT_TIME")}};
    // Case and blanks are dropped for the lookup, so "Now ( )" finds the entry for "now()".
    const QString function = functions.value(text.toLower().remove(u' '));
    if (!function.isEmpty()) return QStringLiteral(" DEFAULT ") + function;
    // A Jet function call or date literal has no default in the store; any other text is the
    // literal the catalogue unquoted.
    static const QRegularExpression expression(QStringLiteral(R"(^(\w+\s*\(.*\)|#.*#)$)"));
    // "GenGUID()" and "#1/1/2000#" match and give no clause; Berlin does not match and becomes a
    // text default.
    return expression.match(text).hasMatch() ? QString()
                                             : QStringLiteral(" DEFAULT ") + db::textLiteral(text);
}

QString nameList(const QStringList& names) {
    QStringList quoted;
    for (const QString& name : names) quoted << sqliteName(name);
    return quoted.join(QStringLiteral(", "));
}

// The single Long column Jet numbers itself that makes up the whole primary key, if any.
QString rowIdKeyColumn(const Entry& table) {
    // A table without a key, or with a key of two or more columns, has no row id column. The empty
    // result tells createTableStatement to write the key as a table constraint instead.
    const Key* key = table.primaryKey();
    if (!key || key->columns.size() != 1) return {};
    const Column* column = table.column(key->columns.first().name);
    const catalogue::Property* automatic =
        column ? column->property(QStringLiteral("Autoincrement")) : nullptr;
    return column && column->type == ado::kInteger && automatic && automatic->value.toBool()
               ? column->name
               : QString();
}

// primary may be null only while rowIdKey is false, since the row id branch reads the key's name
// from it.
QString columnDefinition(const Column& column, const Key* primary, bool rowIdKey) {
    QString definition = sqliteName(column.name) + u' ' + sqliteDeclaredType(column, rowIdKey);
    if (!column.nullable()) definition += QStringLiteral(" NOT NULL");
    // SQLite accepts AUTOINCREMENT only in the column's own definition and only after the type
    // INTEGER, so the key cannot wait for the constraints at the end. Returning here also skips
    // the default, as SQLite assigns the number itself.
    if (rowIdKey)
        return definition + QStringLiteral(" CONSTRAINT %1 PRIMARY KEY AUTOINCREMENT")
                                .arg(sqliteName(primary->name));
    return definition + defaultClause(column);
}

// Both sides of a foreign key are read from the same list in the same order, so the nth local
// column stays paired with the nth related one.
QString keyColumns(const Key& key, bool related) {
    QStringList names;
    for (const catalogue::KeyColumn& column : key.columns)
        names << (related ? column.relatedColumn : column.name);
    return nameList(names);
}

// Without a cascade rule nothing is appended, and SQLite's own NO ACTION applies.
QString foreignKeyClause(const Key& key, const CascadeRules& rules) {
    QString clause = QStringLiteral("CONSTRAINT %1 FOREIGN KEY (%2) REFERENCES %3 (%4)")
                         .arg(sqliteName(key.name), keyColumns(key, false),
                              sqliteName(key.relatedTable), keyColumns(key, true));
    if (rules.onUpdate) clause += QStringLiteral(" ON UPDATE CASCADE");
    if (rules.onDelete) clause += QStringLiteral(" ON DELETE CASCADE");
    return clause;
}

// The PRIMARY KEY clause already makes SQLite keep the key unique and searchable, so
// createIndexStatements leaves such an index out of both its passes.
bool backsPrimaryKey(const catalogue::Index& index) {
    return index.primaryKey;
}

}  // namespace

QString sqliteName(const QString& name) {
    return sqltext::delimitedName(name, u'"');
}

QString sqliteDeclaredType(const Column& column, bool rowIdKey) {
    switch (column.type) {
        case ado::kBoolean:
            return QStringLiteral("BOOLEAN");
        case ado::kUnsignedTinyInt:
            return QStringLiteral("TINYINT");
        case ado::kSmallInt:
            return QStringLiteral("SMALLINT");
        case ado::kInteger:
            // Only the exact type name INTEGER makes a primary key column the row id in SQLite;
            // INT does not.
            return rowIdKey ? QStringLiteral("INTEGER") : QStringLiteral("INT");
        case ado::kCurrency:
            return QStringLiteral("CURRENCY");
        case ado::kSingle:
            return QStringLiteral("SINGLE");
        case ado::kDouble:
            return QStringLiteral("DOUBLE");
        case ado::kDate:
            return QStringLiteral("DATETIME");
        case ado::kBinary:
            return sized("BINARY", column.definedSize);
        case ado::kLongVarWChar:
            return QStringLiteral("TEXT");
        case ado::kLongVarBinary:
            return QStringLiteral("BLOB");
        case ado::kGuid:
            return QStringLiteral("GUID");
        case ado::kNumeric:
            return QStringLiteral("NUMERIC");
        default:
            // Text and unlisted types end here. A defined size of 50 gives VARCHAR(50), while zero
            // or a negative size gives VARCHAR(255).
            return sized("VARCHAR", column.definedSize > 0 ? column.definedSize : 255);
    }
}

QString createTableStatement(const Entry& table, const QList<Column>& declared,
                             const QHash<QString, CascadeRules>& cascades) {
    const Key* primary = table.primaryKey();
    const QString rowIdColumn = rowIdKeyColumn(table);
    QStringList parts;
    for (const Column& column : declared)
        parts << columnDefinition(column, primary,
                                  !rowIdColumn.isEmpty() && column.name == rowIdColumn);
    // A row id key was already written within its column; a second PRIMARY KEY clause would make
    // SQLite refuse the table.
    if (primary && rowIdColumn.isEmpty())
        parts << QStringLiteral("CONSTRAINT %1 PRIMARY KEY (%2)")
                     .arg(sqliteName(primary->name), keyColumns(*primary, false));
    // Constraints follow the columns because SQLite's grammar allows no column definition after a
    // table constraint. A key whose name is missing from cascades gets default rules, thus no
    // cascade.
    for (const Key& key : table.keys)
        if (key.type == catalogue::kForeignKey)
            parts << foreignKeyClause(key, cascades.value(key.name));
    // The values are filled in by one arg call, so a "%2" inside a table name is not taken for a
    // place marker.
    return QStringLiteral("CREATE TABLE %1 (%2%3\n)")
        .arg(sqliteName(table.name), kIndent, parts.join(u',' + kIndent));
}

std::vector<IndexStatement> createIndexStatements(const std::vector<Entry>& entries) {
    // Tables, views and indexes share one set of names in SQLite, which ignores case, so they are
    // counted together under their folded names. The count must be complete before the first
    // statement is built, or the first of two equal names would pass as unique.
    QHash<QString, int> uses;
    for (const Entry& entry : entries) {
        ++uses[entry.name.toCaseFolded()];
        for (const catalogue::Index& index : entry.indexes)
            if (!backsPrimaryKey(index)) ++uses[index.name.toCaseFolded()];
    }
    std::vector<IndexStatement> statements;
    for (const Entry& entry : entries) {
        for (const catalogue::Index& index : entry.indexes) {
            if (backsPrimaryKey(index)) continue;
            // An index City on both Customers and Suppliers counts 2 and becomes Customers_City
            // and Suppliers_City; one whose name counts 1 keeps it.
            const bool shared = uses.value(index.name.toCaseFolded()) > 1;
            const QString name = shared ? entry.name + u'_' + index.name : index.name;
            statements.push_back(
                {entry.name, name,
                 QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                     .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), sqliteName(name),
                          sqliteName(entry.name), nameList(index.columns))});
        }
    }
    return statements;
}

}  // namespace qz7::import
