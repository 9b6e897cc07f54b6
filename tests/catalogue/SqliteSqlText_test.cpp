/*
 * Tests the functions that interpret pieces of SQLite schema text by themselves, without opening a
 * database. They turn a declared type into a type number and size, a default expression into a
 * typed value, a CREATE TABLE into the names of its constraints, and a CREATE VIEW into its query.
 * The inputs lean on what misleads a plain text search: keywords inside quotes or comments,
 * doubled quotes and parentheses that do not pair up.
 */
#include <gtest/gtest.h>

#include "catalogue/SqliteConstraintNames.h"
#include "catalogue/SqliteSqlText.h"
#include "catalogue/SqliteTypeMap.h"

using namespace qz7::catalogue;

namespace {

TEST(SqliteTypeMap, DeclaredTypeToAdoTypeAndSize) {
    struct Case {
        const char* declared;
        int type;
        qint64 size;
    };
    // Letter case and repeated blanks do not matter. A size in parentheses counts for text and
    // binary types, so VARCHAR(50) gives 50 and plain VARCHAR 255, but DECIMAL(10,2) keeps 19.
    // TEXT changes its type number as well once it has a size. An unknown or empty type is treated
    // like VARCHAR: GEOMETRY gives 255 and SOMETYPE(30) gives 30.
    const Case cases[] = {
        {"INTEGER", 3, 4},
        {"int", 3, 4},
        {"LONG", 3, 4},
        {"BIGINT", 20, 8},
        {"unsigned big int", 20, 8},
        {"SMALLINT", 2, 2},
        {"SHORT", 2, 2},
        {"TINYINT", 17, 1},
        {"BYTE", 17, 1},
        {"BOOLEAN", 11, 2},
        {"bool", 11, 2},
        {"BIT", 11, 2},
        {"YESNO", 11, 2},
        {"REAL", 5, 8},
        {"FLOAT", 5, 8},
        {"DOUBLE", 5, 8},
        {"double  precision", 5, 8},
        {"SINGLE", 4, 4},
        {"CURRENCY", 6, 8},
        {"MONEY", 6, 8},
        {"DECIMAL(10,2)", 131, 19},
        {"NUMERIC", 131, 19},
        {"DATE", 7, 8},
        {"DATETIME", 7, 8},
        {"TIMESTAMP", 7, 8},
        {"TIME", 7, 8},
        {"VARCHAR(50)", 202, 50},
        {"nvarchar (40)", 202, 40},
        {"CHAR(10)", 202, 10},
        {"TEXT(20)", 202, 20},
        {"VARCHAR", 202, 255},
        {"TEXT", 203, 536870910},
        {"MEMO", 203, 536870910},
        {"LONGTEXT", 203, 536870910},
        {"CLOB", 203, 536870910},
        {"NTEXT", 203, 536870910},
        {"BLOB", 205, 1073741823},
        {"IMAGE", 205, 1073741823},
        {"LONGBINARY", 205, 1073741823},
        {"OLEOBJECT", 205, 1073741823},
        {"BINARY(16)", 128, 16},
        {"VARBINARY(100)", 204, 100},
        {"GUID", 72, 16},
        {"UNIQUEIDENTIFIER", 72, 16},
        {"", 202, 255},
        {"GEOMETRY", 202, 255},
        {"SOMETYPE(30)", 202, 30},
    };
    for (const Case& c : cases) {
        const SqliteColumnType mapped = sqliteColumnType(QString::fromLatin1(c.declared));
        EXPECT_EQ(mapped.adoType, c.type) << c.declared;
        EXPECT_EQ(mapped.definedSize, c.size) << c.declared;
    }
}

TEST(SqliteDefaultValue, LiteralsBecomeValuesOtherExpressionsStayText) {
    struct Case {
        QVariant declared;  // as pragma table_info reports it
        QVariant value;
    };
    // Parentheres are removed only when they enclose the whole expression around a literal. "(7)"
    // becomes 7, but "(1) + (2)" also begins and ends with a parenthesis, and cutting those would
    // leave "1) + (2". NULL and a missing default both become an empty string, not a null value.
    const Case cases[] = {
        {QStringLiteral("'N/A'"), QStringLiteral("N/A")},
        {QStringLiteral("'it''s'"), QStringLiteral("it's")},
        {QStringLiteral("''"), QStringLiteral("")},
        {QStringLiteral("\"dq\""), QStringLiteral("dq")},
        {QStringLiteral("0"), qlonglong(0)},
        {QStringLiteral("-1"), qlonglong(-1)},
        {QStringLiteral("1.5"), 1.5},
        {QStringLiteral("1e3"), 1000.0},
        {QStringLiteral("0x10"), qlonglong(16)},
        {QStringLiteral("(7)"), qlonglong(7)},
        {QStringLiteral("('x')"), QStringLiteral("x")},
        {QStringLiteral("NULL"), QStringLiteral("")},
        {QVariant(), QStringLiteral("")},
        {QStringLiteral("TRUE"), qlonglong(1)},
        {QStringLiteral("false"), qlonglong(0)},
        {QStringLiteral("CURRENT_TIMESTAMP"), QStringLiteral("CURRENT_TIMESTAMP")},
        {QStringLiteral("(datetime('now'))"), QStringLiteral("(datetime('now'))")},
        {QStringLiteral("(1) + (2)"), QStringLiteral("(1) + (2)")},
    };
    for (const Case& c : cases) {
        const QVariant value = sqliteDefaultValue(c.declared);
        EXPECT_EQ(value, c.value) << c.declared.toString().toStdString();
        // QVariant compares numbers across types, so an integer 1000 would equal the expected
        // 1000.0. The type needs a check of its own.
        EXPECT_EQ(value.typeId(), c.value.typeId()) << c.declared.toString().toStdString();
    }
}

TEST(SqliteConstraintNames, NamesFollowTheirOwnConstraintOnly) {
    // A name belongs to the one constraint that follows it. In column b, nb is used up by NOT
    // NULL, so the first REFERENCES has no name and only the second is called "fk b".
    const ConstraintNames names = sqliteConstraintNames(QStringLiteral(
        "CREATE TABLE \"T (x)\" ( -- PRIMARY KEY in a comment\n"
        "  [primary] INT CONSTRAINT \"pk \"\"main\"\"\" PRIMARY KEY,\n"
        "  b TEXT CONSTRAINT nb NOT NULL REFERENCES P (id) CONSTRAINT `fk b` REFERENCES Q,\n"
        "  c TEXT CHECK (c <> 'UNIQUE') UNIQUE /* UNIQUE */,\n"
        "  d INT CONSTRAINT 'uq d' UNIQUE,\n"
        "  CONSTRAINT fk_cd FOREIGN KEY (c, d) REFERENCES R (x, y),\n"
        "  UNIQUE (d COLLATE NOCASE, \"b\"),\n"
        "  CONSTRAINT uq_bc UNIQUE ([b], c)) WITHOUT ROWID"));
    EXPECT_EQ(names.primaryKey, QStringLiteral("pk \"main\""));
    // An unnamed key leaves an empty entry instead of being skipped, so the positions in the list
    // still match the order of the keys in the statement.
    EXPECT_EQ(names.foreignKeys, QStringList({"", "fk b", "fk_cd"}));
    QStringList uniques;
    // Written as name:columns, so an unnamed constraint begins with the colon, as in ":d,b" for
    // the UNIQUE over d and b.
    for (const UniqueConstraint& u : names.uniques) uniques << u.name + u':' + u.columns.join(u',');
    EXPECT_EQ(uniques, QStringList({":c", "uq d:d", ":d,b", "uq_bc:b,c"}));
}

TEST(SqliteViewQueryText, TextAfterTheViewsAs) {
    // The query starts after the first AS outside quotes; the view's own name and the column "b AS
    // c" must not count, nor the later AS within the query. Blanks and line breaks right after
    // that AS go, while those inside the query and the final semicolon stay.
    EXPECT_EQ(viewQueryText(QStringLiteral(
                  "CREATE VIEW \"as\" (a, \"b AS c\") AS\r\n  SELECT 1 AS a,\r\n 2;")),
              QStringLiteral("SELECT 1 AS a,\r\n 2;"));
    EXPECT_EQ(viewQueryText(QStringLiteral("create view [v as w] as select x from t")),
              QStringLiteral("select x from t"));
    // Without an AS there is no query, and the result is empty rather than an error.
    EXPECT_EQ(viewQueryText(QStringLiteral("CREATE VIEW v")), QString());
}

}  // namespace
