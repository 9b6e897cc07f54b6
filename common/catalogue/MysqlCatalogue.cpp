#include "MysqlCatalogue.h"

#include "DefaultExpression.h"

namespace qz7::catalogue {

// Column types, by DATA_TYPE (and COLUMN_TYPE for tinyint(1) and unsigned):
//
// | MySQL / MariaDB type                       | ADO type                          | size        |
// |--------------------------------------------|-----------------------------------|-------------|
// | tinyint(1), boolean                        | 11 adBoolean                      | 2           |
// | bit(1)                                     | 11 adBoolean                      | 2           |
// | tinyint                                    | 16 adTinyInt, unsigned 17         | 1           |
// | smallint, year                             | 2 adSmallInt, unsigned 18         | 2           |
// | mediumint, int                             | 3 adInteger, unsigned 19          | 4           |
// | bigint                                     | 20 adBigInt, unsigned 21          | 8           |
// | float                                      | 4 adSingle                        | 4           |
// | double                                     | 5 adDouble                        | 8           |
// | decimal                                    | 131 adNumeric                     | 19          |
// | date                                       | 133 adDBDate                      | 6           |
// | time                                       | 134 adDBTime                      | 6           |
// | datetime, timestamp                        | 135 adDBTimeStamp                 | 16          |
// | char(n)                                    | 130 adWChar                       | n           |
// | varchar(n), enum, set                      | 202 adVarWChar                    | n           |
// | tinytext, text, mediumtext, longtext, json | 203 adLongVarWChar                | 536870910   |
// | binary(n), bit(n > 1)                      | 128 adBinary                      | n bytes     |
// | varbinary(n)                               | 204 adVarBinary                   | n           |
// | tinyblob, blob, mediumblob, longblob       | 205 adLongVarBinary               | 1073741823  |
// | uuid                                       | 72 adGUID                         | 16          |
// | any other                                  | 202 adVarWChar                    | 255         |
//
// Defaults: MariaDB quotes text defaults ('N/A', 'it''s'), writes NULL for a NULL default and
// expressions as current_timestamp(); MySQL gives the value itself. Both become values as
// DefaultExpression.h says. auto_increment makes the column Autoincrement.
// Foreign keys come by name: MySQL keeps no declaration order for them.

// Named so that the four server readers can share a compile (unity build).
namespace mysql {
namespace {

constexpr int kUnsignedSmallInt = 18;
constexpr int kUnsignedInt = 19;
constexpr int kUnsignedBigInt = 21;

AdoType integerType(const QString& name, bool isUnsigned) {
    if (name == QLatin1String("tinyint"))
        return {isUnsigned ? ado::kUnsignedTinyInt : ado::kTinyInt, 1};
    if (name == QLatin1String("smallint") || name == QLatin1String("year"))
        return {isUnsigned ? kUnsignedSmallInt : ado::kSmallInt, 2};
    if (name == QLatin1String("bigint")) return {isUnsigned ? kUnsignedBigInt : ado::kBigInt, 8};
    return {isUnsigned ? kUnsignedInt : ado::kInteger, 4};
}

AdoType mysqlType(const QString& name, const QString& columnType, qint64 length, qint64 precision) {
    static const QHash<QString, AdoType> fixed{
        {QStringLiteral("float"), {ado::kSingle, 4}},
        {QStringLiteral("double"), {ado::kDouble, 8}},
        {QStringLiteral("decimal"), {ado::kNumeric, 19}},
        {QStringLiteral("date"), {ado::kDBDate, 6}},
        {QStringLiteral("time"), {ado::kDBTime, 6}},
        {QStringLiteral("datetime"), {ado::kDBTimeStamp, 16}},
        {QStringLiteral("timestamp"), {ado::kDBTimeStamp, 16}},
        {QStringLiteral("uuid"), {ado::kGuid, 16}},
        {QStringLiteral("char"), {ado::kWChar, 0}},
        {QStringLiteral("varchar"), {ado::kVarWChar, 0}},
        {QStringLiteral("enum"), {ado::kVarWChar, 0}},
        {QStringLiteral("set"), {ado::kVarWChar, 0}},
        {QStringLiteral("binary"), {ado::kBinary, 0}},
        {QStringLiteral("varbinary"), {ado::kVarBinary, 0}},
    };
    static const QStringList integers{QStringLiteral("tinyint"),   QStringLiteral("smallint"),
                                      QStringLiteral("mediumint"), QStringLiteral("int"),
                                      QStringLiteral("bigint"),    QStringLiteral("year")};
    if (columnType.startsWith(QLatin1String("tinyint(1)")) || columnType == QLatin1String("bit(1)"))
        return {ado::kBoolean, 2};
    if (integers.contains(name))
        return integerType(name, columnType.contains(QLatin1String("unsigned")));
    if (name == QLatin1String("bit")) return {ado::kBinary, (precision + 7) / 8};
    if (name.endsWith(QLatin1String("text")) || name == QLatin1String("json"))
        return {ado::kLongVarWChar, kLongTextSize};
    if (name.endsWith(QLatin1String("blob"))) return {ado::kLongVarBinary, kLongBinarySize};
    const AdoType type = fixed.value(name, AdoType{ado::kVarWChar, 255});
    return type.size == 0 ? AdoType{type.type, length} : type;
}

// information_schema compares names without regard to case, but table names differ by case on
// Linux; joins match the case-insensitive way (which can use an index) and then exactly.
QString sameName(const char* a, const char* b) {
    return QStringLiteral("%1 = %2 AND CAST(%1 AS BINARY) = CAST(%2 AS BINARY)")
        .arg(QLatin1String(a), QLatin1String(b));
}

QString currentDatabase(db::Connection& connection) {
    return connection.scalar(QStringLiteral("SELECT DATABASE()")).toString();
}

// The definition names every object with the database ("`shop`.`Customer`"); without that
// qualifier it reads the same in any copy of the database.
std::vector<CatalogueRows::Object> readObjects(db::Connection& connection) {
    const QString qualifier = connection.quoteIdentifier(currentDatabase(connection)) + u'.';
    std::vector<CatalogueRows::Object> objects;
    for (const db::Row& r : connection.rows(
             QStringLiteral(
                 "SELECT t.TABLE_NAME, t.TABLE_TYPE = 'VIEW', t.CREATE_TIME, v.VIEW_DEFINITION"
                 " FROM information_schema.TABLES t LEFT JOIN information_schema.VIEWS v"
                 " ON v.TABLE_SCHEMA = t.TABLE_SCHEMA AND ") +
             sameName("v.TABLE_NAME", "t.TABLE_NAME") +
             QStringLiteral(" WHERE t.TABLE_SCHEMA = DATABASE()"
                            " AND t.TABLE_TYPE IN ('BASE TABLE', 'VIEW', 'SYSTEM VERSIONED')")))
        objects.push_back({textOf(r[0]), r[1].toBool(), r[2].toDateTime(),
                           textOf(r[3]).remove(qualifier).trimmed()});
    return objects;
}

std::vector<CatalogueRows::Column> readColumns(db::Connection& connection) {
    std::vector<CatalogueRows::Column> columns;
    for (const db::Row& r : connection.rows(
             QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME, ORDINAL_POSITION, DATA_TYPE, "
                            "COLUMN_TYPE, CHARACTER_MAXIMUM_LENGTH,"
                            " NUMERIC_PRECISION, IS_NULLABLE, EXTRA, COLUMN_DEFAULT"
                            " FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE()"))) {
        CatalogueRows::Column column;
        column.table = textOf(r[0]);
        column.name = textOf(r[1]);
        column.ordinal = r[2].toInt();
        column.type = mysqlType(textOf(r[3]).toLower(), textOf(r[4]).toLower(), r[5].toLongLong(),
                                r[6].toLongLong());
        column.nullable = textOf(r[7]) == QLatin1String("YES");
        column.autoIncrement =
            textOf(r[8]).contains(QLatin1String("auto_increment"), Qt::CaseInsensitive);
        column.defaultValue = r[9].isNull() ? QVariant(QStringLiteral(""))
                                            : defaultValue(textOf(r[9]), {true, false});
        columns.push_back(std::move(column));
    }
    return columns;
}

// The constraints and their columns come in two queries joined here: MariaDB answers a join of
// the two views by reading one whole for every row of the other (4 s on 3,000 keys), and each
// alone at once. Names are joined exactly, as sameName joins them.
std::vector<CatalogueRows::KeyColumn> readKeys(db::Connection& connection) {
    QHash<std::pair<QString, QString>, int> types;  // (table, constraint) -> key type
    for (const db::Row& r : connection.rows(
             QStringLiteral("SELECT TABLE_NAME, CONSTRAINT_NAME, CONSTRAINT_TYPE"
                            " FROM information_schema.TABLE_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = DATABASE()"
                            " AND CONSTRAINT_TYPE IN ('PRIMARY KEY', 'FOREIGN KEY', 'UNIQUE')"))) {
        const QString kind = textOf(r[2]);
        types.insert({textOf(r[0]), textOf(r[1])}, kind == QLatin1String("PRIMARY KEY")   ? kPrimaryKey
                                                    : kind == QLatin1String("FOREIGN KEY") ? kForeignKey
                                                                                           : kUniqueKey);
    }
    std::vector<CatalogueRows::KeyColumn> keys;
    for (const db::Row& r : connection.rows(
             QStringLiteral("SELECT TABLE_NAME, CONSTRAINT_NAME, REFERENCED_TABLE_NAME, COLUMN_NAME,"
                            " REFERENCED_COLUMN_NAME, ORDINAL_POSITION"
                            " FROM information_schema.KEY_COLUMN_USAGE WHERE CONSTRAINT_SCHEMA = DATABASE()"))) {
        const auto type = types.constFind({textOf(r[0]), textOf(r[1])});
        if (type == types.constEnd()) continue;
        keys.push_back({textOf(r[0]), textOf(r[1]), type.value(), 0, textOf(r[2]), textOf(r[3]),
                        textOf(r[4]), r[5].toInt()});
    }
    return keys;
}

// Functional key parts (MySQL 8) have no column and are left out.
std::vector<CatalogueRows::IndexColumn> readIndexes(db::Connection& connection) {
    std::vector<CatalogueRows::IndexColumn> indexes;
    for (const db::Row& r : connection.rows(
             QStringLiteral("SELECT TABLE_NAME, INDEX_NAME, NON_UNIQUE, COLUMN_NAME, SEQ_IN_INDEX "
                            "FROM information_schema.STATISTICS"
                            " WHERE TABLE_SCHEMA = DATABASE() AND COLUMN_NAME IS NOT NULL"))) {
        const QString name = textOf(r[1]);
        indexes.push_back({textOf(r[0]), name, r[2].toInt() == 0, name == QLatin1String("PRIMARY"),
                           textOf(r[3]), r[4].toInt()});
    }
    return indexes;
}

}  // namespace
}  // namespace mysql

CatalogueRows MysqlCatalogue::readRows(db::Connection& connection) {
    return {mysql::readObjects(connection), mysql::readColumns(connection), mysql::readKeys(connection),
            mysql::readIndexes(connection)};
}

QString MysqlCatalogue::firstRowSql(const QString& quotedView) const {
    return QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(quotedView);
}

QString MysqlCatalogue::matchingColumnsSql() {
    return QStringLiteral(
               "SELECT t.TABLE_NAME, c.COLUMN_NAME FROM information_schema.TABLES t"
               " LEFT JOIN information_schema.COLUMNS c ON c.TABLE_SCHEMA = t.TABLE_SCHEMA AND ") +
           mysql::sameName("c.TABLE_NAME", "t.TABLE_NAME") +
           QStringLiteral(
               " WHERE t.TABLE_SCHEMA = DATABASE() AND LOWER(t.TABLE_NAME) = LOWER(?)"
               " ORDER BY CAST(t.TABLE_NAME AS BINARY), c.ORDINAL_POSITION");
}

}  // namespace qz7::catalogue
