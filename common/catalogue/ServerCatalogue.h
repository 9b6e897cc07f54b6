#pragma once

#include <QHash>

#include "SchemaCatalogue.h"

namespace qz7::catalogue {

struct AdoType {
    int type;     // ADO data-type code
    qint64 size;  // characters for text types, bytes of the value for the others
};

// What a server reader fetches in a few set-based queries over the whole schema: one row per
// table or view, per column, per key column and per index column, in any order. Readers select
// long texts (view definitions, default expressions) last: over ODBC some drivers hand a long
// column out only after the columns before it.
struct CatalogueRows {
    struct Object {
        QString name;
        bool view = false;
        QDateTime created;  // invalid when the server keeps no creation date
        QString viewText;
    };
    struct Column {
        QString table;
        QString name;
        int ordinal = 0;  // declared position, from 1
        AdoType type{ado::kVarWChar, 255};
        bool nullable = true;
        QVariant defaultValue;  // as a value (DefaultExpression.h); empty text when none
        bool autoIncrement = false;
    };
    struct KeyColumn {
        QString table;
        QString key;
        int type = kPrimaryKey;
        qint64 sequence = 0;  // declaration order of foreign keys (an object id); ties go by name
        QString relatedTable;
        QString column;
        QString relatedColumn;
        int position = 0;  // in the key
    };
    struct IndexColumn {
        QString table;
        QString index;
        bool unique = false;
        bool primaryKey = false;
        QString column;
        int position = 0;  // in the index
    };
    std::vector<Object> objects;
    std::vector<Column> columns;
    std::vector<KeyColumn> keyColumns;
    std::vector<IndexColumn> indexColumns;
};

// The part every database-server reader shares: the rows of CatalogueRows become entries ordered
// by name (without regard to case, then exactly), each column collection ordered by name as ADOX
// reports it, keys primary first, then foreign in declaration order, then unique, indexes by name.
// Rows of objects the reader did not list (system tables) are dropped. Tables and views are
// looked up by exact name, else without regard to case.
class ServerCatalogue : public SchemaCatalogue {
public:
    const std::vector<Entry>& entries() override;
    std::vector<ColumnRow> columnRows(const QString& table) override;
    QString viewText(const QString& view) override;
    void readAll(const QString& view) override;
    db::Connection& connection() override { return *connection_; }

protected:
    explicit ServerCatalogue(db::ConnectionPtr connection);

    virtual CatalogueRows readRows(db::Connection& connection) = 0;
    // A select of at most one row of every column of the view, named as already quoted.
    virtual QString firstRowSql(const QString& quotedView) const = 0;

private:
    void load();
    void addColumns(const std::vector<CatalogueRows::Column>& columns);
    void addKeys(std::vector<CatalogueRows::KeyColumn> rows);
    void addIndexes(std::vector<CatalogueRows::IndexColumn> rows);
    int indexOf(const QString& name) const;

    db::ConnectionPtr connection_;
    bool loaded_ = false;
    std::vector<Entry> entries_;
    std::vector<std::vector<ColumnRow>> columnRows_;  // parallel to entries_
    std::vector<QString> viewTexts_;                  // parallel to entries_
    QHash<QString, int> byName_;
    QHash<QString, int> byFoldedName_;
};

// Firebird pads its system names with blanks.
QString rightTrimmed(const QString& text);
// Text of a value that a driver may hand over as bytes (text blobs).
QString textOf(const QVariant& value);

}  // namespace qz7::catalogue
