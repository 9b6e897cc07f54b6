#include "PostgresCatalogue.h"

#include "DefaultExpression.h"

namespace qz7::catalogue {

// Column types, by the name of the type (of a domain: of its base type):
//
// | PostgreSQL type                           | ADO type             | size                |
// |-------------------------------------------|----------------------|---------------------|
// | smallint (int2)                           | 2 adSmallInt         | 2                   |
// | integer (int4), serial                    | 3 adInteger          | 4                   |
// | bigint (int8), bigserial                  | 20 adBigInt          | 8                   |
// | real (float4)                             | 4 adSingle           | 4                   |
// | double precision (float8)                 | 5 adDouble           | 8                   |
// | numeric, decimal                          | 131 adNumeric        | 19                  |
// | money                                     | 6 adCurrency         | 8                   |
// | boolean                                   | 11 adBoolean         | 2                   |
// | date                                      | 133 adDBDate         | 6                   |
// | time, timetz                              | 134 adDBTime         | 6                   |
// | timestamp, timestamptz                    | 135 adDBTimeStamp    | 16                  |
// | character(n)                              | 130 adWChar          | n                   |
// | character varying(n)                      | 202 adVarWChar       | n                   |
// | character varying, text, json, jsonb, xml | 203 adLongVarWChar   | 536870910           |
// | bytea                                     | 205 adLongVarBinary  | 1073741823          |
// | uuid                                      | 72 adGUID            | 16                  |
// | any other (arrays, enums, interval, ...)  | 202 adVarWChar       | 255                 |
//
// Defaults: 'N/A'::character varying gives N/A, '-1'::integer and 1.5 numbers, true 1,
// CURRENT_TIMESTAMP and now() their text; a nextval(...) default or an identity column makes the
// column Autoincrement with an empty default.

// Named so that the four server readers can share a compile (unity build).
namespace postgres {
namespace {

// Relations of the current schema that the catalogue lists; partitions belong to their parent.
const QString kRelations = QStringLiteral(
    " FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace");
const QString kListed = QStringLiteral(
    " n.nspname = current_schema() AND c.relkind IN ('r', 'p', 'f', 'v', 'm') AND NOT "
    "c.relispartition");

AdoType postgresType(const QString& name, int typmod) {
    static const QHash<QString, AdoType> fixed{
        {QStringLiteral("int2"), {ado::kSmallInt, 2}},
        {QStringLiteral("int4"), {ado::kInteger, 4}},
        {QStringLiteral("int8"), {ado::kBigInt, 8}},
        {QStringLiteral("float4"), {ado::kSingle, 4}},
        {QStringLiteral("float8"), {ado::kDouble, 8}},
        {QStringLiteral("numeric"), {ado::kNumeric, 19}},
        {QStringLiteral("money"), {ado::kCurrency, 8}},
        {QStringLiteral("bool"), {ado::kBoolean, 2}},
        {QStringLiteral("date"), {ado::kDBDate, 6}},
        {QStringLiteral("time"), {ado::kDBTime, 6}},
        {QStringLiteral("timetz"), {ado::kDBTime, 6}},
        {QStringLiteral("timestamp"), {ado::kDBTimeStamp, 16}},
        {QStringLiteral("timestamptz"), {ado::kDBTimeStamp, 16}},
        {QStringLiteral("text"), {ado::kLongVarWChar, kLongTextSize}},
        {QStringLiteral("json"), {ado::kLongVarWChar, kLongTextSize}},
        {QStringLiteral("jsonb"), {ado::kLongVarWChar, kLongTextSize}},
        {QStringLiteral("xml"), {ado::kLongVarWChar, kLongTextSize}},
        {QStringLiteral("bytea"), {ado::kLongVarBinary, kLongBinarySize}},
        {QStringLiteral("uuid"), {ado::kGuid, 16}},
    };
    const bool sized = typmod > 4;  // character types keep their length + 4
    if (name == QLatin1String("varchar"))
        return sized ? AdoType{ado::kVarWChar, typmod - 4}
                     : AdoType{ado::kLongVarWChar, kLongTextSize};
    if (name == QLatin1String("bpchar"))
        return sized ? AdoType{ado::kWChar, typmod - 4}
                     : AdoType{ado::kLongVarWChar, kLongTextSize};
    return fixed.value(name, AdoType{ado::kVarWChar, 255});
}

std::vector<CatalogueRows::Object> readObjects(db::Connection& connection) {
    std::vector<CatalogueRows::Object> objects;
    for (const db::Row& r :
         connection.rows(QStringLiteral("SELECT c.relname, c.relkind IN ('v', 'm'),"
                                        " CASE WHEN c.relkind IN ('v', 'm') THEN "
                                        "pg_catalog.pg_get_viewdef(c.oid, true) END") +
                         kRelations + QStringLiteral(" WHERE") + kListed))
        objects.push_back({r[0].toString(), r[1].toBool(), QDateTime(), r[2].toString().trimmed()});
    return objects;
}

// A default never names a column (PostgreSQL refuses that; generated columns, which do, are
// joined without their expression), so it is written out without its table as context: with it,
// the server looks the table up again for every default, four times the time of the whole query.
std::vector<CatalogueRows::Column> readColumns(db::Connection& connection) {
    std::vector<CatalogueRows::Column> columns;
    const QString sql =
        QStringLiteral(
            "SELECT c.relname, a.attname, a.attnum, bt.typname,"
            " CASE WHEN t.typtype = 'd' THEN t.typtypmod ELSE a.atttypmod END,"
            " NOT (a.attnotnull OR (t.typtype = 'd' AND t.typnotnull)),"
            " a.attidentity <> '',"
            " COALESCE(pg_catalog.pg_get_expr(d.adbin, 0),"
            " CASE WHEN t.typtype = 'd' THEN t.typdefault END)") +
        kRelations +
        QStringLiteral(
            " JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT "
            "a.attisdropped"
            " JOIN pg_catalog.pg_type t ON t.oid = a.atttypid"
            " JOIN pg_catalog.pg_type bt ON bt.oid = CASE WHEN t.typtype = 'd' THEN t.typbasetype "
            "ELSE t.oid END"
            " LEFT JOIN pg_catalog.pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum"
            " AND a.attgenerated = '' WHERE") +
        kListed;
    for (const db::Row& r : connection.rows(sql)) {
        const QString expression = r[7].toString();
        CatalogueRows::Column column;
        column.table = r[0].toString();
        column.name = r[1].toString();
        column.ordinal = r[2].toInt();
        column.type = postgresType(r[3].toString(), r[4].toInt());
        column.nullable = r[5].toBool();
        column.autoIncrement = r[6].toBool() || expression.startsWith(QLatin1String("nextval("));
        column.defaultValue = defaultValue(expression);
        columns.push_back(std::move(column));
    }
    return columns;
}

// Key columns pair up with the referenced columns by position (unnest of both arrays).
std::vector<CatalogueRows::KeyColumn> readKeys(db::Connection& connection) {
    const QString sql =
        QStringLiteral(
            "SELECT c.relname, k.conname, k.contype, k.oid, r.relname, a.attname, ra.attname, "
            "u.ord") +
        QStringLiteral(
            " FROM pg_catalog.pg_constraint k JOIN pg_catalog.pg_class c ON c.oid = k.conrelid"
            " JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
            " CROSS JOIN LATERAL unnest(k.conkey, k.confkey) WITH ORDINALITY AS u(attnum, refnum, "
            "ord)"
            " JOIN pg_catalog.pg_attribute a ON a.attrelid = k.conrelid AND a.attnum = u.attnum"
            " LEFT JOIN pg_catalog.pg_class r ON r.oid = k.confrelid"
            " LEFT JOIN pg_catalog.pg_attribute ra ON ra.attrelid = k.confrelid AND ra.attnum = "
            "u.refnum"
            " WHERE k.contype IN ('p', 'f', 'u') AND") +
        kListed;
    std::vector<CatalogueRows::KeyColumn> keys;
    for (const db::Row& r : connection.rows(sql)) {
        const QString kind = r[2].toString();
        const int type = kind == QLatin1String("p")   ? kPrimaryKey
                         : kind == QLatin1String("f") ? kForeignKey
                                                      : kUniqueKey;
        keys.push_back({r[0].toString(), r[1].toString(), type, r[3].toLongLong(), r[4].toString(),
                        r[5].toString(), r[6].toString(), r[7].toInt()});
    }
    return keys;
}

// Expression parts of an index have no column and are left out; INCLUDE columns too.
std::vector<CatalogueRows::IndexColumn> readIndexes(db::Connection& connection) {
    const QString sql =
        QStringLiteral(
            "SELECT c.relname, ic.relname, i.indisunique, i.indisprimary, a.attname, u.ord") +
        QStringLiteral(
            " FROM pg_catalog.pg_index i JOIN pg_catalog.pg_class c ON c.oid = i.indrelid"
            " JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
            " JOIN pg_catalog.pg_class ic ON ic.oid = i.indexrelid"
            " CROSS JOIN LATERAL unnest(i.indkey::int2[]) WITH ORDINALITY AS u(attnum, ord)"
            " JOIN pg_catalog.pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = u.attnum"
            " WHERE u.ord <= i.indnkeyatts AND") +
        kListed;
    std::vector<CatalogueRows::IndexColumn> indexes;
    for (const db::Row& r : connection.rows(sql))
        indexes.push_back({r[0].toString(), r[1].toString(), r[2].toBool(), r[3].toBool(),
                           r[4].toString(), r[5].toInt()});
    return indexes;
}

}  // namespace
}  // namespace postgres

CatalogueRows PostgresCatalogue::readRows(db::Connection& connection) {
    return {postgres::readObjects(connection), postgres::readColumns(connection), postgres::readKeys(connection),
            postgres::readIndexes(connection)};
}

QString PostgresCatalogue::firstRowSql(const QString& quotedView) const {
    return QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(quotedView);
}

QString PostgresCatalogue::matchingColumnsSql() {
    return QStringLiteral("SELECT c.relname, a.attname") + postgres::kRelations +
           QStringLiteral(
               " LEFT JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0"
               " AND NOT a.attisdropped WHERE lower(c.relname) = lower(CAST(? AS text)) AND") +
           postgres::kListed + QStringLiteral(" ORDER BY c.relname, a.attnum");
}

}  // namespace qz7::catalogue
