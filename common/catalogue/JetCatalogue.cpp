/*
 * Builds the catalogue of an Access/Jet file from its table definitions and the MSys system
 * tables. Loading happens on first use: tables come first, then the foreign keys between them,
 * then the saved queries that count as views, whose columns are worked out from what they read.
 * Each entry has a source record at the same index, which keeps the columns in declared order
 * while the entry has them sorted by name. Lookups go through case-folded names to that index, so
 * the methods that look up a name call entries() first.
 */
#include "JetCatalogue.h"

#include <QDateTime>
#include <QSet>
#include <algorithm>
#include <map>

#include "JetQueryText.h"
#include "JetTypeMap.h"
#include "JetViewColumns.h"
#include "NameOrder.h"
#include "NoSuchView.h"
#include "db/jet/JetFile.h"

namespace qz7::catalogue {

namespace {

using db::JetFile;

constexpr int kTableObject = 1;
constexpr int kQueryObject = 5;
// Either bit is enough to leave an object out. The mask is 64 bits wide to stay positive; a flag
// stored as the negative 32-bit number -2147483648 widens with its sign and still meets the upper
// bit.
constexpr qint64 kSystemObjectFlags = 0x80000002;

// Every row of a system table, with its columns found by name; empty when the file has none.
struct SystemRows {
    QStringList columns;
    std::vector<QVariantList> rows;

