#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QHash>

#include "SqlScript.h"
#include "TestSupport.h"
#include "catalogue/SqliteSchemaText.h"
#include "db/Open.h"
#include "store/StoreAdmin.h"
#include "store/StoreConnection.h"
#include "store/StoreFiles.h"

using namespace qz7;
using catalogue::SqliteTableInfo;

namespace {

// Gives one line per column, index and foreign key, so that a failed comparison shows which of
// them differs. The order of the lists is kept, which makes a different order of indexes or keys a
// difference too.
QString describe(const SqliteTableInfo& info) {
    QStringList lines;
    // A null default and an empty one would both print as default[], so the null one gets the word
    // null after the bracket.
    for (const auto& c : info.columns)
        lines << QStringLiteral("column %1 type[%2] notnull=%3 default[%4]%5 pk=%6")
                     .arg(c.name, c.declaredType)
                     .arg(c.notNull)
                     .arg(c.declaredDefault.toString(),
                          c.declaredDefault.isNull() ? QStringLiteral(" null") : QString())
                     .arg(c.keyPosition);
    for (const auto& i : info.indexes)
        lines << QStringLiteral("index %1 unique=%2 origin=%3 (%4)")
                     .arg(i.name)
                     .arg(i.unique)
                     .arg(i.origin, i.columns.join(u','));
    for (const auto& k : info.foreignKeys) {
        QStringList to;
        for (const QString& t : k.to) to << (t.isNull() ? QStringLiteral("<null>") : t);
        lines << QStringLiteral("fk (%1) -> %2 (%3) update=%4 delete=%5")
                     .arg(k.from.join(u','), k.table, to.join(u','), k.onUpdate, k.onDelete);
    }
    return lines.join(u'\n');
}

// Tables are set aside in this form until sqlite_master has been read to its end, because the rows
// of a table's indexes come after its own row.
struct TableText {
    QString name;
    QString sql;
};

// Reads every table of the file both ways. Returns the tables the statement reader did not
// follow; every table it follows must read exactly as the pragmas report it.
QStringList expectTextReadsAsPragmas(const QString& path) {
    const db::ConnectionPtr connection =
        db::open(QStringLiteral("Provider=SQLite;Data Source=") + path);
    // Keyed by the case-folded table name, as SQLite compares table names without regard to case;
    // the lookup further down must fold its key in the same way.
    QHash<QString, std::vector<catalogue::SqliteIndexText>> indexes;
    std::vector<TableText> tables;
    // The rowid order is what puts each table's indexes into the vector in the order they were
    // made. The reader is given no other hint of that order, and the comparison depends on it.
    for (const db::Row& r : connection->rows(QStringLiteral(
             "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY rowid"))) {
        // An automatic index, which SQLite makes for a UNIQUE or PRIMARY KEY constraint, has no
        // SQL. It is still passed on, with a null string, so that its name and its place among the
        // others are known. Internal tables such as sqlite_sequence, which AUTOINCREMENT brings
        // in, are left out, and views and triggers match neither branch.
        if (r[0].toString() == QLatin1String("index"))
            indexes[r[2].toString().toCaseFolded()].push_back(
                {r[1].toString(), r[3].isNull() ? QString() : r[3].toString()});
        else if (r[0].toString() == QLatin1String("table") &&
                 !r[1].toString().startsWith(QLatin1String("sqlite_")))
            tables.push_back({r[1].toString(), r[3].toString()});
    }
    QStringList notFollowed;
    for (const TableText& table : tables) {
        // A table without indexes is not in the hash, and value() then gives an empty vector.
        const auto fromText =
            catalogue::sqliteTableInfoFromText(table.sql, indexes.value(table.name.toCaseFolded()));
        // An empty result means that the reader declined the statement, which is no failure here.
        // The caller decides which names it expects.
        if (!fromText) {
            notFollowed << table.name;
            continue;
        }
        const SqliteTableInfo asked = catalogue::sqliteTableInfo(*connection, table.name);
        // The first check prints a readable difference. The second compares the structures
        // themselves, since joined text can hide one: a column named "a,b" and the two columns a
        // and b print alike.
        EXPECT_EQ(describe(*fromText), describe(asked)) << qPrintable(table.sql);
        EXPECT_TRUE(*fromText == asked) << qPrintable(table.sql);
    }
    return notFollowed;
}

class SqliteSchemaText : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so idle connections to the test files are
    // closed while the folder still exists. Connections that are locals of a test or helper have
    // been released by then.
    void TearDown() override { db::closeIdleConnections(); }
    // The counter gives each call a file of its own, source1.db, source2.db and so on, so one test
    // can build several databases without their tables meeting.
    QString sourceWith(const QStringList& statements) {
        const QString path = folder.file(QStringLiteral("source%1.db").arg(++files));
        test::createSqliteFile(path, statements);
        return path;
    }
    test::TempFolder folder;
    int files = 0;
};

