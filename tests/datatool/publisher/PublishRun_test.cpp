#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <functional>

#include "ScriptTestSupport.h"
#include "TestSupport.h"
#include "db/Open.h"
#include "publisher/PublishLock.h"
#include "publisher/PublishRun.h"
#include "publisher/PublishScriptFile.h"
#include "store/StoreConnection.h"
#include "store/StoreFiles.h"
#include "store/StorePassword.h"
#include "store/StoreSchema.h"

using namespace qz7;
using publisher::PublishOptions;
using publisher::PublishResult;

namespace {

const QString kPassword = QStringLiteral("publish-run-pass");
const QString kPump = QStringLiteral("<pump>");

// Every remark in order, and a mark for every point where the window may repaint.
class RecordingSink : public publisher::PublishSink {
public:
    QStringList events;
    void remark(const QString& text) override { events << text; }
    void pump() override { events << kPump; }
    QStringList remarksStartingWith(const QString& start) const {
        return events.filter(
            QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(start)));
    }
};

// Customer refers to Country and Invoice to Customer, but the catalogue reports Country last.
const QStringList kCustomerInvoiceCountry{
    "CREATE TABLE Customer (CustNo INTEGER PRIMARY KEY, CustName VARCHAR(50) NOT NULL DEFAULT '',"
    " CustCounCode VARCHAR(2) REFERENCES Country (CounCode))",
    "CREATE TABLE Invoice (InvoNo INTEGER PRIMARY KEY, InvoCustNo INTEGER NOT NULL REFERENCES "
    "Customer (CustNo),"
    " InvoDate DATETIME)",
    "CREATE TABLE Country (CounCode VARCHAR(2) NOT NULL PRIMARY KEY, CounName VARCHAR(50) DEFAULT "
    "'N/A')",
};

// A table SQLite lists but cannot read: a virtual table whose module does not exist.
const QStringList kUnreadableTable{
    "CREATE TABLE Good (GoodNo INTEGER)",
    "PRAGMA writable_schema=ON",
    "INSERT INTO sqlite_master (type, name, tbl_name, rootpage, sql) VALUES"
    " ('table', 'Broken', 'Broken', 0, 'CREATE VIRTUAL TABLE Broken USING nosuchmodule(a)')",
    "PRAGMA writable_schema=OFF",
};

class PublishRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        store::setStorePassword(kPassword);
        test::createStore(store::storePath(folder.path(), store::kCatalogueStore), kPassword,
                          store::schemaStatements(store::StoreKind::Catalogue));
    }
    void TearDown() override { db::closeIdleConnections(); }

    // A new SQLite source holding the statements; its connection text.
    QString source(const QStringList& statements) {
        const QString path = folder.file(QStringLiteral("source%1.db").arg(++files_));
        test::createSqliteFile(path, statements);
        return QStringLiteral("Provider=SQLite;Data Source=") + path;
    }

    PublishResult run(const QString& connection, const PublishOptions& options = {}) {
        sink.events.clear();
        return publisher::runPublish(connection, options, folder.path(), sink);
    }

    // The rows of a statement on the catalogue store, fields joined by '|', null as <null>.
    QStringList storeRows(const QString& sql) {
        const db::ConnectionPtr store = db::open(
            store::StoreConnectionString(store::storePath(folder.path(), store::kCatalogueStore)));
        QStringList rows;
        for (const db::Row& row : store->rows(sql)) {
            QStringList fields;
            for (const QVariant& value : row)
                fields << (value.isNull() ? QStringLiteral("<null>") : value.toString());
            rows << fields.join(u'|');
        }
        return rows;
    }

    // The catalogue as the four store tables hold it, numbers included.
    QMap<QString, QStringList> catalogueRows() {
        return {
            {"TableList",
             storeRows(
                 "SELECT TableNo, TableName, TableKeyPrefix FROM TableList ORDER BY TableNo")},
            {"TableDepend",
             storeRows("SELECT TableName, TableDepend FROM TableDepend ORDER BY rowid")},
            {"ViewList", storeRows("SELECT ViewNo, ViewName FROM ViewList ORDER BY ViewNo")},
            {"ViewDepend", storeRows("SELECT ViewName, ViewDepend FROM ViewDepend ORDER BY rowid")},
        };
    }

    test::TempFolder folder;
    RecordingSink sink;
    int files_ = 0;
};

