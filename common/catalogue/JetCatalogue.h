#pragma once

#include <QHash>

#include "SchemaCatalogue.h"

namespace qz7::db {
class JetFile;
}

namespace qz7::catalogue {

struct JetSavedView;

// The catalogue of an Access/Jet file, read through libmdb the way ADOX reports it: user tables
// (no MSys tables) by name, then the saved select and union queries without parameters as views
// by name. Columns carry ADO types (JetTypeMap), the "Autoincrement", "Default" and "Nullable"
// (not Required) properties, and come by name in the collection; the column rows give the
// declared order. Keys: the primary key (the index of type 1, named as that index), then one
// foreign key per relationship of MSysRelationships (composite ones stay one key). Jet keeps no
// unique constraints apart from unique indexes, so no key of type 3 is reported. Indexes: every
// index with columns, the primary key's included. A view's text is rebuilt from MSysQueries
// (JetQueryText); its creation date and the tables' come from MSysObjects.
class JetCatalogue : public SchemaCatalogue {
public:
    // connection must reach an Access/Jet file (db::Connection::jetFile); throws db::Error otherwise.
    explicit JetCatalogue(db::ConnectionPtr connection);

    const std::vector<Entry>& entries() override;
    std::vector<ColumnRow> columnRows(const QString& table) override;
    QString viewText(const QString& view) override;
    // libmdb runs no queries, so a view proves readable by having had its text rebuilt and
    // every table it reads present; a table reads its first row.
    void readAll(const QString& view) override;
    db::Connection& connection() override { return *connection_; }

private:
    struct Source {
        QList<Column> declared;  // columns in declared order
        QString viewText;
        QStringList reads;  // a view's tables and queries
    };

    void load();
    void addViews(const std::vector<JetSavedView>& views);
    void add(Entry entry, Source source);
    int indexOf(const QString& name) const;

    db::ConnectionPtr connection_;
    const db::JetFile* file_ = nullptr;
    bool loaded_ = false;
    std::vector<Entry> entries_;
    std::vector<Source> sources_;       // parallel to entries_
    QHash<QString, int> byFoldedName_;  // Jet names are unique without regard to case
};

}  // namespace qz7::catalogue
