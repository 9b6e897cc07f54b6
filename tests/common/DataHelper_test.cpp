/*
 * Checks DataHelper's lookups, numbering and column queries against real SQLite files that are
 * built afresh for each test. The fixture makes one schema as an encrypted store or as a plain
 * file, by the test parameter, and keeps a connection text for it. Tests hand that text straight
 * to DataHelper, or open it themselves when several calls must share one connection or
 * transaction. The last test stands outside the fixture and reaches a store through
 * BuildConnectionString.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "db/Open.h"
#include "runtime/DataHelper.h"
#include "store/StoreConnection.h"

using namespace qz7;
using qz7::runtime::DataHelper;
using qz7::test::TempFolder;

namespace {

const QString kPassword = QStringLiteral("kd73518");

// The rows serve the lookups: id 2 occurs with kinds A and B, so a second key is needed to tell
// them apart, one name holds quotes, a semicolon and a comment mark, and id 3 has a null name.
// QZ7TAlerterTask must start empty, because the numbering test expects 1 first.
const QStringList kSchema{
    QStringLiteral("CREATE TABLE QZ7TDataSource (TDTSID INTEGER, TDTSKind TEXT, TDTSName TEXT)"),
    QStringLiteral("INSERT INTO QZ7TDataSource VALUES (1, 'A', 'Main company')"),
    QStringLiteral("INSERT INTO QZ7TDataSource VALUES (2, 'A', 'O''Brien \"Ltd\"; --')"),
    QStringLiteral("INSERT INTO QZ7TDataSource VALUES (2, 'B', 'บริษัท สาขา')"),
    QStringLiteral("INSERT INTO QZ7TDataSource VALUES (3, 'A', NULL)"),
    QStringLiteral("CREATE TABLE QZ7TCommand (TCmdID INTEGER, TCmdAlias TEXT, TCmGShell TEXT)"),
    QStringLiteral("CREATE VIEW QZ7VCommand AS SELECT TCmdAlias, TCmGShell FROM QZ7TCommand"),
    QStringLiteral("CREATE TABLE \"Order Details\" (OrderID INTEGER, Quantity INTEGER)"),
    QStringLiteral("CREATE TABLE QZ7TAlerterTask (TALTID INTEGER, TALTUserName TEXT)"),
};

// The helpers answer the same on both kinds of SQLite file: encrypted stores and plain files.
enum class FileKind { Store, PlainSqlite };

class DataHelperOnFile : public ::testing::TestWithParam<FileKind> {
protected:
    void SetUp() override {
        path = folder.file(QStringLiteral("config.dat"));
        if (GetParam() == FileKind::Store)
            test::createStore(path, kPassword, kSchema);
        else
            test::createSqliteFile(path, kSchema);
        // createSqliteFile gets no password, yet the text carries one for both kinds, so the plain
        // runs also show that a needless password does not keep the file from opening.
        text = store::StoreConnectionString(path, kPassword);
    }
    // Runs before the fixture's members are destroyed, so idle connections are closed while the
    // folder still exists.
    void TearDown() override { db::closeIdleConnections(); }

    // Without a second key its column name is empty, and the lookup is then expected to go by the
    // first key alone.
    QString lookup(const QString& keyColumn, const QVariant& key, const QString& result,
                   const QString& key2Column = {}, const QVariant& key2 = {}) const {
        return DataHelper::LookupValue(keyColumn, key, key2Column, key2, result, QStringLiteral("QZ7TDataSource"), text);
    }

    TempFolder folder;
    QString path;
    QString text;
};

TEST_P(DataHelperOnFile, LookupValueBindsTheKeyAndReadsTheFirstMatch) {
    EXPECT_EQ(lookup(QStringLiteral("TDTSID"), 1, QStringLiteral("TDTSName")), QStringLiteral("Main company"));
    // The key must reach the database as data, since its quotes and comment mark would break a
    // statement it was pasted into. The integer id comes back as text.
    EXPECT_EQ(lookup(QStringLiteral("TDTSName"), QStringLiteral("O'Brien \"Ltd\"; --"), QStringLiteral("TDTSID")),
              QStringLiteral("2"));
    // Id 2 alone matches two rows; kind B singles out the second.
    EXPECT_EQ(lookup(QStringLiteral("TDTSID"), 2, QStringLiteral("TDTSName"), QStringLiteral("TDTSKind"),
                     QStringLiteral("B")),
              QStringLiteral("บริษัท สาขา"));
    // No matching row and a null value both read as empty text.
    EXPECT_EQ(lookup(QStringLiteral("TDTSID"), 99, QStringLiteral("TDTSName")), QString());
    EXPECT_EQ(lookup(QStringLiteral("TDTSID"), 3, QStringLiteral("TDTSName")), QString());
    // Both conditions must hold: id 1 exists, but with kind A.
    EXPECT_EQ(lookup(QStringLiteral("TDTSID"), 1, QStringLiteral("TDTSName"), QStringLiteral("TDTSKind"),
                     QStringLiteral("B")),
              QString());
}

TEST_P(DataHelperOnFile, LookupValueRefusesNamesThatAreNotPlain) {
    // A table name cannot be bound like a value, so an unfit one has to be refused. The empty name
    // counts as unfit too.
    for (const QString& table : {QStringLiteral("QZ7TDataSource; DROP TABLE QZ7TCommand"),
                                 QStringLiteral("QZ7TDataSource\" --"), QString()}) {
        EXPECT_THROW(DataHelper::LookupValue(QStringLiteral("TDTSID"), 1, {}, {}, QStringLiteral("TDTSName"), table, text),
                     db::Error)
            << table.toStdString();
    }
    EXPECT_THROW(DataHelper::LookupValue(QStringLiteral("TDTSID"), 1, QStringLiteral("1=1 OR TDTSID"), 1,
                                         QStringLiteral("TDTSName"), QStringLiteral("QZ7TDataSource"), text),
                 db::Error);
    // Three columns show that QZ7TCommand outlived the refused names, one of which carried a DROP
    // TABLE for it.
    EXPECT_EQ(DataHelper::GetFieldCount(QStringLiteral("QZ7TCommand"), text), 3);
}

TEST_P(DataHelperOnFile, GetNextNumberCountsRowsAddedInTheOpenTransaction) {
    const db::ConnectionPtr connection = db::open(text);
    const QString insert = QStringLiteral("INSERT INTO QZ7TAlerterTask (TALTID, TALTUserName) VALUES (?, ?)");
    // Reads through the caller's connection, which is why rows not yet committed count.
    const auto next = [&] {
        return DataHelper::GetNextNumber(QStringLiteral("TALTID"), QStringLiteral("QZ7TAlerterTask"), *connection, 0);
    };
    EXPECT_EQ(next(), 1);

    connection->begin();
    const qint32 first = next();
    connection->execute(insert, {first, QStringLiteral("U1")});
    const qint32 second = next();
    connection->execute(insert, {second, QStringLiteral("U2")});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    // Takes rows 1 and 2 away again. The next number is 1 once more, so numbers come from the
    // table's present rows and not from a counter kept elsewhere.
    connection->rollback();
    EXPECT_EQ(next(), 1);

    connection->execute(insert, {41, QStringLiteral("U41")});
    connection->execute(insert, {7, QStringLiteral("U7")});
    // 41 went in before 7, so 42 proves that the highest value counts, not the latest row or the
    // number of rows. The names also differ in letter case from the schema.
    EXPECT_EQ(DataHelper::GetNextNumber(QStringLiteral("taltid"), QStringLiteral("qz7talertertask"), *connection), 42);
}

// Positions start at 1, which leaves 0 free to mean that the column or its table was not found.
TEST_P(DataHelperOnFile, FindFieldMatchesNamesAsTheDatabaseDoes) {
    const db::ConnectionPtr connection = db::open(text);
    const auto find = [&](const char* column, const char* table) {
        return DataHelper::FindField(QString::fromUtf8(column), QString::fromUtf8(table), *connection, 0);
    };
    EXPECT_EQ(find("TCmdID", "QZ7TCommand"), 1);
    EXPECT_EQ(find("tcmdalias", "qz7tcommand"), 2);
    EXPECT_EQ(find("TCMGSHELL", "QZ7TCOMMAND"), 3);
    // The position is the view's own: TCmGShell is third in the table but second in the view.
    EXPECT_EQ(find("TCmGShell", "QZ7VCommand"), 2);
    EXPECT_EQ(find("quantity", "order details"), 2);
    EXPECT_EQ(find("TCmdName", "QZ7TCommand"), 0);
    EXPECT_EQ(find("TCmdID", "QZ7TMissing"), 0);
    EXPECT_EQ(find("TCmdID", "QZ7TCommand\"; DROP TABLE QZ7TCommand; --"), 0);
    // Repeats the first lookup to show that the table survived the name just before, with its DROP
    // TABLE.
    EXPECT_EQ(find("TCmdID", "QZ7TCommand"), 1);
}

// A missing table gives -1 here, and so does an empty name, where LookupValue throws.
TEST_P(DataHelperOnFile, GetFieldCountIsMinusOneForAMissingTable) {
    const auto count = [&](const char* table) { return DataHelper::GetFieldCount(QString::fromUtf8(table), text, 0); };
    EXPECT_EQ(count("QZ7TCommand"), 3);
    EXPECT_EQ(count("qz7tcommand"), 3);
    EXPECT_EQ(count("QZ7VCOMMAND"), 2);
    EXPECT_EQ(count("Order Details"), 2);
    EXPECT_EQ(count("QZ7TMissing"), -1);
    EXPECT_EQ(count(""), -1);
}

INSTANTIATE_TEST_SUITE_P(Files, DataHelperOnFile, ::testing::Values(FileKind::Store, FileKind::PlainSqlite),
                         [](const auto& info) {
                             // These names replace gtest's running index, so a failure tells which
                             // kind of file it came from.
                             return std::string(info.param == FileKind::Store ? "Store" : "PlainSqlite");
                         });

TEST(BuildConnectionString, OpensTheStoreWhateverTheLetterCaseOfItsName) {
    TempFolder folder;
    test::createStore(folder.file(QStringLiteral("qz7alerter.dat")), QStringLiteral("secret"),
                      {QStringLiteral("CREATE TABLE QZ7TAlerterTask (TALTID INTEGER)")});
    // The store was created as qz7alerter.dat but is asked for as QZ7Alerter.dat. On a file system
    // that minds letter case the two differ, so the existing name has to be found in the folder.
    const QString text = DataHelper::BuildConnectionString(QStringLiteral("ACCESS"), folder.path(),
                                                           QStringLiteral("QZ7Alerter.dat"), QStringLiteral("secret"),
                                                           {}, {}, {}, true, 0);
    EXPECT_EQ(DataHelper::GetFieldCount(QStringLiteral("QZ7TAlerterTask"), text), 1);
    EXPECT_THROW(DataHelper::BuildConnectionString(QStringLiteral("MSSQL"), folder.path(),
                                                   QStringLiteral("QZ7Alerter.dat"), QStringLiteral("secret")),
                 db::Error);
    // No fixture does this here; it must come before folder goes out of scope.
    db::closeIdleConnections();
}

}  // namespace