TEST_F(PublishRunTest, CustomerInvoiceCountryComeOutInCreationOrder) {
    PublishOptions options;
    options.table = true;
    const PublishResult result = run(source(kCustomerInvoiceCountry), options);

    const QStringList order{"Country", "Customer", "Invoice"};
    EXPECT_EQ(result.tableNames, order);
    EXPECT_EQ(result.keyPrefixes, (QStringList{"COUN", "CUST", "INVO"}));
    EXPECT_EQ(result.relateList, QStringLiteral("Country\r\nCustomer\r\nInvoice"));
    EXPECT_EQ(result.relateListDesc, QStringLiteral("Invoice\r\nCustomer\r\nCountry"));
    EXPECT_EQ(result.table,
              test::expectedScript(QStringLiteral("customer_invoice_country_tables.sql")));
    EXPECT_EQ(result.tableCount, 3);
    EXPECT_EQ(result.totalFields, 8);
    EXPECT_TRUE(result.cycles.isEmpty());

    // The walk's remarks, the view ordering's single pass, then the table ordering's two.
    EXPECT_EQ(sink.events,
              (QStringList{"Generate Table/View 1/3", kPump, "Generate Table/View 2/3", kPump,
                           "Generate Table/View 3/3", kPump, "Sorting VIEW loop  1", kPump,
                           "Sorting Table loop  1", kPump, "Sorting Table loop  2", kPump}));

    // The store keeps the creation order; the dependency rows come from the foreign keys.
    const auto rows = catalogueRows();
    EXPECT_EQ(rows["TableList"],
              (QStringList{"1|Country|COUN", "2|Customer|CUST", "3|Invoice|INVO"}));
    EXPECT_EQ(rows["TableDepend"], (QStringList{"Customer|Country", "Invoice|Customer"}));

    // Key statements stay in catalogue order; only the table scripts are reordered.
    EXPECT_LT(result.foreign.indexOf("REFERENCES Country"),
              result.foreign.indexOf("REFERENCES Customer"));
    EXPECT_TRUE(result.key.contains("ALTER TABLE Customer WITH NOCHECK ADD"));
}

TEST_F(PublishRunTest, NumbersFollowTheCatalogueWhenNothingDepends) {
    run(source({"CREATE TABLE Zeta (ZetaNo INTEGER)", "CREATE VIEW QZ7VOne AS SELECT * FROM Zeta",
                "CREATE TABLE Alpha (AlphNo INTEGER)", "CREATE VIEW QZ7VTwo AS SELECT * FROM Alpha",
                "CREATE TABLE Mid (MidiNo INTEGER)"}));

    const auto rows = catalogueRows();
    EXPECT_EQ(rows["TableList"], (QStringList{"1|Zeta|ZETA", "2|Alpha|ALPH", "3|Mid|MIDI"}));
    EXPECT_EQ(rows["ViewList"], (QStringList{"1|QZ7VOne", "2|QZ7VTwo"}));
    // SQLite keeps no creation dates; the key field is empty; a view that reads no view has
    // its text after FROM but nothing searched for view names.
    EXPECT_EQ(storeRows("SELECT TableDateCreated, TableKEYIDEN FROM TableList"),
              (QStringList{"<null>|", "<null>|", "<null>|"}));
    EXPECT_EQ(
        storeRows("SELECT ViewDateCreated, ViewDepend IS NULL, ViewDependOn IS NULL FROM ViewList"),
        (QStringList{"<null>|0|1", "<null>|0|1"}));
}

