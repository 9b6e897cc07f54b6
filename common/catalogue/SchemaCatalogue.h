#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

#include "db/Connection.h"

namespace qz7::catalogue {

// ADO data-type codes used by the catalogue readers and the script generators.
namespace ado {
constexpr int kSmallInt = 2;
constexpr int kInteger = 3;
constexpr int kSingle = 4;
constexpr int kDouble = 5;
constexpr int kCurrency = 6;
constexpr int kDate = 7;
constexpr int kBoolean = 11;
constexpr int kDecimal = 14;
constexpr int kTinyInt = 16;
constexpr int kUnsignedTinyInt = 17;
constexpr int kBigInt = 20;
constexpr int kGuid = 72;
constexpr int kBinary = 128;
constexpr int kChar = 129;
constexpr int kWChar = 130;
constexpr int kNumeric = 131;
constexpr int kDBDate = 133;
constexpr int kDBTime = 134;
constexpr int kDBTimeStamp = 135;
constexpr int kVarChar = 200;
constexpr int kLongVarChar = 201;
constexpr int kVarWChar = 202;
constexpr int kLongVarWChar = 203;
constexpr int kVarBinary = 204;
constexpr int kLongVarBinary = 205;
}  // namespace ado

// Sizes ADO reports for long columns: characters of a long text, bytes of a long binary value.
constexpr qint64 kLongTextSize = 536870910;
constexpr qint64 kLongBinarySize = 1073741823;

// Key types as the catalogue reports them.
constexpr int kPrimaryKey = 1;
constexpr int kForeignKey = 2;
constexpr int kUniqueKey = 3;

struct Property {
    QString name;
    QVariant value;
};

struct Column {
    QString name;
    int type = ado::kVarWChar;  // ADO data-type code
    qint64 definedSize = 0;     // declared length in characters for text types
    // Provider properties, visited by position. Readers always report "Nullable" (bool) and
    // "Default" (the default as a value; an empty text when the column has none), like Jet does.
    QList<Property> properties;

    const Property* property(const QString& name) const;  // by name, without regard to case
    bool nullable() const;
};

struct KeyColumn {
    QString name;
    QString relatedColumn;  // for a foreign key: the referenced column
};

struct Key {
    QString name;
    int type = kPrimaryKey;  // 1 primary, 2 foreign, 3 unique
    QString relatedTable;    // referenced table of a foreign key, empty otherwise
    QList<KeyColumn> columns;  // in key order
};

struct Index {
    QString name;
    QStringList columns;  // in index order
    bool unique = false;
    bool primaryKey = false;
};

// One row of the column schema rows of a table.
struct ColumnRow {
    QString columnName;     // "COLUMN_NAME"
    int ordinalPosition = 0;  // "ORDINAL_POSITION", from 1
};

struct Entry {
    QString name;
    QString type;  // "TABLE", "VIEW", or another kind the publisher skips
    QDateTime dateCreated;  // invalid when the database keeps no creation date
    // The column collection in the catalogue's own order, which need not be the declared order
    // (readers report it by name, as the ADOX collection does); columnRows() gives the declared
    // order.
    QList<Column> columns;
    QList<Key> keys;
    QList<Index> indexes;

    const Column* column(const QString& name) const;  // without regard to case
    const Key* primaryKey() const;
};

// Name, kind and number of columns of an entry: all that a comparison of tables reads.
struct EntrySummary {
    QString name;
    QString type;
    qsizetype columnCount = 0;
};

// The catalogue of one source database: every table and view with columns, keys and indexes.
// Readers load the entries once, in the catalogue's own stable order. Every operation throws
// db::Error when the database cannot be read.
class SchemaCatalogue {
public:
    virtual ~SchemaCatalogue() = default;

    virtual const std::vector<Entry>& entries() = 0;
    int entryCount() { return static_cast<int>(entries().size()); }
    const Entry* entry(const QString& name);  // exact name, letter case included

    // The summary of every entry, in entries() order and with its answers. A reader whose
    // entries cost a query or more per table may give them without reading keys and indexes.
    virtual std::vector<EntrySummary> summaries();

    // The column rows of a table, ordered by ordinal position.
    virtual std::vector<ColumnRow> columnRows(const QString& table) = 0;
    // The query text of a view.
    virtual QString viewText(const QString& view) = 0;
    // Proves that the view can be read: opens a result over all its rows and columns, the view
    // named as a delimited identifier of the source's dialect, reads at most one row, closes it.
    virtual void readAll(const QString& view) = 0;

    virtual db::Connection& connection() = 0;

    // The entries are read and the caller needs nothing more from the database for a while: a
    // reader whose open connection holds much memory (a SQLite file's schema) may close it until
    // it is asked again. References from connection() taken before do not survive it.
    virtual void releaseConnection() {}

private:
    // entry()'s index of entries() by name, made at the first lookup and again whenever the list
    // it was made from is another.
    QHash<QString, int> byName_;
    const Entry* indexedFirst_ = nullptr;
    size_t indexedCount_ = 0;
};

// The catalogue reader for the connection's backend. The catalogue keeps the connection open.
// Throws db::Error when no reader exists for the backend.
std::unique_ptr<SchemaCatalogue> openCatalogue(db::ConnectionPtr connection);

}  // namespace qz7::catalogue
