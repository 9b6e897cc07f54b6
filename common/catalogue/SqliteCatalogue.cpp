#include "SqliteCatalogue.h"

#include <algorithm>
#include <optional>

#include "NameOrder.h"
#include "db/Open.h"
#include "NoSuchView.h"
#include "SqliteConstraintNames.h"
#include "SqliteSchemaText.h"
#include "SqliteSqlText.h"
#include "SqliteTypeMap.h"

namespace qz7::catalogue {

// Most columns share one of a few property lists (no default, or the same one; nullable or
// not): those are kept once and shared, instead of once a column.
class SqlitePropertyLists {
public:
    QList<Property> of(bool autoIncrement, const QVariant& defaultValue, bool nullable) {
        auto& lists = lists_[int(autoIncrement) * 2 + int(nullable)];
        const std::pair<int, QString> key(defaultValue.typeId(), defaultValue.toString());
        auto known = lists.constFind(key);
        if (known != lists.cend()) return *known;
        const QList<Property> list = {{QStringLiteral("Autoincrement"), autoIncrement},
                                      {QStringLiteral("Default"), defaultValue},
                                      {QStringLiteral("Nullable"), nullable}};
        // A default that is all but unique to its column is not worth keeping.
        if (lists.size() < kKept) lists.insert(key, list);
        return list;
    }

private:
    static constexpr qsizetype kKept = 1024;
    QHash<std::pair<int, QString>, QList<Property>> lists_[4];  // by Autoincrement and Nullable
};

namespace {

bool sameColumns(const QStringList& a, const QStringList& b) {
    if (a.size() != b.size()) return false;
    for (int i = 0; i < a.size(); ++i)
        if (a[i].compare(b[i], Qt::CaseInsensitive) != 0) return false;
    return true;
}

// An INTEGER PRIMARY KEY that aliases the rowid has no index of its own; every other primary key
// (composite, another type, WITHOUT ROWID) is backed by one.
QString rowidAlias(const std::vector<SqliteColumnInfo>& columns, const std::vector<SqliteIndexInfo>& indexes) {
    const auto keyColumns = std::count_if(columns.begin(), columns.end(),
                                          [](const SqliteColumnInfo& c) { return c.keyPosition > 0; });
    const bool backed = std::any_of(indexes.begin(), indexes.end(), [](const SqliteIndexInfo& i) {
        return i.origin == QLatin1String("pk");
    });
    if (keyColumns != 1 || backed) return QString();
    return std::find_if(columns.begin(), columns.end(),
                        [](const SqliteColumnInfo& c) { return c.keyPosition > 0; })
        ->name;
}

Column catalogueColumn(const SqliteColumnInfo& info, bool autoIncrement,
                       SqlitePropertyLists& shared) {
    const SqliteColumnType type = sqliteColumnType(info.declaredType);
    Column column;
    column.name = info.name;
    column.type = type.adoType;
    column.definedSize = type.definedSize;
    column.properties = shared.of(autoIncrement, sqliteDefaultValue(info.declaredDefault),
                                  !info.notNull && !autoIncrement);
    return column;
}

// The collection is ordered by name, as ADOX reports Jet's columns.
QList<Column> columnCollection(const std::vector<SqliteColumnInfo>& infos,
                               const QString& autoIncrementColumn, SqlitePropertyLists& shared) {
    QList<Column> columns;
    columns.reserve(static_cast<qsizetype>(infos.size()));
    for (const SqliteColumnInfo& info : infos)
        columns << catalogueColumn(info, info.name == autoIncrementColumn, shared);
    sortByName(columns, &Column::name);
    return columns;
}

QStringList declaredNames(const std::vector<SqliteColumnInfo>& infos) {
    QStringList names;
    names.reserve(static_cast<qsizetype>(infos.size()));
    for (const SqliteColumnInfo& info : infos) names << info.name;
    return names;
}

std::optional<Key> primaryKey(const QString& table, std::vector<SqliteColumnInfo> infos,
                              const QString& declaredName) {
    infos.erase(std::remove_if(infos.begin(), infos.end(),
                               [](const SqliteColumnInfo& c) { return c.keyPosition == 0; }),
                infos.end());
    if (infos.empty()) return std::nullopt;
    std::sort(infos.begin(), infos.end(), [](const SqliteColumnInfo& a, const SqliteColumnInfo& b) {
        return a.keyPosition < b.keyPosition;
    });
    Key key{declaredName.isEmpty() ? QStringLiteral("PK_") + table : declaredName,
            kPrimaryKey,
            QString(),
            {}};
    key.columns.reserve(static_cast<qsizetype>(infos.size()));
    for (const SqliteColumnInfo& info : infos) key.columns << KeyColumn{info.name, QString()};
    return key;
}

// Unnamed foreign keys are called FK_<table>_<related>, then _2, _3 for repeats in the table.
QList<Key> foreignKeys(const QString& table, const std::vector<SqliteForeignKeyInfo>& raw,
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
        Key key{name, kForeignKey, raw[i].table, {}};
        key.columns.reserve(raw[i].from.size());
        for (int c = 0; c < raw[i].from.size(); ++c)
            key.columns << KeyColumn{raw[i].from[c], raw[i].to[c]};
        keys << key;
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
std::vector<UniqueKey> uniqueKeys(std::vector<SqliteIndexInfo> indexes, QList<UniqueConstraint> declared) {
    indexes.erase(std::remove_if(indexes.begin(), indexes.end(),
                                 [](const SqliteIndexInfo& i) { return i.origin != QLatin1String("u"); }),
                  indexes.end());
    std::stable_sort(indexes.begin(), indexes.end(), [](const SqliteIndexInfo& a, const SqliteIndexInfo& b) {
        return autoIndexNumber(a.name) < autoIndexNumber(b.name);
    });
    std::vector<UniqueKey> keys;
    for (const SqliteIndexInfo& index : indexes) {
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
QList<Index> catalogueIndexes(const std::vector<SqliteIndexInfo>& raw, const std::optional<Key>& primary,
                              const std::vector<UniqueKey>& uniques, const QString& aliasColumn) {
    QHash<QString, QString> keyNames;
    for (const UniqueKey& unique : uniques) keyNames.insert(unique.indexName, unique.key.name);
    QList<Index> indexes;
    indexes.reserve(static_cast<qsizetype>(raw.size()) + 1);
    if (!aliasColumn.isEmpty() && primary)
        indexes << Index{primary->name, {aliasColumn}, true, true};
    for (const SqliteIndexInfo& index : raw) {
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
    : connection_(std::move(connection)), dataSource_(connection_->dataSource()) {}

db::Connection& SqliteCatalogue::database() {
    if (!connection_)
        connection_ = db::open(QStringLiteral("Provider=SQLite;Data Source=") + dataSource_);
    return *connection_;
}

void SqliteCatalogue::releaseConnection() {
    // Only a plain file's connection that nobody else holds: reopening it costs nothing, while
    // open it keeps SQLite's schema of every table in memory.
    if (!loaded_ || !connection_ || connection_->backend() != db::Backend::Sqlite ||
        connection_.use_count() > 1 || connection_->inTransaction())
        return;
    connection_.reset();
}

const std::vector<Entry>& SqliteCatalogue::entries() {
    if (!loaded_) load();
    return entries_;
}

const QString& SqliteCatalogue::listedObjectsQuery() {
    static const QString query = QStringLiteral(
        "SELECT type, name, sql FROM sqlite_master WHERE type IN ('table', 'view')"
        " AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid");
    return query;
}

QHash<QString, std::vector<SqliteIndexText>> SqliteCatalogue::indexTexts() {
    QHash<QString, std::vector<SqliteIndexText>> byTable;
    for (const db::Row& r : database().rows(QStringLiteral(
             "SELECT tbl_name, name, sql FROM sqlite_master WHERE type = 'index' ORDER BY rowid")))
        byTable[r[0].toString().toCaseFolded()].push_back(
            {r[1].toString(), r[2].isNull() ? QString() : r[2].toString()});
    return byTable;
}

void SqliteCatalogue::load() {
    // One read transaction for the whole load: outside one, every pragma takes and drops the
    // file's lock and looks for a journal, several system calls a query. Nothing is written, so
    // it ends by rolling back.
    std::optional<db::Transaction> reading;
    if (!database().inTransaction()) reading.emplace(database());
    // The system SQLite's tables are read from their statements; a store's SQLCipher is an older
    // SQLite whose pragmas report some types otherwise, so it is asked.
    const bool fromText = database().backend() == db::Backend::Sqlite;
    const QHash<QString, std::vector<SqliteIndexText>> indexes =
        fromText ? indexTexts() : QHash<QString, std::vector<SqliteIndexText>>();
    entries_.clear();
    sources_.clear();
    byFoldedName_.clear();
    const std::vector<SqliteIndexText> none;
    SqlitePropertyLists shared;
    shared_ = &shared;
    // Row by row: the statements of a large schema are not all held at once.
    const auto objects = database().query(listedObjectsQuery());
    while (objects->next()) {
        const QString name = objects->value(1).toString();
        Source source{objects->value(2).toString(), {}};
        if (objects->value(0).toString() == QLatin1String("view")) {
            entries_.push_back(readView(name, source));
        } else {
            const auto tableIndexes = indexes.constFind(name.toCaseFolded());
            entries_.push_back(readTable(
                name, source,
                !fromText ? nullptr : tableIndexes == indexes.cend() ? &none : &*tableIndexes));
            source.sql.clear();  // only a view's statement is asked for again
        }
        sources_.push_back(std::move(source));
        byFoldedName_.insert(name.toCaseFolded(), static_cast<int>(entries_.size()) - 1);
    }
    shared_ = nullptr;
    resolveForeignKeyColumns();
    loaded_ = true;
}

std::vector<EntrySummary> SqliteCatalogue::summaries() {
    if (loaded_) return SchemaCatalogue::summaries();
    std::vector<EntrySummary> result;
    for (const db::Row& object : database().rows(listedObjectsQuery())) {
        const QString name = object[1].toString();
        const bool view = object[0].toString() == QLatin1String("view");
        EntrySummary summary{name, view ? QStringLiteral("VIEW") : QStringLiteral("TABLE"), 0};
        try {
            summary.columnCount =
                static_cast<qsizetype>(sqliteColumnInfo(database(), name).size());
        } catch (const db::Error& e) {
            // As the entries: a view that no longer compiles has no columns.
            if (!view) throw unreadable(QStringLiteral("table"), name, e);
        }
        result.push_back(std::move(summary));
    }
    return result;
}

SqliteTableInfo SqliteCatalogue::tableInfo(const QString& name, const QString& sql,
                                           const std::vector<SqliteIndexText>* indexes) {
    static const bool checked = qEnvironmentVariableIsSet("QZ7_SQLITE_TEXT_CHECK");
    std::optional<SqliteTableInfo> fromText;
    if (indexes) fromText = sqliteTableInfoFromText(sql, *indexes);
    if (fromText && !checked) return *fromText;
    SqliteTableInfo asked;
    try {
        asked = sqliteTableInfo(database(), name);
    } catch (const db::Error& e) {
        throw unreadable(QStringLiteral("table"), name, e);
    }
    // QZ7_SQLITE_TEXT_CHECK: the tests prove on every table they read that both ways agree.
    if (fromText && !(*fromText == asked))
        throw db::Error(db::errc::kNotSupported,
                        QStringLiteral("The statement of table \"%1\" reads otherwise than "
                                       "SQLite reports it.").arg(name),
                        dataSource_);
    return asked;
}

Entry SqliteCatalogue::readTable(const QString& name, Source& source,
                                 const std::vector<SqliteIndexText>* indexTexts) {
    const SqliteTableInfo info = tableInfo(name, source.sql, indexTexts);
    const std::vector<SqliteColumnInfo>& columns = info.columns;
    const std::vector<SqliteIndexInfo>& indexes = info.indexes;
    const std::vector<SqliteForeignKeyInfo>& foreign = info.foreignKeys;
    const ConstraintNames names = sqliteConstraintNames(source.sql);
    const QString alias = rowidAlias(columns, indexes);
    const std::optional<Key> primary = primaryKey(name, columns, names.primaryKey);
    const std::vector<UniqueKey> uniques = uniqueKeys(indexes, names.uniques);

    Entry entry;
    entry.name = name;
    entry.type = QStringLiteral("TABLE");
    entry.columns = columnCollection(columns, alias, *shared_);
    // Sized once: a catalogue of many thousand tables keeps no room to grow.
    entry.keys.reserve(int(primary.has_value()) + static_cast<qsizetype>(foreign.size() + uniques.size()));
    if (primary) entry.keys << *primary;
    entry.keys << foreignKeys(name, foreign, names.foreignKeys);
    for (const UniqueKey& unique : uniques) entry.keys << unique.key;
    entry.indexes = catalogueIndexes(indexes, primary, uniques, alias);
    source.declaredNames = declaredNames(columns);
    return entry;
}

Entry SqliteCatalogue::readView(const QString& name, Source& source) {
    std::vector<SqliteColumnInfo> columns;
    try {
        columns = sqliteColumnInfo(database(), name);
    } catch (const db::Error&) {
        // A view whose query no longer compiles (a dropped table) is still listed, without
        // columns; readAll reports why it cannot be read.
    }
    Entry entry;
    entry.name = name;
    entry.type = QStringLiteral("VIEW");
    entry.columns = columnCollection(columns, QString(), *shared_);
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
        throw noSuchView(view, dataSource_);
    return viewQueryText(sources_[index].sql);
}

void SqliteCatalogue::readAll(const QString& view) {
    try {
        auto cursor = database().query(
            QStringLiteral("SELECT * FROM %1").arg(database().quoteIdentifier(view)));
        cursor->next();
    } catch (const db::Error& e) {
        throw unreadable(QStringLiteral("view"), view, e);
    }
}

}  // namespace qz7::catalogue