TEST_F(PublishRunTest, ViewsAreListedAfterTheViewsTheyRead) {
    const PublishResult result =
        run(source({"CREATE TABLE Base (BaseNo INTEGER)",
                    "CREATE VIEW QZ7VTop AS SELECT * FROM QZ7VMid WHERE 1 = 1",
                    "CREATE VIEW QZ7VMid AS SELECT * FROM QZ7VBase WHERE 1 = 1",
                    "CREATE VIEW QZ7VBase AS SELECT * FROM Base"}));

    EXPECT_EQ(result.viewCount, 3);
    const auto rows = catalogueRows();
    EXPECT_EQ(rows["ViewList"], (QStringList{"1|QZ7VBase", "2|QZ7VMid", "3|QZ7VTop"}));
    EXPECT_EQ(rows["ViewDepend"], (QStringList{"QZ7VTop|QZ7VMid", "QZ7VMid|QZ7VBase"}));
    EXPECT_EQ(storeRows("SELECT ViewDependOn FROM ViewList WHERE ViewName = 'QZ7VTop'"),
              QStringList{"QZ7VMid "});
    const int base = result.view.indexOf("CREATE VIEW QZ7VBase");
    const int mid = result.view.indexOf("CREATE VIEW QZ7VMid");
    const int top = result.view.indexOf("CREATE VIEW QZ7VTop");
    EXPECT_TRUE(base == 0 && base < mid && mid < top) << result.view.toStdString();
    // Views are ordered before tables, each ordering showing its passes.
    EXPECT_EQ(sink.remarksStartingWith("Sorting"),
              (QStringList{"Sorting VIEW loop  1", "Sorting VIEW loop  2", "Sorting VIEW loop  3",
                           "Sorting Table loop  1"}));
}

// Views without the ERP's prefix are found by the names their FROM lists read: each is created
// after the views it reads, whatever the order the catalogue reports them in.
TEST_F(PublishRunTest, ViewChainWithoutThePrefixIsOrderedByWhatItReads) {
    const PublishResult result =
        run(source({"CREATE TABLE Base (BaseNo INTEGER)",
                    "CREATE VIEW \"Sales Top\" AS SELECT * FROM t1 JOIN \"sales mid\" m ON 1 = 1",
                    "CREATE VIEW \"Sales Mid\" AS SELECT * FROM Base, (SELECT 1 AS x FROM [Sales Base]) s",
                    "CREATE VIEW \"Sales Base\" AS SELECT * FROM Base WHERE BaseNo > 1",
                    "CREATE VIEW Other AS SELECT * FROM Base"}));

    const auto rows = catalogueRows();
    EXPECT_EQ(rows["ViewDepend"], (QStringList{"Sales Top|Sales Mid", "Sales Mid|Sales Base"}));
    const int base = result.view.indexOf("CREATE VIEW [Sales Base]");
    const int mid = result.view.indexOf("CREATE VIEW [Sales Mid]");
    const int top = result.view.indexOf("CREATE VIEW [Sales Top]");
    EXPECT_TRUE(base >= 0 && base < mid && mid < top) << result.view.toStdString();
    EXPECT_TRUE(result.view.contains("JOIN [sales mid] m")) << result.view.toStdString();
}

// What the scripts hold differently from the source is said at the end of the run: keys without
// their cascade and views kept as comments, with their number.
TEST_F(PublishRunTest, KeysWithoutCascadeAndViewsLeftAsCommentsAreNamed) {
    PublishOptions options;
    options.table = true;
    const PublishResult result =
        run(source({"CREATE TABLE Staff (StafNo INTEGER PRIMARY KEY, StafBoss INTEGER REFERENCES Staff (StafNo),"
                    " StafNote TEXT)",
                    "CREATE VIEW QZ7VGood AS SELECT StafNo FROM Staff",
                    "CREATE VIEW QZ7VOdd AS SELECT group_concat(StafNo) AS x FROM Staff",
                    "CREATE VIEW QZ7VAlsoOdd AS SELECT strftime('%Y', 'now') AS y FROM QZ7VGood"}),
            options);

    EXPECT_EQ(result.withoutCascade,
              QStringList{R"(foreign key "FK_Staff_Staff" of table "Staff" (a second cascade path or a cycle))"});
    EXPECT_EQ(result.viewsAsComments.size(), 2);
    EXPECT_EQ(result.viewCount, 3);
    EXPECT_TRUE(result.foreign.contains("REFERENCES Staff (\r\nStafNo\r\n)\r\nGO")) << result.foreign.toStdString();
    EXPECT_TRUE(result.table.contains("[StafNote] NVARCHAR (MAX) NULL")) << result.table.toStdString();
    EXPECT_TRUE(result.view.contains("-- View QZ7VOdd is not created: group_concat: "));
    EXPECT_TRUE(result.view.contains("CREATE VIEW QZ7VGood"));
    const QString notes = publisher::publishNotesText(result);
    EXPECT_EQ(sink.events.last(), notes);
    EXPECT_TRUE(notes.contains("Written without ON UPDATE CASCADE: foreign key \"FK_Staff_Staff\""));
    EXPECT_TRUE(notes.contains("2 view(s) left as comments: view \"QZ7VOdd\" (group_concat"));
    // The commented view still comes after the view it reads.
    EXPECT_LT(result.view.indexOf("CREATE VIEW QZ7VGood"), result.view.indexOf("-- View QZ7VAlsoOdd"));
}

