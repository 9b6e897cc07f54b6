/*
 * Checks how values are written as T-SQL literals and how whole tables become INSERT statements.
 * The literal test compares single values with their exact text. The script tests read a SQLite
 * file that the fixture fills with a large table, an empty one and one whose name needs brackets,
 * and check where the statements split, how each one ends and which table an error names.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QTime>

#include "TestSupport.h"
#include "db/Error.h"
#include "db/Open.h"
#include "publisher/DataScript.h"

using namespace qz7;
using publisher::dataScript;
using publisher::sqlServerLiteral;

namespace {

TEST(SqlServerLiteral, EveryKindOfValueAsTSqlWritesIt) {
    // A null value of type string gives NULL, while an empty string gives N''. The negative whole
    // number has a size a double cannot hold exactly, so a detour through floating point would
    // change its last digit. Control characters leave the quotes as NCHAR calls, and the byte
    // array states its length because it starts with a zero byte.
    const struct {
        QVariant value;
        const char* literal;
    } cases[] = {
        {QVariant(), "NULL"},
        {QVariant(QMetaType(QMetaType::QString)), "NULL"},
        {42, "42"},
        {qlonglong(-9007199254740993LL), "-9007199254740993"},
        {1.5, "1.5"},
        {0.1, "0.10000000000000001"},  // every digit the double holds
        {true, "1"},
        {QString(), "N''"},
        {QStringLiteral("O'Brien"), "N'O''Brien'"},
        {QStringLiteral("a\r\nb"), "N'a' + NCHAR(13) + NCHAR(10) + N'b'"},
        {QStringLiteral("\tx"), "N'' + NCHAR(9) + N'x'"},
        {QStringLiteral("ไทย"), "N'ไทย'"},
        {QByteArray("\x00\xff\x10", 3), "0x00FF10"},
        {QDate(2026, 12, 18), "'2026-12-18'"},
        {QTime(8, 5, 1, 20), "'08:05:01.020'"},
        {QDateTime(QDate(2026, 12, 18), QTime(8, 5)), "'2026-12-18T08:05:00.000'"},
    };
    for (const auto& c : cases) EXPECT_EQ(sqlServerLiteral(c.value), QString::fromUtf8(c.literal)) << c.literal;
}

class DataScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        QStringList statements{QStringLiteral("CREATE TABLE Big (BigNo INTEGER PRIMARY KEY, BigName TEXT)"),
                               QStringLiteral("CREATE TABLE Empty (EmptyNo INTEGER)"),
                               QStringLiteral("CREATE TABLE \"Order Details\" (OdNo INTEGER, OdNote TEXT)"),
                               QStringLiteral("INSERT INTO \"Order Details\" VALUES (1, 'it''s'), (2, NULL)")};
        // The recursive query counts i from 1 to 2500, so row i carries the name 'row i' and a
        // split can be recognised by its number.
        statements << QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2500) "
            "INSERT INTO Big SELECT i, 'row ' || i FROM n");
        test::createSqliteFile(path, statements);
        source = db::open(QStringLiteral("Provider=SQLite;Data Source=") + path);
    }
    void TearDown() override {
        source.reset();
        db::closeIdleConnections();
    }

    test::TempFolder folder;
    // Initialised from folder, so it has to be declared after it.
    const QString path = folder.file(QStringLiteral("rows.db"));
    db::ConnectionPtr source;
};

TEST_F(DataScriptTest, RowsGoInStatementsOfAtMostAThousandInTheOrderGiven) {
    const QString script = dataScript(*source, {"Order Details", "Empty", "Big"}, QStringLiteral("GO"));
    EXPECT_TRUE(script.startsWith(QStringLiteral("INSERT INTO [Order Details] (OdNo, OdNote) VALUES\r\n"
                                                 "(1, N'it''s'),\r\n(2, NULL)\r\nGO\r\n\r\n")))
        << script.left(200).toStdString();
    // 2500 rows make statements of 1000, 1000 and 500. With the single one for Order Details that
    // gives four GO lines, and the empty table adds none. SQL Server takes at most 1000 rows in
    // one VALUES list.
    EXPECT_EQ(script.count(QStringLiteral("INSERT INTO Big (BigNo, BigName) VALUES\r\n")), 3);
    EXPECT_EQ(script.count(QStringLiteral("\r\nGO\r\n")), 4);
    EXPECT_FALSE(script.contains(QStringLiteral("Empty")));
    // The statements split after rows 1000 and 2000.
    EXPECT_TRUE(script.contains(QStringLiteral("(1000, N'row 1000')\r\nGO\r\nINSERT INTO Big")));
    EXPECT_TRUE(script.contains(QStringLiteral("(2000, N'row 2000')\r\nGO\r\nINSERT INTO Big")));
    // A blank line follows the last GO of a table, but not a GO between two statements of the same
    // table.
    EXPECT_TRUE(script.endsWith(QStringLiteral("(2500, N'row 2500')\r\nGO\r\n\r\n")));
    EXPECT_FALSE(script.contains(u'\n' + QString(u'\n'))) << "a bare line feed";
}

// Big can be read and Gone does not exist, so the message has to name the table that failed and
// not just the first in the list.
TEST_F(DataScriptTest, ATableThatCannotBeReadIsNamed) {
    try {
        dataScript(*source, {"Big", "Gone"}, QStringLiteral("GO"));
        FAIL() << "no error";
    } catch (const db::Error& error) {
        EXPECT_TRUE(error.text().contains(QStringLiteral("\"Gone\""))) << error.text().toStdString();
    }
}

}  // namespace
