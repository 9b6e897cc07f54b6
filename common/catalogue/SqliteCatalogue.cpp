#include "SqliteCatalogue.h"

#include <algorithm>
#include <optional>

#include "NameOrder.h"
#include "NoSuchView.h"
#include "SqliteConstraintNames.h"
#include "SqliteSqlText.h"
#include "SqliteTypeMap.h"

namespace qz7::catalogue {

namespace {

// One row of pragma table_info: cid, name, type, notnull, dflt_value, pk.
struct ColumnInfo {
    QString name;
    QString declaredType;
    bool notNull = false;
    QVariant declaredDefault;
    int keyPosition = 0;  // position in the primary key from 1; 0 when not a key column
};

// One index of pragma index_list with the columns of pragma index_info.
struct RawIndex {
    QString name;
    bool unique = false;
    QString origin;  // "c" CREATE INDEX, "u" UNIQUE constraint, "pk" PRIMARY KEY
    QStringList columns;
};

struct RawForeignKey {
    int id = 0;
    QString table;
    QList<KeyColumn> columns;
};

QString pragma(db::Connection& connection, const char* name, const QString& argument) {
    return QStringLiteral("PRAGMA main.%1(%2)")
        .arg(QLatin1String(name), connection.quoteIdentifier(argument));
}

std::vector<ColumnInfo> readColumns(db::Connection& connection, const QString& table) {
    std::vector<ColumnInfo> columns;
    for (const db::Row& r : connection.rows(pragma(connection, "table_info", table)))
        columns.push_back(
            {r[1].toString(), r[2].toString(), r[3].toInt() != 0, r[4], r[5].toInt()});
    return columns;
}

std::vector<RawIndex> readIndexes(db::Connection& connection, const QString& table) {
    std::vector<RawIndex> indexes;
    for (const db::Row& r : connection.rows(pragma(connection, "index_list", table))) {
        RawIndex index{r[1].toString(), r[2].toInt() != 0, r[3].toString(), {}};
        // Rows come in seqno order; a column of an expression has no name and is left out.
        for (const db::Row& c : connection.rows(pragma(connection, "index_info", index.name)))
            if (!c[2].isNull()) index.columns << c[2].toString();
        indexes.push_back(std::move(index));
    }
    return indexes;
}

// The pragma numbers foreign keys from the last declared one; they are returned in declaration
// order, each with its columns in seq order.
std::vector<RawForeignKey> readForeignKeys(db::Connection& connection, const QString& table) {
    std::vector<db::Row> rows = connection.rows(pragma(connection, "foreign_key_list", table));
    std::stable_sort(rows.begin(), rows.end(), [](const db::Row& a, const db::Row& b) {
        if (a[0].toInt() != b[0].toInt()) return a[0].toInt() > b[0].toInt();
        return a[1].toInt() < b[1].toInt();
    });
    std::vector<RawForeignKey> keys;
    for (const db::Row& r : rows) {
        if (keys.empty() || keys.back().id != r[0].toInt())
            keys.push_back({r[0].toInt(), r[2].toString(), {}});
        keys.back().columns << KeyColumn{r[3].toString(),
                                         r[4].isNull() ? QString() : r[4].toString()};
    }
    return keys;
}

bool sameColumns(const QStringList& a, const QStringList& b) {
    if (a.size() != b.size()) return false;
    for (int i = 0; i < a.size(); ++i)
        if (a[i].compare(b[i], Qt::CaseInsensitive) != 0) return false;
    return true;
}

// An INTEGER PRIMARY KEY that aliases the rowid has no index of its own; every other primary key
// (composite, another type, WITHOUT ROWID) is backed by one.
QString rowidAlias(const std::vector<ColumnInfo>& columns, const std::vector<RawIndex>& indexes) {
    const auto keyColumns = std::count_if(columns.begin(), columns.end(),
                                          [](const ColumnInfo& c) { return c.keyPosition > 0; });
    const bool backed = std::any_of(indexes.begin(), indexes.end(), [](const RawIndex& i) {
        return i.origin == QLatin1String("pk");
    });
    if (keyColumns != 1 || backed) return QString();
    return std::find_if(columns.begin(), columns.end(),
                        [](const ColumnInfo& c) { return c.keyPosition > 0; })
        ->name;
}

Column catalogueColumn(const ColumnInfo& info, bool autoIncrement) {
    const SqliteColumnType type = sqliteColumnType(info.declaredType);
    Column column;
    column.name = info.name;
    column.type = type.adoType;
    column.definedSize = type.definedSize;
    column.properties = {{QStringLiteral("Autoincrement"), autoIncrement},
                         {QStringLiteral("Default"), sqliteDefaultValue(info.declaredDefault)},
                         {QStringLiteral("Nullable"), !info.notNull && !autoIncrement}};
    return column;
}

// The collection is ordered by name, as ADOX reports Jet's columns.
QList<Column> columnCollection(const std::vector<ColumnInfo>& infos,
                               const QString& autoIncrementColumn) {
    QList<Column> columns;
    for (const ColumnInfo& info : infos)
        columns << catalogueColumn(info, info.name == autoIncrementColumn);
    sortByName(columns, &Column::name);
    return columns;
}

QStringList declaredNames(const std::vector<ColumnInfo>& infos) {
    QStringList names;
    for (const ColumnInfo& info : infos) names << info.name;
    return names;
}

std::optional<Key> primaryKey(const QString& table, std::vector<ColumnInfo> infos,
                              const QString& declaredName) {
    infos.erase(std::remove_if(infos.begin(), infos.end(),
                               [](const ColumnInfo& c) { return c.keyPosition == 0; }),
                infos.end());
    if (infos.empty()) return std::nullopt;
    std::sort(infos.begin(), infos.end(), [](const ColumnInfo& a, const ColumnInfo& b) {
        return a.keyPosition < b.keyPosition;
    });
    Key key{declaredName.isEmpty() ? QStringLiteral("PK_") + table : declaredName,
            kPrimaryKey,
            QString(),
            {}};
    for (const ColumnInfo& info : infos) key.columns << KeyColumn{info.name, QString()};
    return key;
}

// Unnamed foreign keys are called FK_<table>_<related>, then _2, _3 for repeats in the table.
QList<Key> foreignKeys(const QString& table, const std::vector<RawForeignKey>& raw,
                       QStringList declaredNames) {
    if (declaredNames.size() != static_cast<int>(raw.size())) declaredNames = QStringList();
    QHash<QString, int> repeats;
    QList<Key> keys;
    for (size_t i = 0; i < raw.size(); ++i) {
        QString name = declaredNames.value(static_cast<int>(i));
        if (name.isEmpty()) {
            // Joined, not put through arg(): a name holding "%1" would take the next argument.
            const QString base = QStringLiteral("FK_") + table + u'_' + raw[i].table;
            const int seen = ++repeats[base.toCaseFolded()];
            name = seen == 1 ? base : base + u'_' + QString::number(seen);
        }
        keys << Key{name, kForeignKey, raw[i].table, raw[i].columns};
    }
    return keys;
}

int autoIndexNumber(const QString& name) {
    return name.section(u'_', -1).toInt();
}

struct UniqueKey {
    Key key;
    QString indexName;  // the auto-index that backs it
};

// Unique keys in declaration order (SQLite numbers its auto-indexes in that order), each named by
// the CONSTRAINT clause that covers the same columns, else by its auto-index.
std::vector<UniqueKey> uniqueKeys(std::vector<RawIndex> indexes, QList<UniqueConstraint> declared) {
    indexes.erase(std::remove_if(indexes.begin(), indexes.end(),
                                 [](const RawIndex& i) { return i.origin != QLatin1String("u"); }),
                  indexes.end());
    std::stable_sort(indexes.begin(), indexes.end(), [](const RawIndex& a, const RawIndex& b) {
        return autoIndexNumber(a.name) < autoIndexNumber(b.name);
    });
    std::vector<UniqueKey> keys;
    for (const RawIndex& index : indexes) {
        Key key{index.name, kUniqueKey, QString(), {}};
        for (const QString& c : index.columns) key.columns << KeyColumn{c, QString()};
        for (UniqueConstraint& constraint : declared) {
            if (!sameColumns(constraint.columns, index.columns)) continue;
            if (!constraint.name.isEmpty()) key.name = constraint.name;
            constraint.columns.clear();  // taken: one constraint names one index
            break;
        }
        keys.push_back({key, index.name});
    }
    return keys;
}

// Every index in index_list order; the auto-indexes that back a key carry the key's name, and a
// rowid alias primary key gets the index SQLite does not need but Jet reports.
QList<Index> catalogueIndexes(const std::vector<RawIndex>& raw, const std::optional<Key>& primary,
                              const std::vector<UniqueKey>& uniques, const QString& aliasColumn) {
    QHash<QString, QString> keyNames;
    for (const UniqueKey& unique : uniques) keyNames.insert(unique.indexName, unique.key.name);
    QList<Index> indexes;
    if (!aliasColumn.isEmpty() && primary)
        indexes << Index{primary->name, {aliasColumn}, true, true};
    for (const RawIndex& index : raw) {
        const bool isPrimary = index.origin == QLatin1String("pk");
        const QString name =
            isPrimary && primary ? primary->name : keyNames.value(index.name, index.name);
        indexes << Index{name, index.columns, index.unique, isPrimary};
    }
    return indexes;
}

db::Error unreadable(const QString& kind, const QString& name, const db::Error& cause) {
    return db::Error(
        cause.number(),
        QStringLiteral("The %1 \"%2\" cannot be read: %3").arg(kind, name, cause.text()),
        cause.source());
}

}  // namespace

SqliteCatalogue::SqliteCatalogue(db::ConnectionPtr connection)
    : connection_(std::move(connection)) {}

const std::vector<Entry>& SqliteCatalogue::entries() {
    if (!loaded_) load();
    return entries_;
}

std::vector<db::Row> SqliteCatalogue::listedObjects() {
    return connection_->rows(
        QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE type IN ('table', 'view')"
                       " AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
}

void SqliteCatalogue::load() {
    // One read transaction for the whole load: outside one, every pragma takes and drops the
    // file's lock and looks for a journal, several system calls a query. Nothing is written, so
    // it ends by rolling back.
    std::optional<db::Transaction> reading;
    if (!connection_->inTransaction()) reading.emplace(*connection_);
    const std::vector<db::Row> objects = listedObjects();
    entries_.clear();
    sources_.clear();
    byFoldedName_.clear();
    entries_.reserve(objects.size());
    sources_.reserve(objects.size());
    for (const db::Row& object : objects) {
        const QString name = object[1].toString();
        Source source{object[2].toString(), {}};
        entries_.push_back(object[0].toString() == QLatin1String("view") ? readView(name, source)
                                                                         : readTable(name, source));
        sources_.push_back(std::move(source));
        byFoldedName_.insert(name.toCaseFolded(), static_cast<int>(entries_.size()) - 1);
    }
    resolveForeignKeyColumns();
    loaded_ = true;
}

std::vector<EntrySummary> SqliteCatalogue::summaries() {
    if (loaded_) return SchemaCatalogue::summaries();
    std::vector<EntrySummary> result;
    for (const db::Row& object : listedObjects()) {
        const QString name = object[1].toString();
        const bool view = object[0].toString() == QLatin1String("view");
        EntrySummary summary{name, view ? QStringLiteral("VIEW") : QStringLiteral("TABLE"), 0};
        try {
            summary.columnCount = static_cast<qsizetype>(
                connection_->rows(pragma(*connection_, "table_info", name)).size());
        } catch (const db::Error& e) {
            // As the entries: a view that no longer compiles has no columns.
            if (!view) throw unreadable(QStringLiteral("table"), name, e);
        }
        result.push_back(std::move(summary));
    }
    return result;
}

Entry SqliteCatalogue::readTable(const QString& name, Source& source) {
    std::vector<ColumnInfo> columns;
    std::vector<RawIndex> indexes;
    std::vector<RawForeignKey> foreign;
    try {
        columns = readColumns(*connection_, name);
        indexes = readIndexes(*connection_, name);
        foreign = readForeignKeys(*connection_, name);
    } catch (const db::Error& e) {
        throw unreadable(QStringLiteral("table"), name, e);
    }
    const ConstraintNames names = sqliteConstraintNames(source.sql);
    const QString alias = rowidAlias(columns, indexes);
    const std::optional<Key> primary = primaryKey(name, columns, names.primaryKey);
    const std::vector<UniqueKey> uniques = uniqueKeys(indexes, names.uniques);

    Entry entry;
    entry.name = name;
    entry.type = QStringLiteral("TABLE");
    entry.columns = columnCollection(columns, alias);
    if (primary) entry.keys << *primary;
    entry.keys << foreignKeys(name, foreign, names.foreignKeys);
    for (const UniqueKey& unique : uniques) entry.keys << unique.key;
    entry.indexes = catalogueIndexes(indexes, primary, uniques, alias);
    source.declaredNames = declaredNames(columns);
    return entry;
}

Entry SqliteCatalogue::readView(const QString& name, Source& source) {
    std::vector<ColumnInfo> columns;
    try {
        columns = readColumns(*connection_, name);
    } catch (const db::Error&) {
        // A view whose query no longer compiles (a dropped table) is still listed, without
        // columns; readAll reports why it cannot be read.
    }
    Entry entry;
    entry.name = name;
    entry.type = QStringLiteral("VIEW");
    entry.columns = columnCollection(columns, QString());
    source.declaredNames = declaredNames(columns);
    return entry;
}

// A foreign key declared without referenced columns refers to the related table's primary key.
void SqliteCatalogue::resolveForeignKeyColumns() {
    for (Entry& entry : entries_) {
        for (Key& key : entry.keys) {
            if (key.type != kForeignKey) continue;
            const int related = indexOf(key.relatedTable);
            const Key* relatedKey = related < 0 ? nullptr : entries_[related].primaryKey();
            for (int i = 0; i < key.columns.size(); ++i)
                if (key.columns[i].relatedColumn.isEmpty() && relatedKey &&
                    i < relatedKey->columns.size())
                    key.columns[i].relatedColumn = relatedKey->columns[i].name;
        }
    }
}

int SqliteCatalogue::indexOf(const QString& name) const {
    return byFoldedName_.value(name.toCaseFolded(), -1);
}

std::vector<ColumnRow> SqliteCatalogue::columnRows(const QString& table) {
    entries();
    const int index = indexOf(table);
    std::vector<ColumnRow> rows;
    if (index < 0) return rows;
    const QStringList& names = sources_[index].declaredNames;
    for (int i = 0; i < names.size(); ++i) rows.push_back({names[i], i + 1});
    return rows;
}

QString SqliteCatalogue::viewText(const QString& view) {
    entries();
    const int index = indexOf(view);
    if (index < 0 || entries_[index].type != QLatin1String("VIEW"))
        throw noSuchView(view, connection_->dataSource());
    return viewQueryText(sources_[index].sql);
}

void SqliteCatalogue::readAll(const QString& view) {
    try {
        auto cursor = connection_->query(
            QStringLiteral("SELECT * FROM %1").arg(connection_->quoteIdentifier(view)));
        cursor->next();
    } catch (const db::Error& e) {
        throw unreadable(QStringLiteral("view"), view, e);
    }
}

}  // namespace qz7::catalogue