TEST_F(PublishRunTest, EachRunReplacesTheCatalogueOfTheLastOne) {
    run(source(kCustomerInvoiceCountry +
               QStringList{"CREATE VIEW QZ7VBase AS SELECT * FROM Country",
                           "CREATE VIEW QZ7VTop AS SELECT * FROM QZ7VBase WHERE 1 = 1"}));
    ASSERT_EQ(catalogueRows()["ViewDepend"], QStringList{"QZ7VTop|QZ7VBase"});

    const PublishResult second = run(source(
        {"CREATE TABLE Other (OthrNo INTEGER)", "CREATE VIEW QZ7VOther AS SELECT * FROM Other"}));
    EXPECT_EQ(second.tableNames, QStringList{"Other"});
    const QMap<QString, QStringList> onlySecond{{"TableList", {"1|Other|OTHR"}},
                                                {"TableDepend", {}},
                                                {"ViewList", {"1|QZ7VOther"}},
                                                {"ViewDepend", {}}};
    EXPECT_EQ(catalogueRows(), onlySecond);

    const PublishResult empty = run(source({}));
    EXPECT_EQ(empty.tableCount + empty.viewCount, 0);
    EXPECT_TRUE(empty.table.isEmpty() && empty.relateList.isEmpty() && empty.tableNames.isEmpty());
    for (const QStringList& rows : catalogueRows())
        EXPECT_TRUE(rows.isEmpty()) << rows.join(", ").toStdString();
}

TEST_F(PublishRunTest, EmptyConnectionTextTouchesNothing) {
    run(source(kCustomerInvoiceCountry));
    const auto before = catalogueRows();
    const PublishResult result = run(QString());
    EXPECT_TRUE(sink.events.isEmpty());
    EXPECT_EQ(result.tableCount, 0);
    EXPECT_EQ(catalogueRows(), before);
}

TEST_F(PublishRunTest, ViewOptionOffRecordsNoViews) {
    const QString connection =
        source({"CREATE TABLE Base (BaseNo INTEGER)", "CREATE VIEW QZ7VBase AS SELECT * FROM Base",
                "CREATE VIEW QZ7VTop AS SELECT * FROM QZ7VBase WHERE 1 = 1"});
    run(connection);
    ASSERT_EQ(catalogueRows()["ViewList"].size(), 2);

    PublishOptions options;
    options.view = false;
    const PublishResult result = run(connection, options);
    EXPECT_EQ(result.viewCount, 0);
    EXPECT_TRUE(result.view.isEmpty());
    const auto rows = catalogueRows();
    EXPECT_TRUE(rows["ViewList"].isEmpty());
    EXPECT_TRUE(rows["ViewDepend"].isEmpty());
    EXPECT_EQ(rows["TableList"], QStringList{"1|Base|BASE"});
    EXPECT_EQ(sink.remarksStartingWith("Sorting"), QStringList{"Sorting Table loop  1"});
}

TEST_F(PublishRunTest, FailingRunKeepsThePreviousCatalogue) {
    const QString good =
        source(kCustomerInvoiceCountry +
               QStringList{"CREATE VIEW QZ7VBase AS SELECT * FROM Country",
                           "CREATE VIEW QZ7VTop AS SELECT * FROM QZ7VBase WHERE 1 = 1"});
    run(good);
    const auto before = catalogueRows();

    try {
        run(source(kUnreadableTable));
        FAIL() << "a source with an unreadable table must stop the run";
    } catch (const db::Error& error) {
        EXPECT_TRUE(error.text().contains("Broken")) << error.text().toStdString();
    }
    EXPECT_EQ(catalogueRows(), before);

    // The failed run left no transaction behind: the next run works and commits.
    EXPECT_EQ(run(source({"CREATE TABLE After (AftrNo INTEGER)"})).tableNames,
              QStringList{"After"});
    EXPECT_EQ(catalogueRows()["TableList"], QStringList{"1|After|AFTR"});
}

