/*
 * Runs the table comparison over small SQLite files and stores built for each test, and pins the
 * lines it reports, their order and the errors that end it. Each test turns SQL statements into
 * connection texts, hands them to runTableComparison with a sink that collects what it is told,
 * and compares the collected lines. Lines starting with 0 stand for tables missing in To, 1 for
 * tables missing in From, 2 for differing column counts. The sink belongs to the fixture, so lines
 * found before an error can still be read after the exception has been caught.
 */
#include <gtest/gtest.h>

#include <functional>

#include "TestSupport.h"
#include "compare/CompareLines.h"
#include "compare/TableComparison.h"
#include "db/Open.h"
#include "store/StoreAdmin.h"
#include "store/StoreConnection.h"
#include "store/StoreFiles.h"

using namespace qz7;
using compare::CompareError;
using compare::Side;
using test::TempFolder;

namespace {

// Lines in the order the run found them.
class Collector : public compare::CompareSink {
public:
    // Counts the calls besides emptying the list, so a test can tell that a run cleared exactly
    // once even when it had no lines to report.
    void clearLines() override {
        lines.clear();
        ++clears;
    }
    void addLine(const QString& line) override { lines << line; }
    // The guard matters because calling an empty std::function throws std::bad_function_call.
    void pump() override {
        if (onPump) onPump();
    }
    QStringList lines;
    int clears = 0;
    std::function<void()> onPump;
};

QString sqliteText(const QString& path) {
    return QStringLiteral("Provider=SQLite;Data Source=") + path;
}

// GoogleTest builds a new fixture object for each TEST_F, so folder, sink and file counter start
// afresh in every test. Within one test they are shared by all runs.
class TableComparison : public ::testing::Test {
protected:
    // TearDown comes before the members are destroyed, so idle connections to the test's files are
    // closed while the folder still exists.
    void TearDown() override { db::closeIdleConnections(); }

    // Creates the file from the statements and returns its connection text, not its path, ready to
    // pass as From or To.
    QString sqliteFile(const QString& name, const QStringList& statements) {
        const QString path = folder.file(name);
        test::createSqliteFile(path, statements);
        return sqliteText(path);
    }
    // The lines of one run, in the order they were found.
    QStringList run(const QString& from, const QString& to, bool fields) {
        compare::runTableComparison({from, to, fields}, sink);
        return sink.lines;
    }
    // Each call on files of its own.
    QStringList run(const QStringList& from, const QStringList& to, bool fields) {
        // The counter goes up before the names are made: the first call uses from1.db and to1.db,
        // the second from2.db and to2.db. Tables of an earlier call therefore cannot show up in a
        // later one.
        ++files;
        return run(sqliteFile(QStringLiteral("from%1.db").arg(files), from),
                   sqliteFile(QStringLiteral("to%1.db").arg(files), to), fields);
    }
    // The error that ends a run; fails the test when the run ends without one.
    CompareError failure(const QString& from, const QString& to) {
        // Catches CompareError alone. Any other exception leaves the helper and fails the test, so
        // an error that reaches the caller without a side is noticed.
        try {
            compare::runTableComparison({from, to, true}, sink);
        } catch (const CompareError& error) {
            return error;
        }
        // ADD_FAILURE records the failure and goes on, whereas FAIL would return without a value
        // and cannot be used in a function that returns one. The error built below only satisfies
        // the return type; the test has failed by then.
        ADD_FAILURE() << "the run ended without an error";
        return CompareError(Side::From, db::Error(0, QString()));
    }

