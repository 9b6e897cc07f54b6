/*
 * Checks publisher::checkCatalogue and keyPrefix against real SQLite files and against a catalogue
 * held in memory. The fixture's tests hand CREATE statements to source(), which writes a new file,
 * opens it as a catalogue and returns it for checking; the result's texts, lists and counts are
 * then compared with exact values. The in-memory catalogue records its readAll calls in the same
 * list as the test's pump callback, which makes the order of the two visible. A catalogue from
 * source() lives only until the next source() call or TearDown.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "db/Open.h"
#include "publisher/CheckTable.h"

using namespace qz7;
using catalogue::Entry;
using publisher::checkCatalogue;
using publisher::CheckTableResult;

namespace {

// A name of the given length: the prefix padded with 'x'.
QString named(const QString& prefix, int length) {
    // The last argument also cuts a prefix that is too long, so the result has exactly the given
    // length: "Name18_" asked for 18 gives its 7 characters and 11 'x'.
    return prefix.leftJustified(length, u'x', true);
}

QString createTable(const QString& name, const QStringList& columns) {
    // The join puts the type between the names and the tail adds the last one: A and B give (A
    // INT, B INT). Only the table name is quoted, so the columns must be plain identifiers, and
    // there must be at least one.
    return QStringLiteral("CREATE TABLE \"%1\" (%2)")
        .arg(name, columns.join(QStringLiteral(" INT, ")) + QStringLiteral(" INT"));
}

QStringList numberedColumns(int count) {
    QStringList columns;
    for (int i = 1; i <= count; ++i) columns << QStringLiteral("C%1").arg(i);
    return columns;
}

QStringList listedNames(const CheckTableResult& result) {
    QStringList names;
    // Splitting an empty string yields one empty element, which would count as a listed entry
    // without a name.
    if (result.listing.isEmpty()) return names;
    for (const QString& line : result.listing.split(QStringLiteral("\r\n")))
        names << line.section(u',', 0, 0);
    return names;
}

class CheckTableTest : public ::testing::Test {
protected:
    catalogue::SchemaCatalogue& source(const QStringList& statements) {
        // The counter gives each call its own file name, so a second call in one test never meets
        // the tables of the first.
        const QString path = folder.file(QStringLiteral("source%1.db").arg(++files));
        test::createSqliteFile(path, statements);
        // The assignment destroys the catalogue of an earlier call, and references to it dangle
        // from here on.
        catalogue_ = catalogue::openCatalogue(
            db::open(QStringLiteral("Provider=SQLite;Data Source=") + path));
        return *catalogue_;
    }
    void TearDown() override {
        // The catalogue goes first, as a connection it still holds is not idle and would stay
        // open. Both steps run before the fixture's members are destroyed, so before the folder
        // with the files goes.
        catalogue_.reset();
        db::closeIdleConnections();
    }

    test::TempFolder folder;
    int files = 0;
    std::unique_ptr<catalogue::SchemaCatalogue> catalogue_;
};

// A listing line holds name, key prefix, type, name length, longest column name and column count:
// ABCD has 4 letters, ABCDName 8, and there are 2 columns. TF is the number of fields, here also
// 2.
TEST_F(CheckTableTest, AbcdLineTotalsAndRemark) {
    auto& abcd =
        source({QStringLiteral("CREATE TABLE ABCD (ABCDNo INTEGER, ABCDName VARCHAR(50))")});
    const CheckTableResult result = checkCatalogue(abcd, false);
    EXPECT_EQ(result.listing, QStringLiteral("ABCD,ABCD,TABLE,4,8,2"));
    EXPECT_EQ(result.tableList, QStringLiteral("ABCD"));
    EXPECT_EQ(result.tableListDesc, QStringLiteral("ABCD"));
    EXPECT_EQ(result.totalText, QStringLiteral("Total: 1 tables,   0 views. -- DONE.  TF=2"));
    EXPECT_EQ(result.remarkText, QStringLiteral("Max Table Len = 4  , Max Field len = 8"));
}

TEST_F(CheckTableTest, WrongOnlyListsWhatBreaksTheNamingLimits) {
    struct Case {
        QString name;
        QStringList columns;
        bool broken;
    };
    // Each limit is tested on both sides: names of 18 characters and 255 columns pass, names of 19
    // and 256 columns do not. The long column stands first in one table and last in another, so a
    // check of one position only would fail.
    const Case cases[] = {
        {QStringLiteral("Fine"), {QStringLiteral("FineNo")}, false},
        {named(QStringLiteral("Name18_"), 18), {QStringLiteral("A")}, false},
        {named(QStringLiteral("Name19_"), 19), {QStringLiteral("A")}, true},
        {QStringLiteral("Col18"),
         {named(QStringLiteral("Col18_"), 18), QStringLiteral("B")},
         false},
        {QStringLiteral("Col19"), {QStringLiteral("B"), named(QStringLiteral("Col19_"), 19)}, true},
        {QStringLiteral("Cols255"), numberedColumns(255), false},
        {QStringLiteral("Cols256"), numberedColumns(256), true},
    };
    QStringList statements, all, broken;
    for (const Case& c : cases) {
        statements << createTable(c.name, c.columns);
        all << c.name;
        if (c.broken) broken << c.name;
    }
    // Views are held to the same limits.
    const QString longView = named(QStringLiteral("VLong_"), 19);
    statements << QStringLiteral("CREATE VIEW \"%1\" AS SELECT FineNo FROM Fine").arg(longView)
               << QStringLiteral("CREATE VIEW VFine AS SELECT FineNo FROM Fine");
    // The views are created after the tables, so they also come last in the expected listing.
    all << longView << QStringLiteral("VFine");
    broken << longView;

    auto& catalogue = source(statements);
    EXPECT_EQ(listedNames(checkCatalogue(catalogue, true)), broken);
    const CheckTableResult everything = checkCatalogue(catalogue, false);
    EXPECT_EQ(listedNames(everything), all);
    // Both maxima are taken over the whole catalogue: 19 comes from Name19_ and the long view for
    // the entries, and from Col19_ for the columns.
    EXPECT_EQ(everything.maxTableLen, 19);
    EXPECT_EQ(everything.maxFieldLen, 19);
}

// A view takes its prefix from a column that starts with V: VPrefix has VAmount and AAA and gets
// VAmo, while VNoPrefix has only Amount and gets an empty field. The views' three columns stay out
// of TF, which counts the two of ABCD.
TEST_F(CheckTableTest, ViewPrefixAndFieldTotalOfTablesOnly) {
    auto& catalogue =
        source({QStringLiteral("CREATE TABLE ABCD (ABCDNo INTEGER, ABCDName VARCHAR(50))"),
                QStringLiteral(
                    "CREATE VIEW VPrefix AS SELECT ABCDName AS VAmount, ABCDNo AS AAA FROM ABCD"),
                QStringLiteral("CREATE VIEW VNoPrefix AS SELECT ABCDName AS Amount FROM ABCD")});
    const CheckTableResult result = checkCatalogue(catalogue, false);
    EXPECT_EQ(result.listing, QStringLiteral("ABCD,ABCD,TABLE,4,8,2\r\n"
                                             "VPrefix,VAmo,VIEW,7,7,2\r\n"
                                             "VNoPrefix,,VIEW,9,6,1"));
    EXPECT_EQ(result.totalText, QStringLiteral("Total: 1 tables,   2 views. -- DONE.  TF=2"));
    EXPECT_EQ(result.columnCount, 1);
    EXPECT_EQ(result.tableNames, QStringList({"ABCD"}));
}

// Sorted by character code, ALPHA2 would come before Alpha and alpha1 after it; without case the
// order is Alpha, alpha1, ALPHA2. The descending list is the exact reverse, and AView is missing
// from all three because it is a view.
TEST_F(CheckTableTest, NameListsSortedWithoutCaseAndReversed) {
    auto& catalogue = source({createTable(QStringLiteral("beta"), {QStringLiteral("b")}),
                              createTable(QStringLiteral("ALPHA2"), {QStringLiteral("a")}),
                              createTable(QStringLiteral("gamma"), {QStringLiteral("g")}),
                              createTable(QStringLiteral("Alpha"), {QStringLiteral("a")}),
                              createTable(QStringLiteral("alpha1"), {QStringLiteral("a")}),
                              QStringLiteral("CREATE VIEW AView AS SELECT b FROM beta")});
    const CheckTableResult result = checkCatalogue(catalogue, false);
    EXPECT_EQ(result.tableNames, QStringList({"Alpha", "alpha1", "ALPHA2", "beta", "gamma"}));
    EXPECT_EQ(result.tableList, QStringLiteral("Alpha\r\nalpha1\r\nALPHA2\r\nbeta\r\ngamma"));
    EXPECT_EQ(result.tableListDesc, QStringLiteral("gamma\r\nbeta\r\nALPHA2\r\nalpha1\r\nAlpha"));
}

TEST_F(CheckTableTest, EmptyCatalogue) {
    const CheckTableResult result =
        checkCatalogue(source({QStringLiteral("PRAGMA user_version = 1")}), false);
    EXPECT_EQ(result.totalText, QStringLiteral("Total: 0 tables,   0 views. -- DONE.  TF=0"));
    EXPECT_EQ(result.remarkText, QStringLiteral("Max Table Len = 0  , Max Field len = 0"));
    EXPECT_TRUE(result.listing.isEmpty());
    EXPECT_TRUE(result.tableNames.isEmpty());
    EXPECT_TRUE(result.tableList.isEmpty());
    EXPECT_TRUE(result.tableListDesc.isEmpty());
}

// SQLite lets a table be dropped while a view still selects from it, so VGone stays in the
// catalogue and fails only when it is read. The error must reach the caller instead of turning
// into a listing line.
TEST_F(CheckTableTest, ViewThatCannotBeReadStopsTheCheck) {
    auto& catalogue = source({QStringLiteral("CREATE TABLE Gone (x INT)"),
                              QStringLiteral("CREATE VIEW VGone AS SELECT x FROM Gone"),
                              QStringLiteral("DROP TABLE Gone")});
    EXPECT_THROW(checkCatalogue(catalogue, false), db::Error);
}

// T1 declares zzCol first and still yields ABCD, so column zero is not the first declared column.
// The prefix is at most four characters, and a shorter name such as ab is used whole.
TEST_F(CheckTableTest, KeyPrefixIsColumnZeroOfTheCollectionUpperCased) {
    auto& catalogue = source({QStringLiteral("CREATE TABLE T1 (zzCol INT, abcdNo INT)"),
                              QStringLiteral("CREATE TABLE T2 (ab INT)")});
    EXPECT_EQ(publisher::keyPrefix(*catalogue.entry(QStringLiteral("T1"))), QStringLiteral("ABCD"));
    EXPECT_EQ(publisher::keyPrefix(*catalogue.entry(QStringLiteral("T2"))), QStringLiteral("AB"));
}

// A catalogue in memory, to see which calls Check Table makes and to hold entries no SQLite file
// can.
class RecordingCatalogue : public catalogue::SchemaCatalogue {
public:
    explicit RecordingCatalogue(std::vector<Entry> entries) : entries_(std::move(entries)) {}
    const std::vector<Entry>& entries() override { return entries_; }
    std::vector<catalogue::ColumnRow> columnRows(const QString&) override { return {}; }
    QString viewText(const QString&) override { return {}; }
    void readAll(const QString& view) override { calls << QStringLiteral("readAll ") + view; }
    // Throwing makes a test fail if the check goes to the connection directly instead of through
    // readAll.
    db::Connection& connection() override { throw std::logic_error("no connection"); }

    QStringList calls;

private:
    std::vector<Entry> entries_;
};

// The columns differ in name only, as the expected listing depends on names, lengths and counts.
Entry entryOf(const QString& name, const QString& type, const QStringList& columns) {
    Entry entry;
    entry.name = name;
    entry.type = type;
    for (const QString& c : columns)
        entry.columns << catalogue::Column{c, catalogue::ado::kInteger, 4, {}};
    return entry;
}

// The pump runs five times for five entries, so also after the skipped SYSTEM TABLE, and for a
// view it follows the readAll. V2 has no columns and still gets a line, with an empty prefix and
// zeros. TF=2 is one column from each of the two tables.
TEST(CheckTableCalls, ViewsProvedOnceOtherKindsSkippedPumpAfterEachEntry) {
    RecordingCatalogue catalogue(
        {entryOf(QStringLiteral("abc"), QStringLiteral("TABLE"), {QStringLiteral("abcNo")}),
         entryOf(QStringLiteral("V1"), QStringLiteral("VIEW"), {QStringLiteral("VOne")}),
         entryOf(QStringLiteral("Sys"), QStringLiteral("SYSTEM TABLE"), {QStringLiteral("s")}),
         entryOf(QStringLiteral("ABC"), QStringLiteral("TABLE"), {QStringLiteral("ABCNo")}),
         entryOf(QStringLiteral("V2"), QStringLiteral("VIEW"), {})});
    const CheckTableResult result =
        checkCatalogue(catalogue, false, [&] { catalogue.calls << QStringLiteral("pump"); });
    EXPECT_EQ(catalogue.calls,
              QStringList({"pump", "readAll V1", "pump", "pump", "pump", "readAll V2", "pump"}));
    EXPECT_EQ(result.listing, QStringLiteral("abc,abcN,TABLE,3,5,1\r\nV1,VOne,VIEW,2,4,1\r\nABC,"
                                             "ABCN,TABLE,3,5,1\r\nV2,,VIEW,2,0,0"));
    EXPECT_EQ(result.totalText, QStringLiteral("Total: 2 tables,   2 views. -- DONE.  TF=2"));
    EXPECT_EQ(result.tableNames,
              QStringList({"abc", "ABC"}));  // equal without case: kept in catalogue order
}

}  // namespace