TEST_F(SqliteSchemaText, ReadsEveryFormOfTheGrammarAsThePragmasReportIt) {
    // An index or ALTER TABLE must stand after the table it names. Some neighbours differ only in
    // a detail that changes the answer: the column form INTEGER PRIMARY KEY DESC in R2 is an
    // ordinary key with an index, while the table form PRIMARY KEY (id DESC) in R4 still makes id
    // the rowid. R5 declares five keys but gets three indexes, because SQLite drops a repeat of
    // the same columns in the same order; (a, b), (b) and (b, a) remain.
    const QStringList schema = {
        // Quoted names of every kind, a composite key and an index over them.
        QStringLiteral("CREATE TABLE \"Order Lines\" (\"Line No\" INTEGER, [Qty] INT, `Price` REAL,"
                       " 'Note' TEXT, \"a\"\"b\" TEXT, PRIMARY KEY (\"Line No\", [qty]))"),
        QStringLiteral("CREATE INDEX \"ix \"\"q\"\"\" ON \"Order Lines\" (\"a\"\"b\", [Qty] DESC)"),
        // Comments wherever blanks may stand, and commas inside strings and comments.
        QStringLiteral("CREATE TABLE C (\n  a INT, -- PRIMARY KEY is only a comment here\n"
                       "  b /* UNIQUE */ VARCHAR /* size */ (10) NOT NULL DEFAULT ( /* c */ 'x, y' ),\n"
                       "  c TEXT DEFAULT 'a,b' /* , d INT */)"),
        // Generated columns are not reported; their keys are.
        QStringLiteral("CREATE TABLE G (a INT, b INT GENERATED ALWAYS AS (a * 2) STORED, c AS (a + 1),"
                       " d TEXT UNIQUE, e INT GENERATED ALWAYS AS (a) VIRTUAL NOT NULL UNIQUE)"),
        // WITHOUT ROWID: key columns are NOT NULL; an INTEGER key's index comes last.
        QStringLiteral("CREATE TABLE W1 (k TEXT PRIMARY KEY, v INT UNIQUE) WITHOUT ROWID"),
        QStringLiteral("CREATE TABLE W2 (id INTEGER PRIMARY KEY, u INT UNIQUE, v INT UNIQUE) WITHOUT ROWID"),
        QStringLiteral("CREATE TABLE W3 (a INT, b INT, c INT, PRIMARY KEY (b, a)) WITHOUT ROWID"),
        // Foreign keys: without a column list, several columns, every action, the last one
        // winning, MATCH and deferral clauses, a column added later.
        QStringLiteral("CREATE TABLE P (a INT, b INT, PRIMARY KEY (a, b))"),
        QStringLiteral("CREATE TABLE K (x INT REFERENCES P, y INT, z INT REFERENCES \"P\" (b) ON "
                       "DELETE SET NULL DEFERRABLE INITIALLY DEFERRED NOT NULL,"
                       " FOREIGN KEY (y, Z) REFERENCES P ON DELETE CASCADE ON UPDATE SET NULL,"
                       " FOREIGN KEY (x) REFERENCES [P] (a) MATCH FULL NOT DEFERRABLE,"
                       " CONSTRAINT fk3 FOREIGN KEY (Y) REFERENCES P(b) ON UPDATE SET DEFAULT"
                       " ON DELETE RESTRICT ON UPDATE NO ACTION)"),
        QStringLiteral("ALTER TABLE K ADD COLUMN w TEXT DEFAULT 'x' REFERENCES P"),
        // Defaults: signs, strings with quotes and commas, expressions, names, blobs.
        QStringLiteral("CREATE TABLE D (a INT DEFAULT -5, b REAL DEFAULT +1.5e3, c TEXT DEFAULT "
                       "'it''s, fine', d DEFAULT (1 + 2), e DEFAULT ((3)), f DEFAULT CURRENT_TIMESTAMP,"
                       " g DEFAULT NULL, h DEFAULT TRUE, i BLOB DEFAULT x'00FF', j DEFAULT \"quoted\","
                       " k DEFAULT - 7, l integer DEFAULT 0x1F, m Text DEFAULT (lower('ABC')),"
                       " n DEFAULT (' padded '), o DEFAULT -0.5, p DEFAULT 'x' DEFAULT 'y')"),
        // Rowid aliases and the keys that are not.
        QStringLiteral("CREATE TABLE R1 (id INTEGER PRIMARY KEY AUTOINCREMENT, u TEXT UNIQUE)"),
        QStringLiteral("CREATE TABLE R2 (id integer PRIMARY KEY DESC)"),
        QStringLiteral("CREATE TABLE R3 (id INT PRIMARY KEY)"),
        QStringLiteral("CREATE TABLE R4 (id INTEGER, v TEXT, PRIMARY KEY (id DESC))"),
        QStringLiteral("CREATE TABLE R5 (a, b, UNIQUE (a, b), PRIMARY KEY (a, b), UNIQUE (b),"
                       " UNIQUE (b ASC), UNIQUE (b, a))"),
        QStringLiteral("CREATE TABLE R6 (a TEXT UNIQUE PRIMARY KEY ON CONFLICT ABORT)"),
        QStringLiteral("CREATE TABLE R7 (a INTEGER, b INT, PRIMARY KEY (a AUTOINCREMENT))"),
        // Constraint names, and table constraints without a comma between them.
        QStringLiteral("CREATE TABLE N (a INT CONSTRAINT pk PRIMARY KEY CONSTRAINT nn NOT NULL,"
                       " b INT CONSTRAINT u1 UNIQUE, c INT CONSTRAINT chk CHECK (c > 0) CONSTRAINT"
                       " d DEFAULT 1 COLLATE NOCASE NULL, CONSTRAINT u2 UNIQUE (b, c) CONSTRAINT chk2"
                       " CHECK (b <> c) UNIQUE (c))"),
        // Indexes in their order, among other statements; unique, partial, collated, named by
        // a string, on a column whose name is a keyword.
        QStringLiteral("CREATE TABLE I (a INT, \"b c\" TEXT, key INT)"),
        QStringLiteral("CREATE INDEX i1 ON I (a)"),
        QStringLiteral("CREATE TABLE Between1 (x INT)"),
        QStringLiteral("CREATE UNIQUE INDEX i2 ON I (\"b c\" COLLATE NOCASE DESC, KEY) WHERE a > 0"),
        QStringLiteral("create index if not exists main.i3 on I ('a')"),
        // Types as written, the standard ones in capitals.
        QStringLiteral("CREATE TABLE T (a UNSIGNED BIG INT, b VARCHAR ( 10 ), c DECIMAL(18, -2),"
                       " d DOUBLE PRECISION, e int, f KEY, g blob, h Real, i any, j NVARCHAR(+5))"),
        // The benchmark's tables, and a table made from a query.
        QStringLiteral("CREATE TABLE QZ7TBench00001 (T001ID INTEGER PRIMARY KEY, T001Name VARCHAR(50)"
                       " NOT NULL DEFAULT '', T001Date DATETIME, T001Amount DECIMAL(18,2) DEFAULT 0,"
                       " T001Note TEXT, T001Ref1 INTEGER REFERENCES QZ7TBench00000 (T000ID))"),
        QStringLiteral("CREATE INDEX IX_QZ7TBench00001_Name ON QZ7TBench00001 (T001Name)"),
        QStringLiteral("CREATE TABLE S AS SELECT 1 AS a, 'x' AS b, 2.5 AS c"),
        QStringLiteral("create table if not exists main.lower_t (a int)"),
        QStringLiteral("CREATE TABLE Renamed (a INT UNIQUE)"),
        QStringLiteral("ALTER TABLE Renamed RENAME TO Renamed2"),
    };
    // An empty result means that the reader followed every table. Joining the names makes a
    // failure list the ones it declined.
    EXPECT_EQ(expectTextReadsAsPragmas(sourceWith(schema)).join(u' '), QString());
}