// A second publish into the same store folder is told at once who holds the catalogue store,
// instead of waiting on the store and failing with "database is locked"; the first run's
// catalogue stays.
TEST_F(PublishRunTest, SecondPublishIntoTheFolderIsToldTheStoreIsInUse) {
    const QString connection = source(kCustomerInvoiceCountry);
    run(connection);
    const auto before = catalogueRows();
    {
        const publisher::PublishLock first(folder.path());
        try {
            run(source({"CREATE TABLE Other (OthrNo INTEGER)"}));
            FAIL() << "the second publish ran";
        } catch (const db::Error& error) {
            EXPECT_EQ(error.number(), db::errc::kLockedByAnother);
            const QString store = QDir::toNativeSeparators(
                store::storePath(folder.path(), store::kCatalogueStore));
            EXPECT_TRUE(error.text().startsWith(
                QStringLiteral("Another publish is using the catalogue store \"%1\": ")
                    .arg(store)))
                << error.text().toStdString();
            EXPECT_TRUE(error.text().contains(QStringLiteral("(process %1)").arg(::getpid())));
        }
        EXPECT_EQ(catalogueRows(), before);
    }
    EXPECT_EQ(run(connection).tableNames.size(), 3) << "the lock goes with its holder";
    EXPECT_FALSE(QFile::exists(publisher::PublishLock::lockFilePath(folder.path())));
}

// A publish that was killed leaves its lock file; the next publish takes it over.
TEST_F(PublishRunTest, LockOfAPublishThatIsGoneIsTakenOver) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Takes the lock and ends without releasing it, as a killed process does.
        new publisher::PublishLock(folder.path());
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(QFile::exists(publisher::PublishLock::lockFilePath(folder.path())));

    EXPECT_EQ(run(source(kCustomerInvoiceCountry)).tableNames.size(), 3);
}

// Northwind spells names with blanks and quotes; the lookups by name must still find them.
TEST_F(PublishRunTest, NamesWithQuotesAndBlanksAreOrdered) {
    const PublishResult result = run(source({
        "CREATE TABLE \"Order Details\" (OdetNo INTEGER PRIMARY KEY,"
        " OdetOrderNo INTEGER REFERENCES Orders (OrdeNo))",
        "CREATE TABLE Orders (OrdeNo INTEGER PRIMARY KEY, OrdeCustNo INTEGER REFERENCES "
        "\"Customer's\" (CustNo))",
        "CREATE TABLE \"Customer's\" (CustNo INTEGER PRIMARY KEY)",
    }));
    EXPECT_EQ(result.tableNames, (QStringList{"Customer's", "Orders", "Order Details"}));
    EXPECT_EQ(catalogueRows()["TableDepend"],
              (QStringList{"Order Details|Orders", "Orders|Customer's"}));
}

// Scripts are set apart by an empty line, and by one more line break when the check listing
// held text at the start of the run.
TEST_F(PublishRunTest, BlockSeparatorFollowsTheCheckListing) {
    const QString connection = source(
        {"CREATE TABLE One (OnexNo INTEGER)", "CREATE TABLE Two (TwoxNo INTEGER)",
         "CREATE VIEW QZ7VOne AS SELECT * FROM One", "CREATE VIEW QZ7VTwo AS SELECT * FROM Two"});
    const struct {
        bool filled;
        QString lead;     // before the first script
        QString between;  // from the end of one script to the start of the next
    } cases[] = {
        {false, "", "GO\r\n\r\nCREATE "},
        {true, "\r\n", "GO\r\n\r\n\r\nCREATE "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filled ? "check listing filled" : "check listing empty");
        PublishOptions options;
        options.checkListingFilled = c.filled;
        const PublishResult result = run(connection, options);
        for (const QString& text : {result.table, result.view}) {
            EXPECT_TRUE(text.startsWith(c.lead + "CREATE ")) << text.toStdString();
            EXPECT_EQ(text.count(c.between), 1) << text.toStdString();
            EXPECT_TRUE(text.endsWith("GO\r\n\r\n")) << text.toStdString();
        }
    }
}

