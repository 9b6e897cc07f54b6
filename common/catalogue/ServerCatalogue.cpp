/*
 * Builds the entries of a server database from the rows that a derived reader returns, and answers
 * lookups from them. The first call that needs entries runs load(), which sorts the objects, gives
 * each a position and then attaches columns, keys and indexes by table name. That position is
 * shared by the entries, column rows and view texts, so none of these lists may be reordered alone
 * afterwards. Only readAll() goes back to the server after that.
 */
#include "ServerCatalogue.h"

#include <algorithm>
#include <tuple>

#include "NameOrder.h"
#include "NoSuchView.h"

namespace qz7::catalogue {

namespace {

// A server hands its rows over in no fixed order; names that differ only in case (ZONE, Zone)
// are put in exact order first, so they come out of the name order the same way every time.
template <typename Items, typename NameOf>
void sortServerRowsByName(Items& items, NameOf nameOf) {
    std::sort(items.begin(), items.end(), [&nameOf](const auto& a, const auto& b) {
        return std::invoke(nameOf, a) < std::invoke(nameOf, b);
    });
    sortByName(items, nameOf);
}

Column catalogueColumn(const CatalogueRows::Column& row) {
    // An absent or null default becomes an empty text that is not null. An autoincrement column
    // gets the same and is reported as not nullable, whatever its row says.
    const QVariant noDefault = QStringLiteral("");
    const bool hasDefault = row.defaultValue.isValid() && !row.defaultValue.isNull();
    Column column;
    column.name = row.name;
    column.type = row.type.type;
    column.definedSize = row.type.size;
    // An autoincrement column's default is its generator (nextval(...)), not a value.
    column.properties = {{QStringLiteral("Autoincrement"), row.autoIncrement},
                         {QStringLiteral("Default"),
                          hasDefault && !row.autoIncrement ? row.defaultValue : noDefault},
                         {QStringLiteral("Nullable"), row.nullable && !row.autoIncrement}};
    return column;
}

}  // namespace

QString rightTrimmed(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace()) --end;
    return text.left(end);
}

QString textOf(const QVariant& value) {
    if (value.typeId() == QMetaType::QByteArray) return QString::fromUtf8(value.toByteArray());
    return value.toString();
}

ServerCatalogue::ServerCatalogue(db::ConnectionPtr connection)
    : connection_(std::move(connection)) {}

const std::vector<Entry>& ServerCatalogue::entries() {
    if (!loaded_) load();
    return entries_;
}

void ServerCatalogue::load() {
    CatalogueRows rows = readRows(*connection_);
    // Must come before the loop below, which turns each object's place in this order into its
    // index.
    sortServerRowsByName(rows.objects, &CatalogueRows::Object::name);
    entries_.clear();
    columnRows_.assign(rows.objects.size(), {});
    viewTexts_.clear();
    byName_.clear();
    byFoldedName_.clear();
    for (const CatalogueRows::Object& object : rows.objects) {
        const int index = static_cast<int>(entries_.size());
        Entry entry;
        entry.name = object.name;
        entry.type = object.view ? QStringLiteral("VIEW") : QStringLiteral("TABLE");
        entry.dateCreated = object.created;
        entries_.push_back(std::move(entry));
        viewTexts_.push_back(object.viewText);
        byName_.insert(object.name, index);
        // The first of several names that differ only in case keeps the folded slot: with ZONE at
        // 4 and Zone at 5, looking up zone gives 4.
        if (!byFoldedName_.contains(object.name.toCaseFolded()))
            byFoldedName_.insert(object.name.toCaseFolded(), index);
    }
    addColumns(rows.columns);
    addKeys(std::move(rows.keyColumns));
    addIndexes(std::move(rows.indexColumns));
    // Set last, so that when readRows() throws, the next call loads again.
    loaded_ = true;
}

void ServerCatalogue::addColumns(const std::vector<CatalogueRows::Column>& columns) {
    for (const CatalogueRows::Column& row : columns) {
        // The table name must match the object's exactly, letter case included; otherwise the row
        // is skipped.
        const int index = byName_.value(row.table, -1);
        if (index < 0) continue;
        entries_[index].columns << catalogueColumn(row);
        columnRows_[index].push_back({row.name, row.ordinal});
    }
    // The two lists part here: columns id (1) and code (2) end up as code, id in the entry but as
    // id, code in the column rows.
    for (size_t i = 0; i < entries_.size(); ++i) {
        sortServerRowsByName(entries_[i].columns, &Column::name);
        std::stable_sort(columnRows_[i].begin(), columnRows_[i].end(),
                         [](const ColumnRow& a, const ColumnRow& b) {
                             return a.ordinalPosition < b.ordinalPosition;
                         });
    }
}