TEST_F(SqliteSchemaText, LeavesWhatItDoesNotFollowToThePragmas) {
    // Each table holds one form that the reader must decline rather than misread. The statement of
    // F5 is plain in itself; it is the index on the expression a + 1 that makes the table one to
    // decline.
    const QStringList schema = {
        QStringLiteral("CREATE TABLE F1 (a \"INTEGER\" PRIMARY KEY)"),
        QStringLiteral("CREATE TABLE F2 (a TEXT PRIMARY KEY) STRICT"),
        QStringLiteral("CREATE TABLE F3 (a INT UNIQUE ON CONFLICT REPLACE, b INT UNIQUE)"),
        QStringLiteral("CREATE TABLE F4 (a TEXT, b TEXT, UNIQUE (a COLLATE NOCASE))"),
        QStringLiteral("CREATE TABLE F5 (a INT)"),
        QStringLiteral("CREATE INDEX ix_f5 ON F5 (a + 1)"),
        QStringLiteral("CREATE TABLE F6 (a INT GENERATED)"),
    };
    EXPECT_EQ(expectTextReadsAsPragmas(sourceWith(schema)).join(u' '),
              QStringLiteral("F1 F2 F3 F4 F5 F6"));
}

// The schemas of the real-world fixtures, without their rows.
TEST_F(SqliteSchemaText, ReadsTheRealWorldSchemas) {
    const QString folderPath = test::fixturesFolder() + QStringLiteral("/realworld");
    // Only an absent folder skips the test. A script missing from a folder that exists fails at
    // the open below.
    if (!QFileInfo(folderPath).isDir())
        GTEST_SKIP() << "the real-world fixtures are absent (set QZ7_FIXTURES or provide ../shared/fixtures/realworld)";
    for (const char* file : {"sakila-sqlite-sakila-schema.sql", "chinook-Chinook_Sqlite.sql"}) {
        QFile script(folderPath + u'/' + QLatin1String(file));
        ASSERT_TRUE(script.open(QIODevice::ReadOnly)) << file;
        QStringList creates;
        // INSERT, DROP and other statements are dropped. CREATE VIEW and CREATE TRIGGER pass this
        // filter and go into the file, though the comparison looks at tables and indexes only.
        for (const QString& statement : test::sqlScriptStatements(QString::fromUtf8(script.readAll())))
            if (statement.trimmed().startsWith(QLatin1String("CREATE"), Qt::CaseInsensitive))
                creates << statement;
        // Guards against a hollow pass: a script split wrongly into few or no statements would
        // leave nothing to compare.
        ASSERT_GT(creates.size(), 10) << file;
        EXPECT_EQ(expectTextReadsAsPragmas(sourceWith(creates)).join(u' '), QString()) << file;
    }
}

