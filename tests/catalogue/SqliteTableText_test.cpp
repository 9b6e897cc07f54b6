/*
 * Tests the rewriting of a CREATE TABLE statement under a new name with its foreign keys, its
 * primary and unique keys, or both left out. Most checks compare the result letter by letter, so
 * blanks, comments and the clauses that stay are covered as well. The last test runs a rewritten
 * statement in SQLite and asks the database which keys and checks the new table has.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "catalogue/SqliteTableText.h"
#include "db/Open.h"

using namespace qz7::catalogue;

namespace {

// The first flag leaves out foreign key clauses, the second PRIMARY KEY and UNIQUE. An empty {}
// leaves out nothing, so that only the table name changes.
constexpr KeyClauses kForeign{true, false};
constexpr KeyClauses kKeys{false, true};
constexpr KeyClauses kAll{true, true};

TEST(SqliteTableText, LeavesOutTheAskedKeyClausesAndKeepsTheRest) {
    struct Case {
        const char* sql;
        KeyClauses without;
        const char* expected;
    };
    // A clause goes together with its CONSTRAINT name, its conflict or action words and, for a
    // table constraint, its comma. With kAll, the list "a INT, b INT, CONSTRAINT pk ..., UNIQUE
    // (b), CHECK (a <> b), CONSTRAINT fk ..." shrinks to "a INT, b INT, CHECK (a <> b)". A comma
    // or blank left behind would fail the comparison, and a stray comma would also be a syntax
    // error in SQLite.
    const Case cases[] = {
        // Only the name changes when nothing is left out.
        {"CREATE TABLE T(a INT)", {}, "CREATE TABLE \"n\" (a INT)"},
        {"CREATE TABLE \"my table\" (a INT)", {}, "CREATE TABLE \"n\" (a INT)"},
        // Column constraints, with their CONSTRAINT names.
        {"CREATE TABLE T (id INTEGER PRIMARY KEY AUTOINCREMENT, pid INT REFERENCES P(id))", kAll,
         "CREATE TABLE \"n\" (id INTEGER, pid INT)"},
        {"CREATE TABLE T (id INTEGER CONSTRAINT pk PRIMARY KEY DESC ON CONFLICT ABORT NOT NULL)",
         kKeys, "CREATE TABLE \"n\" (id INTEGER NOT NULL)"},
        {"CREATE TABLE T (a TEXT UNIQUE ON CONFLICT REPLACE COLLATE NOCASE DEFAULT 'x')", kKeys,
         "CREATE TABLE \"n\" (a TEXT COLLATE NOCASE DEFAULT 'x')"},
        // A foreign key clause with its actions; NOT NULL after it is a constraint of its own.
        {"CREATE TABLE T (p INT CONSTRAINT fk REFERENCES P (id) ON DELETE SET NULL ON UPDATE NO "
         "ACTION MATCH SIMPLE NOT DEFERRABLE INITIALLY DEFERRED NOT NULL DEFAULT -1)",
         kForeign, "CREATE TABLE \"n\" (p INT NOT NULL DEFAULT -1)"},
        {"CREATE TABLE T (p INT REFERENCES P DEFERRABLE CHECK (p > 0))", kForeign,
         "CREATE TABLE \"n\" (p INT CHECK (p > 0))"},
        // Only the asked kind goes.
        {"CREATE TABLE T (id INT PRIMARY KEY, p INT REFERENCES P(id), u INT UNIQUE)", kForeign,
         "CREATE TABLE \"n\" (id INT PRIMARY KEY, p INT, u INT UNIQUE)"},
        {"CREATE TABLE T (id INT PRIMARY KEY, p INT REFERENCES P(id), u INT UNIQUE)", kKeys,
         "CREATE TABLE \"n\" (id INT, p INT REFERENCES P(id), u INT)"},
        // Table constraints; CHECK stays.
        {"CREATE TABLE T (a INT, b INT, CONSTRAINT pk PRIMARY KEY (a, b), UNIQUE (b), "
         "CHECK (a <> b), CONSTRAINT fk FOREIGN KEY (b) REFERENCES P (id) ON DELETE CASCADE)",
         kAll, "CREATE TABLE \"n\" (a INT, b INT, CHECK (a <> b))"},
        // Types with sizes, defaults in parentheses, generated columns, comments.
        {"CREATE TABLE T (\n  a DECIMAL(10, 2) DEFAULT (1 + 2) PRIMARY KEY, -- the key\n"
         "  b INT GENERATED ALWAYS AS (a * 2) STORED UNIQUE\n)",
         kKeys,
         "CREATE TABLE \"n\" (\n  a DECIMAL(10, 2) DEFAULT (1 + 2), -- the key\n  b INT GENERATED "
         "ALWAYS AS (a * 2) STORED\n)"},
        // A table without its primary key cannot be WITHOUT ROWID.
        {"CREATE TABLE T (a INT PRIMARY KEY) WITHOUT ROWID", kKeys, "CREATE TABLE \"n\" (a INT)"},
        {"CREATE TABLE T (a INT PRIMARY KEY) WITHOUT ROWID, STRICT", kKeys,
         "CREATE TABLE \"n\" (a INT) STRICT"},
        {"CREATE TABLE T (a INT PRIMARY KEY) STRICT, WITHOUT ROWID", kKeys,
         "CREATE TABLE \"n\" (a INT) STRICT"},
        {"CREATE TABLE T (a INT PRIMARY KEY) WITHOUT ROWID", kForeign,
         "CREATE TABLE \"n\" (a INT PRIMARY KEY) WITHOUT ROWID"},
        // Names that read like keywords stay names.
        {"CREATE TABLE T (\"primary\" INT, [unique] INT REFERENCES P)", kAll,
         "CREATE TABLE \"n\" (\"primary\" INT, [unique] INT)"},
    };
    // The new name is passed already quoted and appears in the result just as given, followed by
    // one blank even where the original had none, as in T(a INT).
    for (const Case& c : cases)
        EXPECT_EQ(
            sqliteCreateTableText(QString::fromUtf8(c.sql), QStringLiteral("\"n\""), c.without),
            QString::fromUtf8(c.expected))
            << c.sql;
}

TEST(SqliteTableText, TellsWithoutRowidTablesAndRefusesOtherStatements) {
    EXPECT_TRUE(
        sqliteWithoutRowid(QStringLiteral("CREATE TABLE T (a INT PRIMARY KEY) WITHOUT ROWID")));
    // The words stand here inside a quoted column name, so a plain search of the text would give
    // the wrong answer.
    EXPECT_FALSE(
        sqliteWithoutRowid(QStringLiteral("CREATE TABLE T (a INT, \"WITHOUT ROWID\" INT)")));
    // Anything but a CREATE TABLE is refused with an exception, so a caller never gets back a
    // statement under the wrong kind.
    EXPECT_THROW(
        sqliteCreateTableText(QStringLiteral("CREATE VIEW V AS SELECT 1"), QStringLiteral("n")),
        qz7::db::Error);
}

// What the text gives SQLite itself: the table it makes has no keys left.
TEST(SqliteTableText, SqliteTakesTheTextItGives) {
    qz7::test::TempFolder folder;
    const QString path = folder.file(QStringLiteral("t.db"));
    const QString original = QStringLiteral(
        "CREATE TABLE T (id INTEGER PRIMARY KEY AUTOINCREMENT, code TEXT NOT NULL UNIQUE, "
        "p INT REFERENCES T(id) ON DELETE CASCADE, CHECK (code <> ''))");
    // Both tables go into one file, which also shows that SQLite accepts the rewritten text. U
    // loses AUTOINCREMENT along with its PRIMARY KEY, since the word is valid only there.
    qz7::test::createSqliteFile(
        path, {original, sqliteCreateTableText(original, QStringLiteral("U"), kAll)});
    auto connection = qz7::db::open(QStringLiteral("Provider=SQLite;Data Source=") + path);
    // index_list also reports automatic indexes, so an empty answer shows that the UNIQUE on code
    // is gone. An INTEGER PRIMARY KEY is the rowid itself and has no index to list.
    EXPECT_TRUE(connection->rows(QStringLiteral("PRAGMA index_list(U)")).empty());
    EXPECT_TRUE(connection->rows(QStringLiteral("PRAGMA foreign_key_list(U)")).empty());
    // NOT NULL accepts an empty string and the other columns may be null, so only the CHECK can
    // refuse this row. It must therefore have survived the rewriting.
    EXPECT_THROW(connection->execute(QStringLiteral("INSERT INTO U (code) VALUES ('')")),
                 qz7::db::Error);
}

}  // namespace