// Rows of one key are gathered in key order; the keys of a table are primary, foreign in
// declaration order, then unique.
void ServerCatalogue::addKeys(std::vector<CatalogueRows::KeyColumn> rows) {
    // The order of key types rests on the values of their constants, 1, 2 and 3. Every row of one
    // key needs the same sequence, since differing ones could separate its rows and split the key
    // in two.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const CatalogueRows::KeyColumn& a, const CatalogueRows::KeyColumn& b) {
                         return std::tie(a.table, a.type, a.sequence, a.key, a.position) <
                                std::tie(b.table, b.type, b.sequence, b.key, b.position);
                     });
    for (size_t i = 0; i < rows.size(); ++i) {
        const CatalogueRows::KeyColumn& row = rows[i];
        const int index = byName_.value(row.table, -1);
        if (index < 0) continue;
        const bool sameKey = i > 0 && rows[i - 1].table == row.table &&
                             rows[i - 1].key == row.key && rows[i - 1].type == row.type;
        QList<Key>& keys = entries_[index].keys;
        if (!sameKey)
            keys << Key{
                row.key, row.type, row.type == kForeignKey ? row.relatedTable : QString(), {}};
        // The list cannot be empty here: for a continued key, the row before names the same table,
        // so it passed the lookup and added the key.
        keys.back().columns << KeyColumn{row.column,
                                         row.type == kForeignKey ? row.relatedColumn : QString()};
    }
}

void ServerCatalogue::addIndexes(std::vector<CatalogueRows::IndexColumn> rows) {
    // Index names compare exactly, unlike entry and column names, so B comes before a. Sorting
    // also brings the rows of one index together, which the comparison with the previous row
    // relies on.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const CatalogueRows::IndexColumn& a, const CatalogueRows::IndexColumn& b) {
                         return std::tie(a.table, a.index, a.position) <
                                std::tie(b.table, b.index, b.position);
                     });
    for (size_t i = 0; i < rows.size(); ++i) {
        const CatalogueRows::IndexColumn& row = rows[i];
        const int index = byName_.value(row.table, -1);
        if (index < 0) continue;
        const bool sameIndex =
            i > 0 && rows[i - 1].table == row.table && rows[i - 1].index == row.index;
        QList<Index>& indexes = entries_[index].indexes;
        // The flags come from the first row of the index; those of its later rows are not read.
        if (!sameIndex) indexes << Index{row.index, {}, row.unique, row.primaryKey};
        indexes.back().columns << row.column;
    }
}

int ServerCatalogue::indexOf(const QString& name) const {
    const int exact = byName_.value(name, -1);
    return exact >= 0 ? exact : byFoldedName_.value(name.toCaseFolded(), -1);
}

std::vector<ColumnRow> ServerCatalogue::columnRows(const QString& table) {
    // Called for its loading; indexOf() finds nothing before that. An unknown table gives an empty
    // list, whereas viewText() throws for an unknown name and for a table.
    entries();
    const int index = indexOf(table);
    return index < 0 ? std::vector<ColumnRow>() : columnRows_[index];
}

QString ServerCatalogue::viewText(const QString& view) {
    entries();
    const int index = indexOf(view);
    if (index < 0 || entries_[index].type != QLatin1String("VIEW"))
        throw noSuchView(view, connection_->dataSource());
    return viewTexts_[index];
}

void ServerCatalogue::readAll(const QString& view) {
    try {
        // The name is quoted as given, without the fallback to another letter case that indexOf()
        // offers.
        auto cursor = connection_->query(firstRowSql(connection_->quoteIdentifier(view)));
        // The result is ignored, so a view without rows passes too; only an error counts.
        cursor->next();
    } catch (const db::Error& e) {
        // Number and source are kept, so callers can still tell errors apart. Both texts go into
        // one arg() call, which leaves a %2 inside a view name alone.
        throw db::Error(e.number(),
                        QStringLiteral("The view \"%1\" cannot be read: %2").arg(view, e.text()),
                        e.source());
    }
}

}  // namespace qz7::catalogue
