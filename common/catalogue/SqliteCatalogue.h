#pragma once

#include <QHash>

#include "SchemaCatalogue.h"
#include "SqliteSchemaText.h"

namespace qz7::catalogue {

class SqlitePropertyLists;

// The catalogue of a SQLite file or an encrypted store, read through SQLite's pragmas or, for a
// plain file's tables, from their statements. Tables and views come in sqlite_master order;
// everything is read on first use and kept.
class SqliteCatalogue : public SchemaCatalogue {
public:
    explicit SqliteCatalogue(db::ConnectionPtr connection);

    const std::vector<Entry>& entries() override;
    // Before the entries are read: one pragma per table or view instead of a handful.
    std::vector<EntrySummary> summaries() override;
    std::vector<ColumnRow> columnRows(const QString& table) override;
    QString viewText(const QString& view) override;
    void readAll(const QString& view) override;
    db::Connection& connection() override { return database(); }
    void releaseConnection() override;

private:
    struct Source {
        QString sql;                // the CREATE statement
        QStringList declaredNames;  // column names in declared order
    };

    void load();
    // The tables and views of sqlite_master that the catalogue lists: type, name, sql.
    static const QString& listedObjectsQuery();
    // The indexes of every table, by case-folded table name, in sqlite_master order.
    QHash<QString, std::vector<SqliteIndexText>> indexTexts();
    // From the statements where indexes are given and the reader follows them, else through
    // the pragmas.
    SqliteTableInfo tableInfo(const QString& name, const QString& sql,
                              const std::vector<SqliteIndexText>* indexes);
    Entry readTable(const QString& name, Source& source,
                    const std::vector<SqliteIndexText>* indexTexts);
    Entry readView(const QString& name, Source& source);
    void resolveForeignKeyColumns();
    int indexOf(const QString& name) const;
    // The connection, opened again on the plain file after releaseConnection().
    db::Connection& database();

    db::ConnectionPtr connection_;
    QString dataSource_;
    bool loaded_ = false;
    std::vector<Entry> entries_;
    std::vector<Source> sources_;       // parallel to entries_
    SqlitePropertyLists* shared_ = nullptr;  // the column properties of the load under way
    QHash<QString, int> byFoldedName_;  // SQLite names are unique without regard to case
};

}  // namespace qz7::catalogue