TEST_F(PublishRunTest, CyclesAreReportedAndTheRestIsOrdered) {
    const PublishResult result = run(source({
        "CREATE TABLE Needy (NeedNo INTEGER PRIMARY KEY, NeedLoopNo INTEGER REFERENCES LoopB "
        "(LpbxNo))",
        "CREATE TABLE LoopA (LpaxNo INTEGER PRIMARY KEY, LpaxB INTEGER REFERENCES LoopB (LpbxNo))",
        "CREATE TABLE LoopB (LpbxNo INTEGER PRIMARY KEY, LpbxA INTEGER REFERENCES LoopA (LpaxNo))",
        "CREATE TABLE Free (FreeNo INTEGER PRIMARY KEY)",
    }));
    ASSERT_EQ(result.cycles.size(), 1);
    QStringList cycle = result.cycles.first();
    cycle.sort();
    EXPECT_EQ(cycle, (QStringList{"LoopA", "LoopB"}));
    EXPECT_LT(result.tableNames.indexOf("LoopB"), result.tableNames.indexOf("Needy"));
    EXPECT_EQ(catalogueRows()["TableList"].size(), 4);  // committed all the same
}

// SQL Server refuses two constraints of one name in a database, across tables too.
TEST_F(PublishRunTest, PrimaryKeyNamesAreUniqueAcrossTheRun) {
    const PublishResult result = run(source({"CREATE TABLE First (ID INTEGER PRIMARY KEY)",
                                             "CREATE TABLE Second (ID INTEGER PRIMARY KEY)"}));
    EXPECT_EQ(result.key.count("CONSTRAINT ID PRIMARY KEY"), 1) << result.key.toStdString();
    EXPECT_EQ(result.key.count(" PRIMARY KEY CLUSTERED"), 2);
}

// A line "GO" inside brackets or quotes still splits the batch for SQL Server's tools, and SQL
// Server takes no name over 128 characters: tables and views with such names (or columns, or
// such a line in a view's query) are left out whole, with the foreign keys that refer to them,
// and the run ends with a remark naming each.
TEST_F(PublishRunTest, NamesThatCannotBeWrittenAreLeftOutAndTheRunSaysSo) {
    const QString longName = QStringLiteral("QZ7TLong") + QString(192, u'x');
    PublishOptions options;
    options.table = true;
    const PublishResult result = run(
        source({"CREATE TABLE Good (GoodNo INTEGER PRIMARY KEY)",
                "CREATE TABLE \"Bad\r\nGO\r\nDROP TABLE Good\r\n--\" (BadNo INTEGER PRIMARY KEY)",
                "CREATE TABLE Cols (ColsNo INTEGER PRIMARY KEY, \"x\nGO\ny\" INT)",
                "CREATE TABLE " + longName + " (LongNo INTEGER PRIMARY KEY)",
                "CREATE TABLE Child (ChilNo INTEGER PRIMARY KEY, ChilCols INTEGER REFERENCES Cols (ColsNo),"
                " ChilGood INTEGER REFERENCES Good (GoodNo))",
                "CREATE VIEW \"QZ7VBad\nGO\nDROP TABLE Good\" AS SELECT * FROM Good",
                "CREATE VIEW QZ7VSneaky AS SELECT 'a\r\nGO\r\nDROP TABLE Good\r\n--' AS x FROM Good",
                "CREATE VIEW QZ7VGood AS SELECT * FROM Good"}),
        options);

    EXPECT_EQ(result.leftOut,
              (QStringList{
                  R"-(table "Bad\r\nGO\r\nDROP TABLE Good\r\n--" (its name holds a line break))-",
                  R"-(table "Cols" (its column "x\nGO\ny" holds a line break))-",
                  R"-(table "QZ7TLongxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx... (200 characters)" (its name is longer than 128 characters))-",
                  R"-(foreign key "FK_Child_Cols" of table "Child" (it refers to table "Cols", which is left out))-",
                  R"-(view "QZ7VBad\nGO\nDROP TABLE Good" (its name holds a line break))-",
                  R"-(view "QZ7VSneaky" (its query holds a line starting with GO, which would end the batch))-",
              }));
    EXPECT_EQ(sink.events.last(), publisher::leftOutText(result));
    EXPECT_TRUE(sink.events.last().startsWith("Left out of the scripts: table \"Bad\\r\\nGO"));

    const QString script = publisher::scriptFileText(result, publisher::scriptSections(options), options.kind);
    EXPECT_FALSE(script.contains("DROP TABLE")) << script.toStdString();
    EXPECT_FALSE(script.contains(longName.left(129)));
    EXPECT_FALSE(script.contains("TABLE Cols")) << script.toStdString();
    EXPECT_EQ(script.count(" FOREIGN KEY "), 1);
    EXPECT_TRUE(script.contains(") REFERENCES Good ("));
    EXPECT_TRUE(script.contains("CREATE VIEW QZ7VGood"));

    EXPECT_EQ(result.tableNames, (QStringList{"Good", "Child"}));
    EXPECT_EQ(result.tableCount, 2);
    EXPECT_EQ(result.viewCount, 1);
    const auto rows = catalogueRows();
    EXPECT_EQ(rows["TableList"], (QStringList{"1|Good|GOOD", "2|Child|CHIL"}));
    EXPECT_EQ(rows["ViewList"], QStringList{"1|QZ7VGood"});
}

