/*
 * Reads the tables, views, columns, keys and indexes of a SQL Server schema into plain rows. Each
 * of the four readers runs one query and converts the result by position, so a select list and the
 * r[...] indexes below it must change together. The queries all splice in the same subquery,
 * aliased o, which holds them to one set of objects, and their rows name the table they belong to.
 * readRows() gathers the four results, while matchingColumnsSql() serves the lookup of a single
 * table's columns and needs no catalogue object.
 */
#include "SqlServerCatalogue.h"

#include "DefaultExpression.h"
#include "SqliteSqlText.h"

namespace qz7::catalogue {

// Column types, by the system type's name (an alias type by its base type); n is max_length in
// bytes, (max) is max_length -1:
//
// | SQL Server type                                    | ADO type             | size        |
// |----------------------------------------------------|----------------------|-------------|
// | bit                                                | 11 adBoolean         | 2           |
// | tinyint                                            | 17 adUnsignedTinyInt | 1           |
// | smallint                                           | 2 adSmallInt         | 2           |
// | int                                                | 3 adInteger          | 4           |
// | bigint                                             | 20 adBigInt          | 8           |
// | real                                               | 4 adSingle           | 4           |
// | float                                              | 5 adDouble           | 8           |
// | money, smallmoney                                  | 6 adCurrency         | 8           |
// | decimal, numeric                                   | 131 adNumeric        | 19          |
// | date                                               | 133 adDBDate         | 6           |
// | time                                               | 134 adDBTime         | 6           |
// | datetime, smalldatetime, datetime2, datetimeoffset | 135 adDBTimeStamp    | 16          |
// | char(n)                                            | 129 adChar           | n           |
// | varchar(n)                                         | 200 adVarChar        | n           |
// | varchar(max), text                                 | 201 adLongVarChar    | 2147483647  |
// | nchar(n)                                           | 130 adWChar          | n / 2       |
// | nvarchar(n)                                        | 202 adVarWChar       | n / 2       |
// | nvarchar(max), ntext, xml                          | 203 adLongVarWChar   | 1073741823  |
// | binary(n), timestamp (rowversion)                  | 128 adBinary         | n           |
// | varbinary(n)                                       | 204 adVarBinary      | n           |
// | varbinary(max), image                              | 205 adLongVarBinary  | 2147483647  |
// | uniqueidentifier                                   | 72 adGUID            | 16          |
// | any other (sql_variant, CLR types)                 | 202 adVarWChar       | 255         |
//
// Defaults come from sys.default_constraints: ('N/A') gives N/A, ((0)) 0, (getdate()) its text.
// Identity columns are Autoincrement. View texts are the definitions' queries after AS.
// This reader cannot be run against a server here; its queries keep to documented sys columns.

// Named so that the four server readers can share a compile (unity build).
namespace sqlserver {
namespace {

// 2^31 - 1, the size given to the long types counted in bytes; the long wide-character types use
// kLongBinarySize instead.
constexpr qint64 kMaxBytes = 2147483647;

// The user tables and views of the default schema, as "o" for the queries below.
const QString kObjects = QStringLiteral(
    "(SELECT object_id, name, type, create_date FROM sys.tables WHERE schema_id = SCHEMA_ID() AND "
    "is_ms_shipped = 0"
    " UNION ALL"
    " SELECT object_id, name, type, create_date FROM sys.views WHERE schema_id = SCHEMA_ID() AND "
    "is_ms_shipped = 0) o");

// Wide types halve max_length because it counts bytes at two per character: nvarchar(50) arrives
// as 100 and gives 50. The (max) case has to be told apart first, since -1 / 2 would give a size
// of 0.
AdoType sqlServerType(const QString& name, qint64 maxLength) {
    // Built once, on the first call, and consulted last. These types take their size from here
    // whatever max_length says. The lookup is case-sensitive, so the keys must be spelled as
    // sys.types spells them.
    static const QHash<QString, AdoType> fixed{
        {QStringLiteral("bit"), {ado::kBoolean, 2}},
        {QStringLiteral("tinyint"), {ado::kUnsignedTinyInt, 1}},
        {QStringLiteral("smallint"), {ado::kSmallInt, 2}},
        {QStringLiteral("int"), {ado::kInteger, 4}},
        {QStringLiteral("bigint"), {ado::kBigInt, 8}},
        {QStringLiteral("real"), {ado::kSingle, 4}},
        {QStringLiteral("float"), {ado::kDouble, 8}},
        {QStringLiteral("money"), {ado::kCurrency, 8}},
        {QStringLiteral("smallmoney"), {ado::kCurrency, 8}},
        {QStringLiteral("decimal"), {ado::kNumeric, 19}},
        {QStringLiteral("numeric"), {ado::kNumeric, 19}},
        {QStringLiteral("date"), {ado::kDBDate, 6}},
        {QStringLiteral("time"), {ado::kDBTime, 6}},
        {QStringLiteral("datetime"), {ado::kDBTimeStamp, 16}},
        {QStringLiteral("smalldatetime"), {ado::kDBTimeStamp, 16}},
        {QStringLiteral("datetime2"), {ado::kDBTimeStamp, 16}},
        {QStringLiteral("datetimeoffset"), {ado::kDBTimeStamp, 16}},
        {QStringLiteral("text"), {ado::kLongVarChar, kMaxBytes}},
        {QStringLiteral("ntext"), {ado::kLongVarWChar, kLongBinarySize}},
        {QStringLiteral("xml"), {ado::kLongVarWChar, kLongBinarySize}},
        {QStringLiteral("image"), {ado::kLongVarBinary, kMaxBytes}},
        {QStringLiteral("timestamp"), {ado::kBinary, 8}},
        {QStringLiteral("uniqueidentifier"), {ado::kGuid, 16}},
    };
    // Checked for varchar, nvarchar and varbinary only, as char, nchar and binary have no (max)
    // form.
    const bool max = maxLength == -1;
    if (name == QLatin1String("char")) return {ado::kChar, maxLength};
    if (name == QLatin1String("varchar"))
        return max ? AdoType{ado::kLongVarChar, kMaxBytes} : AdoType{ado::kVarChar, maxLength};
    if (name == QLatin1String("nchar")) return {ado::kWChar, maxLength / 2};
    if (name == QLatin1String("nvarchar"))
        return max ? AdoType{ado::kLongVarWChar, kLongBinarySize}
                   : AdoType{ado::kVarWChar, maxLength / 2};
    if (name == QLatin1String("binary")) return {ado::kBinary, maxLength};
    if (name == QLatin1String("varbinary"))
        return max ? AdoType{ado::kLongVarBinary, kMaxBytes} : AdoType{ado::kVarBinary, maxLength};
    // A NULL type name, which the left join in readColumns() can yield, arrives as an empty string
    // and takes this fallback too.
    return fixed.value(name, AdoType{ado::kVarWChar, 255});
}

std::vector<CatalogueRows::Object> readObjects(db::Connection& connection) {
    std::vector<CatalogueRows::Object> objects;
    // The left join keeps tables, which have no row in sys.sql_modules. Their definition is NULL
    // and reaches viewQueryText() as an empty string, as does that of a view created WITH
    // ENCRYPTION.
    for (const db::Row& r : connection.rows(
             QStringLiteral("SELECT o.name, CASE WHEN o.type = 'V' THEN 1 ELSE 0 END, "
                            "o.create_date, m.definition FROM ") +
             kObjects +
             QStringLiteral(" LEFT JOIN sys.sql_modules m ON m.object_id = o.object_id")))
        objects.push_back({r[0].toString(), r[1].toInt() == 1, r[2].toDateTime(),
                           viewQueryText(r[3].toString())});
    return objects;
}

// The query has no ORDER BY, so the declared position travels in ordinal. It is column_id, which
// can have gaps: dropping the second of three columns leaves 1 and 3.
std::vector<CatalogueRows::Column> readColumns(db::Connection& connection) {
    std::vector<CatalogueRows::Column> columns;
    // Joining user_type_id to the column's system_type_id finds the base type, because a built-in
    // scalar type has the same number for both: an alias type over varchar(20) reads as varchar
    // with max_length 20. Both left joins matter, since an inner join would drop columns that have
    // no default or no matching base type.
    for (const db::Row& r : connection.rows(
             QStringLiteral("SELECT o.name, c.name, c.column_id, t.name, c.max_length, "
                            "c.is_nullable, c.is_identity, d.definition"
                            " FROM sys.columns c JOIN ") +
             kObjects +
             QStringLiteral(
                 " ON o.object_id = c.object_id"
                 " LEFT JOIN sys.types t ON t.user_type_id = c.system_type_id"
                 " LEFT JOIN sys.default_constraints d ON d.object_id = c.default_object_id"))) {
        CatalogueRows::Column column;
        column.table = r[0].toString();
        column.name = r[1].toString();
        column.ordinal = r[2].toInt();
        column.type = sqlServerType(r[3].toString(), r[4].toLongLong());
        column.nullable = r[5].toBool();
        column.autoIncrement = r[6].toBool();
        // A column without a default has NULL here, which is passed on as an empty string.
        column.defaultValue = defaultValue(r[7].toString());
        columns.push_back(std::move(column));
    }
    return columns;
}

// Primary and unique keys through their indexes, foreign keys through their column pairs.
std::vector<CatalogueRows::KeyColumn> readKeys(db::Connection& connection) {
    // Both halves must return the same eight columns: table, key name, kind (1 primary, 2 foreign,
    // 3 unique), key id, related table, column, related column and position. The first half fills
    // the related ones with NULL. A key yields one row per column, so a primary key on two columns
    // gives two rows with the same id and positions 1 and 2. The referenced table comes from
    // sys.tables rather than the shared subquery, so a foreign key into another schema is still
    // listed, under the bare table name.
    const QString sql =
        QStringLiteral(
            "SELECT o.name, k.name, CASE WHEN k.type = 'PK' THEN 1 ELSE 3 END, k.object_id,"
            " NULL, c.name, NULL, ic.key_ordinal FROM sys.key_constraints k JOIN ") +
        kObjects +
        QStringLiteral(
            " ON o.object_id = k.parent_object_id"
            " JOIN sys.index_columns ic ON ic.object_id = k.parent_object_id AND ic.index_id = "
            "k.unique_index_id"
            " JOIN sys.columns c ON c.object_id = ic.object_id AND c.column_id = ic.column_id"
            " WHERE ic.key_ordinal > 0"
            " UNION ALL"
            " SELECT o.name, f.name, 2, f.object_id, r.name, c.name, rc.name, "
            "fc.constraint_column_id"
            " FROM sys.foreign_keys f JOIN ") +
        kObjects +
        QStringLiteral(
            " ON o.object_id = f.parent_object_id"
            " JOIN sys.tables r ON r.object_id = f.referenced_object_id"
            " JOIN sys.foreign_key_columns fc ON fc.constraint_object_id = f.object_id"
            " JOIN sys.columns c ON c.object_id = fc.parent_object_id AND c.column_id = "
            "fc.parent_column_id"
            " JOIN sys.columns rc ON rc.object_id = fc.referenced_object_id"
            " AND rc.column_id = fc.referenced_column_id");
    std::vector<CatalogueRows::KeyColumn> keys;
    // The values go in by position, so their order must follow the members of KeyColumn. NULL
    // related names become empty strings for primary and unique keys.
    for (const db::Row& r : connection.rows(sql))
        keys.push_back({r[0].toString(), r[1].toString(), r[2].toInt(), r[3].toLongLong(),
                        r[4].toString(), r[5].toString(), r[6].toString(), r[7].toInt()});
    return keys;
}

// Heaps (type 0), hypothetical indexes and included columns are left out.
std::vector<CatalogueRows::IndexColumn> readIndexes(db::Connection& connection) {
    std::vector<CatalogueRows::IndexColumn> indexes;
    // An index_id is unique only within its table, hence the join on object_id as well. Indexes
    // that back primary and unique keys are listed here too, under the constraint's name, because
    // SQL Server names such an index after its constraint.
    for (const db::Row& r : connection.rows(
             QStringLiteral(
                 "SELECT o.name, i.name, i.is_unique, i.is_primary_key, c.name, ic.key_ordinal"
                 " FROM sys.indexes i JOIN ") +
             kObjects +
             QStringLiteral(
                 " ON o.object_id = i.object_id"
                 " JOIN sys.index_columns ic ON ic.object_id = i.object_id AND ic.index_id = "
                 "i.index_id"
                 " JOIN sys.columns c ON c.object_id = ic.object_id AND c.column_id = ic.column_id"
                 " WHERE i.type > 0 AND i.is_hypothetical = 0 AND ic.key_ordinal > 0")))
        indexes.push_back({r[0].toString(), r[1].toString(), r[2].toBool(), r[3].toBool(),
                           r[4].toString(), r[5].toInt()});
    return indexes;
}

}  // namespace
}  // namespace sqlserver

// The initialisers run from left to right, one query each, and their order must match the members
// of CatalogueRows.
CatalogueRows SqlServerCatalogue::readRows(db::Connection& connection) {
    return {sqlserver::readObjects(connection), sqlserver::readColumns(connection), sqlserver::readKeys(connection),
            sqlserver::readIndexes(connection)};
}

// T-SQL has no LIMIT, hence TOP 1. The name must arrive already quoted, as it is placed in the
// statement as it stands; a "%1" inside it stays untouched because arg() does not scan the text it
// inserts.
QString SqlServerCatalogue::firstRowSql(const QString& quotedView) const {
    return QStringLiteral("SELECT TOP 1 * FROM %1").arg(quotedView);
}

// Lowering both sides makes the match ignore case even under a case-sensitive collation, where
// Orders and ORDERS can both exist; the exact name is then chosen by the caller. The left join
// returns a table without columns as one row with a NULL column name, so it still counts as found.
// The single ? takes the table name.
QString SqlServerCatalogue::matchingColumnsSql() {
    return QStringLiteral("SELECT o.name, c.name FROM ") + sqlserver::kObjects +
           QStringLiteral(
               " LEFT JOIN sys.columns c ON c.object_id = o.object_id"
               " WHERE LOWER(o.name) = LOWER(?) ORDER BY o.name, c.column_id");
}

}  // namespace qz7::catalogue