    // A column the file lacks gives index -1, for which QList::value returns an invalid QVariant;
    // callers then read 0 or empty text.
    QVariant value(const QVariantList& row, const char* column) const {
        return row.value(columns.indexOf(QLatin1String(column)));
    }
};

SystemRows readSystemTable(const JetFile& file, const QString& table) {
    SystemRows result;
    if (file.tableName(table).isEmpty()) return result;
    auto rows = file.rows(table);
    // The names come from the same reader as the values, so a position in columns is also the
    // position in each row.
    for (const db::JetColumnDef& column : rows->definition().columns) result.columns << column.name;
    while (rows->next()) result.rows.push_back(rows->values());
    return result;
}

// ---- tables ----

Column catalogueColumn(const db::JetColumnDef& def, bool jet3) {
    const JetAdoType type = jetAdoType(def.type, def.size, jet3);
    Column column;
    column.name = def.name;
    column.type = type.adoType;
    column.definedSize = type.definedSize;
    // An AutoNumber column is reported as not nullable even when it is not marked as required.
    column.properties = {
        {QStringLiteral("Autoincrement"), def.autoNumber},
        {QStringLiteral("Default"), jetDefaultValue(def.defaultExpression, type.adoType)},
        {QStringLiteral("Nullable"), !def.required && !def.autoNumber}};
    return column;
}

QList<Column> sortedByName(QList<Column> columns) {
    sortByName(columns, &Column::name);
    return columns;
}

QList<Index> catalogueIndexes(const db::JetTableDef& def) {
    QList<Index> indexes;
    for (const db::JetIndexDef& index : def.indexes) {
        if (index.columns.isEmpty()) continue;  // a relationship's pseudo-index
        indexes << Index{index.name, index.columns, index.unique,
                         index.type == db::jet::kPrimaryKeyIndex};
    }
    return indexes;
}

// Gives one key at most, from the first primary index that has columns. Related table and columns
// stay empty, as they have a meaning only for foreign keys.
QList<Key> primaryKey(const db::JetTableDef& def) {
    for (const db::JetIndexDef& index : def.indexes) {
        if (index.type != db::jet::kPrimaryKeyIndex || index.columns.isEmpty()) continue;
        Key key{index.name, kPrimaryKey, QString(), {}};
        for (const QString& column : index.columns) key.columns << KeyColumn{column, QString()};
        return {key};
    }
    return {};
}

// ---- relationships ----

struct Relationship {
    QString name;
    QString table;
    QString relatedTable;
    std::map<int, KeyColumn> columns;  // by icolumn
};

std::vector<Relationship> relationships(const JetFile& file) {
    const SystemRows rows = readSystemTable(file, QStringLiteral("MSysRelationships"));
    std::vector<Relationship> found;
    for (const QVariantList& row : rows.rows) {
        // The system table has one row per column pair, so rows with the same relationship name
        // are gathered into one; both table names come from the first such row.
        const QString name = rows.value(row, "szRelationship").toString();
        auto it = std::find_if(found.begin(), found.end(),
                               [&](const Relationship& r) { return r.name == name; });
        if (it == found.end()) {
            found.push_back({name,
                             rows.value(row, "szObject").toString(),
                             rows.value(row, "szReferencedObject").toString(),
                             {}});
            // push_back can move the elements, which makes the iterator from the search unusable.
            it = found.end() - 1;
        }
        it->columns[rows.value(row, "icolumn").toInt()] =
            KeyColumn{rows.value(row, "szColumn").toString(),
                      rows.value(row, "szReferencedColumn").toString()};
    }
    return found;
}

Key foreignKey(const Relationship& relationship) {
    Key key{relationship.name, kForeignKey, relationship.relatedTable, {}};
    // The map runs by icolumn, so the pairs come in key order whatever the order of the stored
    // rows.
    for (const auto& [position, column] : relationship.columns) key.columns << column;
    return key;
}

// ---- objects and queries ----

struct CatalogueObject {
    qint64 id = 0;
    QString name;
    QDateTime created;
};

// Tables and queries of MSysObjects, by their folded names.
QHash<QString, CatalogueObject> objectsOfType(const SystemRows& objects, int type) {
    QHash<QString, CatalogueObject> found;
    for (const QVariantList& row : objects.rows) {
        if (objects.value(row, "Type").toInt() != type) continue;
        if (objects.value(row, "Flags").toLongLong() & kSystemObjectFlags) continue;
        const QString name = objects.value(row, "Name").toString();
        if (name.startsWith(u'~')) continue;  // queries Access made for forms and reports
        found.insert(name.toCaseFolded(), {objects.value(row, "Id").toLongLong(), name,
                                           objects.value(row, "DateCreate").toDateTime()});
    }
    return found;
}

// A query is spread over several rows. They are grouped by object id, and each group keeps the
// order in which the file gave its rows.
std::map<qint64, std::vector<JetQueryRow>> queryRows(const JetFile& file) {
    const SystemRows rows = readSystemTable(file, QStringLiteral("MSysQueries"));
    std::map<qint64, std::vector<JetQueryRow>> byObject;
    for (const QVariantList& row : rows.rows)
        byObject[rows.value(row, "ObjectId").toLongLong()].push_back(
            {rows.value(row, "Attribute").toInt(), rows.value(row, "Name1").toString(),
             rows.value(row, "Name2").toString(), rows.value(row, "Expression").toString(),
             rows.value(row, "Flag").toInt()});
    return byObject;
}

}  // namespace

struct JetSavedView {
    QString name;
    QDateTime created;
    JetQuery query;
};

namespace {

// The saved queries that Jet reports as views, by name.
std::vector<JetSavedView> savedViews(const JetFile& file, const SystemRows& objects) {
    const std::map<qint64, std::vector<JetQueryRow>> rows = queryRows(file);
    std::vector<JetSavedView> views;
    // A query object without rows in MSysQueries has nothing to build from and is passed over. The
    // hash gives the objects in no dependable order, hence the sort at the end.
    for (const CatalogueObject& object : objectsOfType(objects, kQueryObject)) {
        const auto found = rows.find(object.id);
        if (found == rows.end()) continue;
        JetQuery query = buildJetQuery(found->second);
        if (query.isView()) views.push_back({object.name, object.created, std::move(query)});
    }
    sortByName(views, &JetSavedView::name);
    return views;
}

}  // namespace

// A connection without a Jet file is refused here, so the other methods can use file_ without a
// check. The parameter has been moved from by now, which is why the body goes through connection_.
JetCatalogue::JetCatalogue(db::ConnectionPtr connection) : connection_(std::move(connection)) {
    file_ = connection_->jetFile();
    if (!file_)
        throw db::Error(db::errc::kNotSupported,
                        QStringLiteral("The Access/Jet catalogue needs an Access/Jet connection."),
                        connection_->dataSource());
}

const std::vector<Entry>& JetCatalogue::entries() {
    if (!loaded_) load();
    return entries_;
}

// The number is stored before the push, when size() is the position the entry is about to get.
// entries_ and sources_ must grow together, as one index serves both.
void JetCatalogue::add(Entry entry, Source source) {
    byFoldedName_.insert(entry.name.toCaseFolded(), static_cast<int>(entries_.size()));
    entries_.push_back(std::move(entry));
    sources_.push_back(std::move(source));
}

void JetCatalogue::load() {
    // A load that threw part way leaves loaded_ false and the lists partly filled, so a new
    // attempt has to start from empty ones.
    entries_.clear();
    sources_.clear();
    byFoldedName_.clear();
    const SystemRows objects = readSystemTable(*file_, QStringLiteral("MSysObjects"));
    const QHash<QString, CatalogueObject> tables = objectsOfType(objects, kTableObject);
    const std::vector<Relationship> links = relationships(*file_);

    QStringList tableNames = file_->userTables();
    sortByName(tableNames);
    for (const QString& name : tableNames) {
        const db::JetTableDef def = file_->tableDefinition(name);
        Source source;
        for (const db::JetColumnDef& column : def.columns)
            source.declared << catalogueColumn(column, file_->isJet3());
        Entry entry{name,
                    QStringLiteral("TABLE"),
                    tables.value(name.toCaseFolded()).created,
                    sortedByName(source.declared),
                    primaryKey(def),
                    catalogueIndexes(def)};
        add(std::move(entry), std::move(source));
    }
    // A relationship to or from a system table (Access's navigation pane keeps some) is no key.
    for (const Relationship& link : links) {
        // Only tables are listed at this point, so a relationship that touches a query is dropped
        // as well. Running this after addViews() would let such links through.
        const int table = indexOf(link.table);
        if (table >= 0 && indexOf(link.relatedTable) >= 0) entries_[table].keys << foreignKey(link);
    }
    addViews(savedViews(*file_, objects));
    loaded_ = true;
}

// A view's columns come from the tables and views it reads, so views are resolved on demand,
// each once; a view that reads itself through others gets no columns from that loop.
void JetCatalogue::addViews(const std::vector<JetSavedView>& views) {
    QHash<QString, const JetSavedView*> viewsByName;
    for (const JetSavedView& view : views) viewsByName.insert(view.name.toCaseFolded(), &view);
    QHash<QString, QList<Column>> resolved;
    QSet<QString> resolving;
    // Looks for a listed entry, then for a result already worked out, then for the saved query
    // itself, and passes itself to jetViewColumns() so that a view over a view recurses. If A
    // reads B and B reads A, resolving A marks it, B finds the mark and gets nothing from A, and
    // the recursion ends.
    JetSourceColumns columnsOf = [&](const QString& name) -> QList<Column> {
        const QString key = name.toCaseFolded();
        const int table = indexOf(name);
        if (table >= 0) return sources_[table].declared;
        if (resolved.contains(key)) return resolved.value(key);
        const JetSavedView* view = viewsByName.value(key);
        if (!view || resolving.contains(key)) return {};
        resolving.insert(key);
        const QList<Column> columns = jetViewColumns(view->query, columnsOf);
        resolving.remove(key);
        resolved.insert(key, columns);
        return columns;
    };
    // A view resolved early as the source of another is still added only in its own turn, which
    // keeps the views in name order.
    for (const JetSavedView& view : views) {
        Source source{columnsOf(view.name), view.query.sql, {}};
        for (const JetQuerySource& read : view.query.sources) source.reads << read.name;
        Entry entry{
            view.name, QStringLiteral("VIEW"), view.created, sortedByName(source.declared), {}, {}};
        add(std::move(entry), std::move(source));
    }
}

// Gives -1 for a name that is not listed. It does not trigger a load, so load() itself can use it
// while the lists are growing.
int JetCatalogue::indexOf(const QString& name) const {
    return byFoldedName_.value(name.toCaseFolded(), -1);
}

// Ordinals count from 1 in declared order, which is why the source record is read and not the
// sorted entry. An unknown table gives no rows rather than an error.
std::vector<ColumnRow> JetCatalogue::columnRows(const QString& table) {
    entries();
    const int index = indexOf(table);
    std::vector<ColumnRow> rows;
    if (index < 0) return rows;
    const QList<Column>& declared = sources_[index].declared;
    for (int i = 0; i < declared.size(); ++i) rows.push_back({declared[i].name, i + 1});
    return rows;
}

// A table's name is refused like an unknown one, since only views have a text.
QString JetCatalogue::viewText(const QString& view) {
    entries();
    const int index = indexOf(view);
    if (index < 0 || entries_[index].type != QLatin1String("VIEW"))
        throw noSuchView(view, connection_->dataSource());
    return sources_[index].viewText;
}

// Checks that a table or view can be read and throws if not. A table is queried and its first row
// fetched, with the values unused. A view is not run: the names it reads directly are looked up,
// and the error names the first one that is not listed.
void JetCatalogue::readAll(const QString& view) {
    entries();
    const int index = indexOf(view);
    if (index < 0) throw noSuchView(view, connection_->dataSource());
    if (entries_[index].type == QLatin1String("TABLE")) {
        connection_
            ->query(QStringLiteral("SELECT * FROM %1").arg(connection_->quoteIdentifier(view)))
            ->next();
        return;
    }
    for (const QString& read : sources_[index].reads)
        if (indexOf(read) < 0)
            throw db::Error(
                db::errc::kViewSourceMissing,
                QStringLiteral(
                    "The view \"%1\" cannot be read: it reads \"%2\", which is neither a table "
                    "nor a view of the database.")
                    .arg(view, read),
                connection_->dataSource());
}

}  // namespace qz7::catalogue