// A run with nothing left out ends with the ordering's remark, as before.
TEST_F(PublishRunTest, NothingLeftOutAddsNoRemark) {
    const PublishResult result = run(source({"CREATE TABLE Good (GoodNo INTEGER PRIMARY KEY)"}));
    EXPECT_TRUE(result.leftOut.isEmpty());
    EXPECT_TRUE(publisher::leftOutText(result).isEmpty());
    EXPECT_TRUE(sink.remarksStartingWith("Left out").isEmpty());
}

TEST_F(PublishRunTest, OptionsSwitchTheirOutputs) {
    const QString connection =
        source(kCustomerInvoiceCountry +
               QStringList{"CREATE TABLE Shop (ShopID INTEGER, ShopName VARCHAR(20))",
                           "CREATE INDEX IX_Shop_Name ON Shop (ShopName)",
                           "CREATE VIEW QZ7VShop AS SELECT * FROM Shop"});
    const struct {
        const char* what;
        std::function<void(PublishOptions&)> set;
        bool columns, dataType, keys, views;
    } cases[] = {
        {"window defaults", [](PublishOptions&) {}, false, true, true, true},
        {"Table on", [](PublishOptions& o) { o.table = true; }, true, true, true, true},
        {"Fix DataType off", [](PublishOptions& o) { o.dataType = false; }, false, false, true,
         true},
        {"key options off",
         [](PublishOptions& o) { o.primaryKey = o.foreignKey = o.index = false; }, false, true,
         false, true},
        {"only Index on", [](PublishOptions& o) { o.primaryKey = o.foreignKey = false; }, false,
         true, true, true},
        {"View off", [](PublishOptions& o) { o.view = false; }, false, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PublishOptions options;
        c.set(options);
        const PublishResult result = run(connection, options);
        EXPECT_EQ(result.table.contains("[ShopName] NVARCHAR (20) NULL"), c.columns);
        EXPECT_EQ(result.totalFields, c.columns ? 10 : 0);
        EXPECT_EQ(result.dataType.contains("ALTER TABLE Shop ALTER COLUMN ShopID INT"), c.dataType);
        EXPECT_EQ(!result.key.isEmpty(), c.keys);
        EXPECT_EQ(!result.foreign.isEmpty(), c.keys);
        EXPECT_EQ(result.index.contains("CREATE  INDEX IX_Shop_Name ON Shop(ShopName)"), c.keys);
        EXPECT_EQ(result.view.contains("CREATE VIEW QZ7VShop"), c.views);
        // Dependencies are recorded whatever the options, so the order always holds.
        EXPECT_LT(result.tableNames.indexOf("Country"), result.tableNames.indexOf("Customer"));
        EXPECT_LT(result.tableNames.indexOf("Customer"), result.tableNames.indexOf("Invoice"));
    }
}

}  // namespace