// Every table and index of the stores, copied into a plain file.
TEST_F(SqliteSchemaText, ReadsTheStoresSchemas) {
    const QString stores = folder.file(QStringLiteral("stores"));
    ASSERT_TRUE(QDir().mkpath(stores));
    ASSERT_TRUE(store::initStores(stores, QStringLiteral("pw"), true, false).ok);
    QStringList creates;
    for (const QString& file : QDir(stores).entryList(QDir::Files)) {
        const db::ConnectionPtr connection =
            db::open(store::StoreConnectionString(QDir(stores).filePath(file), QStringLiteral("pw")));
        // Automatic indexes have no SQL and are filtered out; the constraints in the copied CREATE
        // TABLE statements make them anew. The rowid order keeps each index after its table.
        for (const db::Row& r : connection->rows(QStringLiteral(
                 "SELECT sql FROM sqlite_master WHERE type IN ('table', 'index') AND sql IS NOT NULL"
                 " AND name NOT LIKE 'sqlite%' ORDER BY rowid")))
            creates << r[0].toString();
        // Drops statements that are the same to the letter. Tables of one name with differing text
        // are dealt with below.
        creates.removeDuplicates();
    }
    ASSERT_GT(creates.size(), 10);
    // The same table may stand in more than one store; the first statement wins.
    QStringList distinct;
    QStringList names;
    for (const QString& sql : creates) {
        // The third word is the name: "CREATE TABLE Foo (a INT)" gives foo. Only a CREATE TABLE is
        // skipped for a name already seen, so index statements all go through.
        const QString name = sql.section(u' ', 2, 2).toCaseFolded();
        if (sql.startsWith(QLatin1String("CREATE TABLE")) && names.contains(name)) continue;
        names << name;
        distinct << sql;
    }
    const QString path = folder.file(QStringLiteral("stores.db"));
    // The file starts without tables, and the statements are run one at a time below, so that one
    // that fails does not keep the later ones from running.
    test::createSqliteFile(path, {});
    const db::ConnectionPtr target = db::open(QStringLiteral("Provider=SQLite;Data Source=") + path);
    for (const QString& sql : distinct) {
        try {
            target->execute(sql);
        } catch (const db::Error&) {
            // An index of a table a former statement left out.
        }
    }
    // The comparison reads what the file really holds, so a statement that failed above takes no
    // part in it.
    EXPECT_EQ(expectTextReadsAsPragmas(path).join(u' '), QString());
}

}  // namespace