    TempFolder folder;
    Collector sink;
    int files = 0;
};

// One row of the table in LinesForEachKindOfDifference: the statements for both databases, whether
// column counts are compared, and the exact lines expected. The text in what is printed when a row
// fails.
struct Case {
    const char* what;
    QStringList from;
    QStringList to;
    bool fields;
    QStringList lines;  // in the order they are found
};

// Each row isolates one difference. Views give no line whichever side lacks them, and columns are
// compared by number alone: three columns with other names match Stock, while one column against
// its three gives "3 / 1", From's count first.
TEST_F(TableComparison, LinesForEachKindOfDifference) {
    const QString stock =
        QStringLiteral("CREATE TABLE Stock (StkCode TEXT, StkQty REAL, StkNote TEXT)");
    const QString view = QStringLiteral("CREATE VIEW VStock AS SELECT StkCode FROM Stock");
    const Case cases[] = {
        {"identical databases", {stock, view}, {stock, view}, true, {}},
        {"equal counts, other column names",
         {stock},
         {"CREATE TABLE Stock (a INTEGER, b INTEGER, c INTEGER)"},
         true,
         {}},
        {"counts differ, not compared", {stock}, {"CREATE TABLE Stock (StkCode TEXT)"}, false, {}},
        {"counts differ",
         {stock},
         {"CREATE TABLE Stock (StkCode TEXT)"},
         true,
         {"2 - Stock New Fields / Exist Fields = 3 / 1"}},
        {"view only in From", {stock, view}, {stock}, true, {}},
        {"view only in To", {stock}, {stock, view}, true, {}},
        {"table only in From",
         {stock, "CREATE TABLE Lot (LotNo TEXT)"},
         {stock},
         true,
         {"0 - Lot -  Table Not Found."}},
        {"table only in To",
         {stock},
         {stock, "CREATE TABLE Lot (LotNo TEXT)"},
         true,
         {"1 - Lot -  No Longer use Table"}},
        // SQLite matches names without regard to letter case: the same table, From's name shown.
        {"names differ in letter case",
         {stock},
         {"CREATE TABLE STOCK (a, b, c, d)"},
         true,
         {"2 - Stock New Fields / Exist Fields = 3 / 4"}},
        {"names differ in letter case, counts equal",
         {stock},
         {"CREATE TABLE stock (a, b, c)"},
         true,
         {}},
        {"name with blanks and a percent sign",
         {"CREATE TABLE \"Order %1 Lines\" (a)"},
         {},
         true,
         {"0 - Order %1 Lines -  Table Not Found."}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.from, c.to, c.fields), c.lines) << c.what;
        // One clear is expected for every row, also for those that end with an empty list. The
        // count is set back below because the same sink serves all rows.
        EXPECT_EQ(sink.clears, 1) << c.what;
        sink.clears = 0;
        db::closeIdleConnections();
    }
}

// The order found and the order shown are separate matters, so the same run is checked twice. All
// three shared tables differ in letter case or count: zeta has 2 columns against 1, Shared 3
// against 2, aShared 1 against 2.
TEST_F(TableComparison, SortedLinesGroupTheKindsAndIgnoreLetterCase) {
    const QStringList lines = run(
        QStringList{"CREATE TABLE zeta (a, b)", "CREATE TABLE Banana (a)", "CREATE TABLE apple (a)",
                    "CREATE TABLE Shared (a, b, c)", "CREATE TABLE aShared (a)"},
        QStringList{"CREATE TABLE Cherry (a)", "CREATE TABLE shared (a, b)",
                    "CREATE TABLE ZETA (a)", "CREATE TABLE ashared (a, b)",
                    "CREATE TABLE berry (a)"},
        true);
    // Found: From's pass in catalogue order, then To's.
    EXPECT_EQ(lines,
              (QStringList{
                  "2 - zeta New Fields / Exist Fields = 2 / 1", "0 - Banana -  Table Not Found.",
                  "0 - apple -  Table Not Found.", "2 - Shared New Fields / Exist Fields = 3 / 2",
                  "2 - aShared New Fields / Exist Fields = 1 / 2",
                  "1 - Cherry -  No Longer use Table", "1 - berry -  No Longer use Table"}));
    // The leading digit groups the kinds. Inside a group a plain comparison by character code
    // would put Banana before apple, Cherry before berry and Shared before aShared, since capitals
    // have lower codes; the expected order shows that case is ignored.
    EXPECT_EQ(compare::sortedLines(lines),
              (QStringList{"0 - apple -  Table Not Found.", "0 - Banana -  Table Not Found.",
                           "1 - berry -  No Longer use Table", "1 - Cherry -  No Longer use Table",
                           "2 - aShared New Fields / Exist Fields = 1 / 2",
                           "2 - Shared New Fields / Exist Fields = 3 / 2",
                           "2 - zeta New Fields / Exist Fields = 2 / 1"}));
}

// Both sides open the same file, so the run has to cope with reading one database as From and To
// at once.
TEST_F(TableComparison, SameTextOnBothSidesHasNoDifference) {
    const QString text =
        sqliteFile("one.db", {"CREATE TABLE a (x)", "CREATE VIEW v AS SELECT x FROM a"});
    EXPECT_EQ(run(text, text, true), QStringList());
}

// A table SQLite lists but cannot read: its module is not part of this build.
const QStringList kUnreadableTable{
    "PRAGMA writable_schema = ON",
    "INSERT INTO sqlite_master (type, name, tbl_name, rootpage, sql) VALUES ('table', 'docs', "
    "'docs', 0, 'CREATE VIRTUAL TABLE docs USING qz7_no_such_module(body)')"};

