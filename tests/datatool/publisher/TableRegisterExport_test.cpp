/*
 * Runs the table register export on store files in a temporary folder and compares the whole
 * register before and after. A test creates a store, calls exportTableRegister and reads the rows
 * back with registerRows, which opens a connection of its own and so sees what the export left in
 * the file. The fixture sets the store password before each test and closes idle connections after
 * it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "TestSupport.h"
#include "db/Open.h"
#include "publisher/TableRegisterExport.h"
#include "store/StoreConnection.h"
#include "store/StorePassword.h"
#include "store/StoreSchema.h"

using namespace qz7;
using publisher::exportTableRegister;

namespace {

const QString kPassword = QStringLiteral("register-pass");

// Every column of every register row, ordered by alias: the register's whole content.
QStringList registerRows(const QString& path) {
    const db::ConnectionPtr store = db::open(store::StoreConnectionString(path));
    QStringList rows;
    for (const db::Row& row :
         store->rows(QStringLiteral("SELECT * FROM QZ7TTable ORDER BY TTblAlias"))) {
        QStringList values;
        // Null is spelled out because toString() would give the same empty text for a null and for
        // an empty string.
        for (const QVariant& value : row)
            values << (value.isNull() ? QStringLiteral("null") : value.toString());
        rows << values.join(u'|');
    }
    return rows;
}

class TableRegisterExportTest : public ::testing::Test {
protected:
    void SetUp() override { store::setStorePassword(kPassword); }
    // TearDown runs before the fixture's members are destroyed, so idle connections are closed
    // before the temporary folder goes away.
    void TearDown() override { db::closeIdleConnections(); }

    // A command store whose register holds the rows; statements after the schema's.
    QString commandStore(const QStringList& rows) {
        QStringList statements = store::schemaStatements(store::StoreKind::CommandStore);
        // The schema comes first because the rows are inserted into a table it creates.
        statements += rows;
        test::createStore(path(), kPassword, statements);
        return path();
    }
    QString path() const { return folder.file(QStringLiteral("QZ7Command.dat")); }

    test::TempFolder folder;
};

// Columns:
// TTblAlias|TTblName|TTblName2|TTblType|TTblKeyPrefix|TTblSort|TTblFlag1|TTblFlag2|TTblRemark
const QStringList kRegister{
    "INSERT INTO QZ7TTable VALUES ('CUSTOMER', 'Kunde', 'ลูกค้า', 1, 'XXXX', 9, 1, 0, 'kept')",
    "INSERT INTO QZ7TTable VALUES ('Obsolete', 'Obsolete', 'Obsolete', 0, 'OBSO', 3, 0, 1, NULL)",
};

TEST_F(TableRegisterExportTest, MarksTheListedTablesInCreationOrder) {
    commandStore(kRegister);
    const QStringList tables{"Country", "Customer", "Order's Line"};
    // The lists run in parallel, and the position in them becomes TTblSort counted from 1:
    // Customer is second, so it gets prefix CUST and sort 2. The apostrophe in the third name has
    // to survive being written to the register.
    const QStringList prefixes{"COUN", "CUST", "ORDL"};

    exportTableRegister(path(), tables, prefixes);

    // For CUSTOMER the type goes from 1 to 0, the prefix from XXXX to CUST, the sort from 9 to 2
    // and flag 2 from 0 to 1.
    const QStringList expected{
        "Country|Country|Country|0|COUN|1|0|1|null",
        // Registered before: matched without regard to case, its names, flag 1 and remark kept.
        QString::fromUtf8("CUSTOMER|Kunde|ลูกค้า|0|CUST|2|1|1|kept"),
        "Obsolete|Obsolete|Obsolete|0|OBSO|3|0|0|null",  // no longer listed: only the mark goes
        "Order's Line|Order's Line|Order's Line|0|ORDL|3|0|1|null",
    };
    EXPECT_EQ(registerRows(path()), expected);

    exportTableRegister(path(), tables, prefixes);
    EXPECT_EQ(registerRows(path()), expected) << "a second export changes nothing";
}

TEST_F(TableRegisterExportTest, ExportBeforeAnyRunOnlyClearsTheMarks) {
    commandStore(kRegister);
    // With empty lists no row is added or renumbered: Obsolete keeps prefix OBSO and sort 3, and
    // its flag 2 goes from 1 to 0.
    exportTableRegister(path(), {}, {});
    EXPECT_EQ(registerRows(path()),
              (QStringList{QString::fromUtf8("CUSTOMER|Kunde|ลูกค้า|1|XXXX|9|1|0|kept"),
                           "Obsolete|Obsolete|Obsolete|0|OBSO|3|0|0|null"}));
}

TEST_F(TableRegisterExportTest, FailingStatementLeavesTheRegisterAsItWas) {
    // A register without TTblKeyPrefix: the marks are cleared, then the first table fails.
    test::createStore(
        path(), kPassword,
        {"CREATE TABLE QZ7TTable (TTblAlias VARCHAR(128) PRIMARY KEY, TTblName VARCHAR(128), "
         "TTblName2 VARCHAR(128), TTblType SMALLINT, TTblSort INTEGER, TTblFlag2 SMALLINT)",
         "INSERT INTO QZ7TTable VALUES ('Country', 'Country', 'Country', 0, 1, 1)"});
    // Country starts with TTblFlag2 at 1, so the rows can only match afterwards if the clearing of
    // the marks is undone along with the failed statement.
    const QStringList before = registerRows(path());

    EXPECT_THROW(exportTableRegister(path(), {"Country", "Customer"}, {"COUN", "CUST"}), db::Error);

    EXPECT_EQ(registerRows(path()), before);
}

TEST_F(TableRegisterExportTest, MissingStoreIsAnErrorAndNotCreated) {
    EXPECT_THROW(exportTableRegister(path(), {"Country"}, {"COUN"}), db::Error);
    // The exception alone would not prove this, since an open that creates the file first could
    // still fail later and leave an empty store behind.
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(TableRegisterExportTest, AccessFileIsRefusedUntouched) {
    const QString fixtures = test::fixturesFolder();
    if (fixtures.isEmpty())
        GTEST_SKIP() << "the shared Access fixtures are absent (set QZ7_FIXTURES)";
    // The export is pointed at a copy, so the shared fixture stays as it is even if the refusal
    // fails.
    const QString jetFile = folder.file(QStringLiteral("QZ7Command.mdb"));
    ASSERT_TRUE(QFile::copy(QDir(fixtures).filePath(QStringLiteral("access/nwind.mdb")), jetFile));
    const QByteArray before = test::fileBytes(jetFile);

    try {
        exportTableRegister(jetFile, {"Country"}, {"COUN"});
        FAIL() << "an Access file was accepted";
    } catch (const db::Error& error) {
        // The message has to name the file as the platform writes paths and point to the import
        // command.
        EXPECT_TRUE(error.text().contains(QDir::toNativeSeparators(jetFile)))
            << error.text().toStdString();
        EXPECT_TRUE(error.text().contains("qz7 store import")) << error.text().toStdString();
    }
    EXPECT_EQ(test::fileBytes(jetFile), before);
}

}  // namespace
