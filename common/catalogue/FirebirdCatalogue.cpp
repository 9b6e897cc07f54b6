/*
 * Reads a Firebird database's tables, views, columns, keys and indexes from the RDB$ system tables
 * and returns them as flat rows. Each reader runs one query and converts its result row by row;
 * names and positions travel with the rows, which are not grouped by table, key or index here. The
 * readers trim names through one helper, so a table is spelled the same in the rows of each query.
 * The statements for a view's first row and for finding a table's columns are only built here, not
 * run.
 */
#include "FirebirdCatalogue.h"

#include "DefaultExpression.h"

namespace qz7::catalogue {

// Column types, by RDB$FIELDS.RDB$FIELD_TYPE (with sub-type and scale):
//
// | Firebird type (code)                            | ADO type             | size        |
// |-------------------------------------------------|----------------------|-------------|
// | SMALLINT (7)                                    | 2 adSmallInt         | 2           |
// | INTEGER (8)                                     | 3 adInteger          | 4           |
// | BIGINT (16)                                     | 20 adBigInt          | 8           |
// | NUMERIC, DECIMAL (7, 8, 16 with sub-type 1, 2   | 131 adNumeric        | 19          |
// |   or a scale), INT128 (26), DECFLOAT (24, 25)   |                      |             |
// | FLOAT (10)                                      | 4 adSingle           | 4           |
// | DOUBLE PRECISION (27)                           | 5 adDouble           | 8           |
// | BOOLEAN (23)                                    | 11 adBoolean         | 2           |
// | DATE (12)                                       | 133 adDBDate         | 6           |
// | TIME (13, 28)                                   | 134 adDBTime         | 6           |
// | TIMESTAMP (35, 29)                              | 135 adDBTimeStamp    | 16          |
// | CHAR(n) (14)                                    | 130 adWChar          | n           |
// | VARCHAR(n) (37)                                 | 202 adVarWChar       | n           |
// | BLOB SUB_TYPE TEXT (261, sub-type 1)            | 203 adLongVarWChar   | 536870910   |
// | BLOB (261, other sub-types)                     | 205 adLongVarBinary  | 1073741823  |
// | any other                                       | 202 adVarWChar       | 255         |
//
// Defaults come from RDB$DEFAULT_SOURCE, the clause as written ("DEFAULT 'N/A'" gives N/A), the
// column's own or its domain's. Identity columns are Autoincrement.

// Named so that the four server readers can share a compile (unity build).
namespace firebird {
namespace {

// Text spliced into three WHERE clauses, each of which must give RDB$RELATIONS the alias r. A null
// flag counts as 0, so a relation without one is taken as the user's own.
const QString kUserRelation = QStringLiteral("COALESCE(r.RDB$SYSTEM_FLAG, 0) = 0");

// The characters argument matters only for CHAR and VARCHAR; the other sizes are fixed per type.
AdoType firebirdType(int code, int subType, int scale, qint64 characters) {
    // NUMERIC and DECIMAL are stored as scaled integers, so this test has to come before the
    // switch: code 8 with sub-type 1 and scale -2, a NUMERIC(9,2), gives adNumeric 19, while code
    // 8 with 0 and 0 goes on to adInteger 4. The codes are checked too because sub-type 1 on code
    // 261 means a text blob.
    const bool exact =
        (code == 7 || code == 8 || code == 16) && (subType == 1 || subType == 2 || scale < 0);
    if (exact || code == 24 || code == 25 || code == 26) return {ado::kNumeric, 19};
    switch (code) {
        case 7:
            return {ado::kSmallInt, 2};
        case 8:
            return {ado::kInteger, 4};
        case 16:
            return {ado::kBigInt, 8};
        case 10:
            return {ado::kSingle, 4};
        case 27:
            return {ado::kDouble, 8};
        case 23:
            return {ado::kBoolean, 2};
        case 12:
            return {ado::kDBDate, 6};
        case 13:
        case 28:
            return {ado::kDBTime, 6};
        case 35:
        case 29:
            return {ado::kDBTimeStamp, 16};
        case 14:
            return {ado::kWChar, characters};
        case 37:
            return {ado::kVarWChar, characters};
        case 261:
            return subType == 1 ? AdoType{ado::kLongVarWChar, kLongTextSize}
                                : AdoType{ado::kLongVarBinary, kLongBinarySize};
        default:
            return {ado::kVarWChar, 255};
    }
}

// System-table names are padded with blanks on the right. Only that end is trimmed, so a quoted
// name that begins with a blank stays intact; a null gives empty text.
QString name(const QVariant& value) {
    return rightTrimmed(value.toString());
}

// Tables and views share one system table; RDB$VIEW_BLR, the compiled form of a view's query, is
// null for a table and so tells them apart.
std::vector<CatalogueRows::Object> readObjects(db::Connection& connection) {
    std::vector<CatalogueRows::Object> objects;
    for (const db::Row& r : connection.rows(
             QStringLiteral(
                 "SELECT r.RDB$RELATION_NAME, CASE WHEN r.RDB$VIEW_BLR IS NULL THEN 0 ELSE 1 END,"
                 " r.RDB$VIEW_SOURCE FROM RDB$RELATIONS r WHERE ") +
             kUserRelation))
        objects.push_back({name(r[0]), r[1].toInt() == 1, QDateTime(), textOf(r[2]).trimmed()});
    return objects;
}

// A column takes its type from the RDB$FIELDS row that RDB$FIELD_SOURCE names, its domain. The
// not-null flag and the default are looked up on the column first and on the domain only when the
// column has none.
std::vector<CatalogueRows::Column> readColumns(db::Connection& connection) {
    std::vector<CatalogueRows::Column> columns;
    for (const db::Row& r : connection.rows(
             QStringLiteral(
                 "SELECT rf.RDB$RELATION_NAME, rf.RDB$FIELD_NAME, rf.RDB$FIELD_POSITION, "
                 "f.RDB$FIELD_TYPE,"
                 " f.RDB$FIELD_SUB_TYPE, f.RDB$FIELD_SCALE, f.RDB$CHARACTER_LENGTH,"
                 " COALESCE(rf.RDB$NULL_FLAG, f.RDB$NULL_FLAG, 0),"
                 " COALESCE(rf.RDB$DEFAULT_SOURCE, f.RDB$DEFAULT_SOURCE), rf.RDB$IDENTITY_TYPE"
                 " FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = "
                 "rf.RDB$FIELD_SOURCE"
                 " JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME WHERE ") +
             kUserRelation)) {
        CatalogueRows::Column column;
        column.table = name(r[0]);
        column.name = name(r[1]);
        column.ordinal = r[2].toInt() + 1;  // Firebird counts from 0
        // RDB$CHARACTER_LENGTH counts characters, not bytes, so a VARCHAR(20) in UTF8 gets size 20
        // rather than 80.
        column.type = firebirdType(r[3].toInt(), r[4].toInt(), r[5].toInt(), r[6].toLongLong());
        column.nullable = r[7].toInt() == 0;
        // The flags say that a backslash in a literal is an ordinary character and that the word
        // DEFAULT stands in front: the stored clause DEFAULT 0 gives the number 0.
        column.defaultValue = defaultValue(textOf(r[8]), {false, true});
        // The test is for null, not for the value, because 0 is a valid identity type (GENERATED
        // ALWAYS).
        column.autoIncrement = !r[9].isNull();
        columns.push_back(std::move(column));
    }
    return columns;
}

// A foreign key's columns pair with the referenced key's index segments by position; foreign
// keys come in the order of their index ids, which Firebird hands out in declaration order.
std::vector<CatalogueRows::KeyColumn> readKeys(db::Connection& connection) {
    // One row per key column. The LEFT JOINs keep primary and unique keys, whose related table and
    // column come out as empty text. For a foreign key (A, B) to a key (X, Y), matching the field
    // positions gives A with X at 0 and B with Y at 1; without that match each column would pair
    // with both. The query sets no order, so index id and position go along in the row.
    std::vector<CatalogueRows::KeyColumn> keys;
    for (const db::Row& r : connection.rows(QStringLiteral(
             "SELECT rc.RDB$RELATION_NAME, rc.RDB$CONSTRAINT_NAME, rc.RDB$CONSTRAINT_TYPE, "
             "i.RDB$INDEX_ID,"
             " ref.RDB$RELATION_NAME, s.RDB$FIELD_NAME, rs.RDB$FIELD_NAME, s.RDB$FIELD_POSITION"
             " FROM RDB$RELATION_CONSTRAINTS rc"
             " JOIN RDB$INDICES i ON i.RDB$INDEX_NAME = rc.RDB$INDEX_NAME"
             " JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = rc.RDB$INDEX_NAME"
             " LEFT JOIN RDB$REF_CONSTRAINTS fk ON fk.RDB$CONSTRAINT_NAME = rc.RDB$CONSTRAINT_NAME"
             " LEFT JOIN RDB$RELATION_CONSTRAINTS ref ON ref.RDB$CONSTRAINT_NAME = "
             "fk.RDB$CONST_NAME_UQ"
             " LEFT JOIN RDB$INDEX_SEGMENTS rs ON rs.RDB$INDEX_NAME = ref.RDB$INDEX_NAME"
             " AND rs.RDB$FIELD_POSITION = s.RDB$FIELD_POSITION"
             " WHERE rc.RDB$CONSTRAINT_TYPE IN ('PRIMARY KEY', 'FOREIGN KEY', 'UNIQUE')"))) {
        const QString kind = name(r[2]);
        const int type = kind == QLatin1String("PRIMARY KEY")   ? kPrimaryKey
                         : kind == QLatin1String("FOREIGN KEY") ? kForeignKey
                                                                : kUniqueKey;
        keys.push_back({name(r[0]), name(r[1]), type, r[3].toLongLong(), name(r[4]), name(r[5]),
                        name(r[6]), r[7].toInt()});
    }
    return keys;
}

// Expression indexes have no segments and are left out.
std::vector<CatalogueRows::IndexColumn> readIndexes(db::Connection& connection) {
    // The LEFT JOIN keeps indexes that back no constraint. Their constraint type is null and reads
    // as empty text, so they are not marked as primary.
    std::vector<CatalogueRows::IndexColumn> indexes;
    for (const db::Row& r : connection.rows(QStringLiteral(
             "SELECT i.RDB$RELATION_NAME, i.RDB$INDEX_NAME, COALESCE(i.RDB$UNIQUE_FLAG, 0), "
             "rc.RDB$CONSTRAINT_TYPE,"
             " s.RDB$FIELD_NAME, s.RDB$FIELD_POSITION"
             " FROM RDB$INDICES i JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = i.RDB$INDEX_NAME"
             " LEFT JOIN RDB$RELATION_CONSTRAINTS rc ON rc.RDB$INDEX_NAME = i.RDB$INDEX_NAME"
             " WHERE COALESCE(i.RDB$SYSTEM_FLAG, 0) = 0")))
        indexes.push_back({name(r[0]), name(r[1]), r[2].toInt() == 1,
                           name(r[3]) == QLatin1String("PRIMARY KEY"), name(r[4]), r[5].toInt()});
    return indexes;
}

}  // namespace
}  // namespace firebird

CatalogueRows FirebirdCatalogue::readRows(db::Connection& connection) {
    return {firebird::readObjects(connection), firebird::readColumns(connection), firebird::readKeys(connection),
            firebird::readIndexes(connection)};
}

// The name goes into the statement as given, so the caller must have quoted it.
QString FirebirdCatalogue::firstRowSql(const QString& quotedView) const {
    return QStringLiteral("SELECT FIRST 1 * FROM %1").arg(quotedView);
}

// The LEFT JOIN keeps a relation without columns, as one row with a null column name. The CAST
// gives the parameter a type, which Firebird cannot work out for a bare ? inside UPPER. Names that
// differ only in case, such as Orders and ORDERS, both match; the sort keeps their columns apart.
QString FirebirdCatalogue::matchingColumnsSql() {
    return QStringLiteral(
               "SELECT r.RDB$RELATION_NAME, rf.RDB$FIELD_NAME FROM RDB$RELATIONS r"
               " LEFT JOIN RDB$RELATION_FIELDS rf ON rf.RDB$RELATION_NAME = r.RDB$RELATION_NAME"
               " WHERE UPPER(TRIM(TRAILING FROM r.RDB$RELATION_NAME)) = UPPER(CAST(? AS "
               "VARCHAR(255))) AND ") +
           firebird::kUserRelation + QStringLiteral(" ORDER BY r.RDB$RELATION_NAME, rf.RDB$FIELD_POSITION");
}

}  // namespace qz7::catalogue