// The rows fail at different moments, while a side is opened or while its tables are read, and on
// either side. Each time the error has to carry the right side and keep the number of its cause.
TEST_F(TableComparison, AFailureNamesTheSideThatFailed) {
    const QString good = sqliteFile("good.db", {"CREATE TABLE a (x)"});
    const QString unreadable =
        sqliteFile("unreadable.db", QStringList{"CREATE TABLE a (x)"} + kUnreadableTable);
    const QString missing = store::StoreConnectionString(folder.file("NoSuch.mdb"), "s3cret-pw");
    const struct {
        const char* what;
        QString from;
        QString to;
        Side side;
        const char* named;  // what the text names besides the side
    } cases[] = {
        {"To does not open", good, missing, Side::To, "NoSuch.mdb"},
        {"From does not open", missing, good, Side::From, "NoSuch.mdb"},
        {"To is empty", good, QString(), Side::To, ""},
        {"From is unreadable text", QStringLiteral("Provider=;;="), good, Side::From, ""},
        {"To holds a table that cannot be read", good, unreadable, Side::To, "docs"},
    };
    for (const auto& c : cases) {
        // A line is planted before each run. Since the list must be empty afterwards, the run has
        // to clear it before it tries to open either database; clearing after a successful open
        // would leave this line standing.
        sink.lines = QStringList{"a line of an earlier run"};
        const CompareError error = failure(c.from, c.to);
        EXPECT_EQ(error.side(), c.side) << c.what;
        EXPECT_TRUE(error.text().startsWith(compare::sideName(c.side) + " database: "))
            << c.what << ": " << error.text().toStdString();
        // What is named may stand in the text or in the error's source, so either place satisfies
        // the check.
        EXPECT_TRUE(error.text().contains(QLatin1String(c.named)) ||
                    error.source().contains(QLatin1String(c.named)))
            << c.what << ": " << error.text().toStdString();
        // The text for the missing store carries a password, and the message built from that
        // failure must not repeat it.
        EXPECT_FALSE(error.text().contains("s3cret-pw")) << c.what;
        EXPECT_EQ(error.number(), error.cause().number()) << c.what;
        // Nothing of the earlier run is left to pass for this one's lines.
        EXPECT_EQ(sink.lines, QStringList()) << c.what;
    }
}

// From's view "broken" reads a table that was dropped; To's table BROKEN has that name as
// SQLite matches names, so asking From about it fails in To's pass, after From's pass found its
// lines. They are kept.
TEST_F(TableComparison, AnErrorKeepsTheLinesFoundBeforeIt) {
    const QString from = sqliteFile(
        "from.db", {"CREATE TABLE a (x)", "CREATE TABLE gone (x)", "CREATE TABLE src (x)",
                    "CREATE VIEW broken AS SELECT x FROM src", "DROP TABLE src"});
    const QString to = sqliteFile("to.db", {"CREATE TABLE a (x, y)", "CREATE TABLE BROKEN (x)"});
    const CompareError error = failure(from, to);
    // The side is that of the database being asked, not of the one whose tables are being walked:
    // To's list supplies the name BROKEN, but From fails to answer.
    EXPECT_EQ(error.side(), Side::From);
    EXPECT_TRUE(error.text().contains("src")) << error.text().toStdString();
    // The lines stand in the order found, as nothing has sorted them: a has 1 column against 2,
    // then gone is missing in To. BROKEN adds no line, because the question about it ended the
    // run.
    EXPECT_EQ(sink.lines, (QStringList{"2 - a New Fields / Exist Fields = 1 / 2",
                                       "0 - gone -  Table Not Found."}));
}

// The sample system database in use against the delivered one: the installation's own table,
// the table new in the delivered release, and the table that gained a column.
TEST_F(TableComparison, SampleSystemDatabaseAgainstTheDeliveredOne) {
    const QString password = QStringLiteral("sample-pass");
    // An assertion that stops the test, since without the stores both connection texts would lead
    // nowhere.
    ASSERT_TRUE(store::initStores(folder.path(), password, true, false).ok);
    const auto text = [&](const QString& file) {
        return store::StoreConnectionString(store::storePath(folder.path(), file), password);
    };
    const QStringList lines =
        run(text(store::kSystemDatabase), text(store::kDeliveredSystemDatabase), true);
    // The database in use is From and the delivered one is To. QZ7TCustomerContact exists only in
    // use, so it is not found in To. QZ7TWithholdingTax exists only in the delivered one and gets
    // the "No Longer use" line although it is the new table. QZ7TItem goes from 13 columns to 14.
    EXPECT_EQ(compare::sortedLines(lines),
              (QStringList{"0 - QZ7TCustomerContact -  Table Not Found.",
                           "1 - QZ7TWithholdingTax -  No Longer use Table",
                           "2 - QZ7TItem New Fields / Exist Fields = 13 / 14"}));
}

}  // namespace
