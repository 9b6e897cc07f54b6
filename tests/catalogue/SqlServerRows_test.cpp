/*
 * Feeds the SQL Server catalogue reader recorded rows in place of a server and checks what it
 * builds from them. salesRows ties a fragment of each query to the rows that answer it, the
 * fixture hands these to a RecordedConnection, and the reader runs on that connection. Many rows
 * are recorded out of order, so the order the tests expect is the reader's own work. The
 * connection also keeps the statements it was sent, which the view test and the last test examine.
 */
#include <gtest/gtest.h>

#include "CatalogueText.h"
#include "RecordedConnection.h"
#include "catalogue/SqlServerCatalogue.h"

using namespace qz7;
using catalogue::Entry;
using test::RecordedConnection;

namespace {

// An invalid QVariant stands for SQL NULL in the recorded rows, as for the definition of a table
// or the default of a column without one.
QVariant null() {
    return QVariant();
}

// Rows in the shape the SQL Server reader's four catalogue queries return them, recorded for a
// small schema: Customer (key, unique name, defaults, identity), Invoice with a two-column key
// and a foreign key to Customer, and a view over Customer.
std::vector<RecordedConnection::Answer> salesRows() {
    // One creation time serves all three objects; the test of dates compares Invoice with this
    // same value.
    const QDateTime created(QDate(2024, 3, 1), QTime(9, 30));
    // Each answer begins with text from the query it belongs to, so these fragments must stay in
    // step with the SQL the reader sends. The sysdiagrams column has no row among the objects of
    // the first answer, and the entry list expected below does not include that table. In the key
    // rows the last number is the column's place in its key: PK_Invoice is recorded with InvNo, 2,
    // ahead of InvBranch, 1.
    return {
        {QStringLiteral("m.definition"),
         {},
         {{"Invoice", 0, created, null()},
          {"vCustomer", 1, created,
           "CREATE VIEW dbo.vCustomer AS\r\nSELECT CustNo, CustName FROM Customer"},
          {"Customer", 0, created, null()}}},
        {QStringLiteral("FROM sys.columns c JOIN"),
         {},
         {{"Customer", "CustNo", 1, "int", 4, false, true, null()},
          {"Customer", "CustName", 2, "nvarchar", 100, false, false, "('N/A')"},
          {"Customer", "Balance", 3, "money", 8, true, false, "((0))"},
          {"Customer", "Opened", 4, "datetime", 8, true, false, "(getdate())"},
          {"Customer", "Notes", 5, "nvarchar", -1, true, false, null()},
          {"Customer", "Active", 6, "bit", 1, false, false, "((1))"},
          {"Invoice", "InvBranch", 1, "char", 3, false, false, null()},
          {"Invoice", "InvNo", 2, "int", 4, false, false, null()},
          {"Invoice", "InvCust", 3, "int", 4, true, false, null()},
          {"Invoice", "InvTotal", 4, "decimal", 9, true, false, "((0.5))"},
          {"vCustomer", "CustNo", 1, "int", 4, false, false, null()},
          {"vCustomer", "CustName", 2, "nvarchar", 100, false, false, null()},
          {"sysdiagrams", "name", 1, "sysname", 256, false, false, null()}}},
        {QStringLiteral("FROM sys.key_constraints"),
         {},
         {{"Invoice", "FK_Invoice_Customer", 2, 901, "Customer", "InvCust", "CustNo", 1},
          {"Invoice", "PK_Invoice", 1, 700, null(), "InvNo", null(), 2},
          {"Invoice", "PK_Invoice", 1, 700, null(), "InvBranch", null(), 1},
          {"Customer", "UQ_CustName", 3, 601, null(), "CustName", null(), 1},
          {"Customer", "PK_Customer", 1, 600, null(), "CustNo", null(), 1}}},
        {QStringLiteral("FROM sys.indexes"),
         {},
         {{"Customer", "PK_Customer", true, true, "CustNo", 1},
          {"Customer", "UQ_CustName", true, false, "CustName", 1},
          {"Invoice", "PK_Invoice", true, true, "InvBranch", 1},
          {"Invoice", "PK_Invoice", true, true, "InvNo", 2},
          {"Invoice", "IX_InvCust", false, false, "InvCust", 1}}},
        {QStringLiteral("SELECT TOP 1"), {}, {{1, "first"}}},
    };
}

class SqlServerRowsTest : public ::testing::Test {
protected:
    // Shared with the reader, so a test can look at the statements the reader sent. It has to be
    // declared before reader, which is initialised from it.
    std::shared_ptr<RecordedConnection> connection =
        std::make_shared<RecordedConnection>(db::Backend::Odbc, db::ServerKind::SqlServer,
                                             salesRows());
    catalogue::SqlServerCatalogue reader{connection};

    // Throws with the name when there is no such entry, so a test does not go on with a null
    // pointer.
    const Entry& entry(const char* name) {
        const Entry* found = reader.entry(QString::fromUtf8(name));
        if (!found) throw std::runtime_error(std::string("no entry ") + name);
        return *found;
    }
};

// The rows arrive as Invoice, vCustomer, Customer and must come out by name. The number after the
// name decides the kind: 0 gives TABLE and 1 gives VIEW.
TEST_F(SqlServerRowsTest, EntriesByNameWithKindsAndDates) {
    QStringList seen;
    for (const Entry& e : reader.entries()) seen << e.name + ' ' + e.type;
    EXPECT_EQ(seen, (QStringList{"Customer TABLE", "Invoice TABLE", "vCustomer VIEW"}));
    EXPECT_EQ(entry("Invoice").dateCreated, QDateTime(QDate(2024, 3, 1), QTime(9, 30)));
}

TEST_F(SqlServerRowsTest, ColumnTypesSizesAndProperties) {
    struct Case {
        const char* table;
        const char* column;
        int type;
        qint64 size;
        bool nullable;
        const char* defaultText;  // valueText of the Default property
        bool autoIncrement;
    };
    // The recorded lengths are not simply passed on. An nvarchar of 100 bytes becomes 50
    // characters, and -1 turns Notes into the long text type with kLongBinarySize. Types other
    // than text get the size of their catalogue type: datetime goes from 8 to 16, bit from 1 to 2
    // and decimal from 9 to 19.
    const Case cases[] = {
        {"Customer", "CustNo", catalogue::ado::kInteger, 4, false, "QString ", true},
        {"Customer", "CustName", catalogue::ado::kVarWChar, 50, false, "QString N/A", false},
        {"Customer", "Balance", catalogue::ado::kCurrency, 8, true, "qlonglong 0", false},
        {"Customer", "Opened", catalogue::ado::kDBTimeStamp, 16, true, "QString getdate()", false},
        {"Customer", "Notes", catalogue::ado::kLongVarWChar, catalogue::kLongBinarySize, true,
         "QString ", false},
        {"Customer", "Active", catalogue::ado::kBoolean, 2, false, "qlonglong 1", false},
        {"Invoice", "InvBranch", catalogue::ado::kChar, 3, false, "QString ", false},
        {"Invoice", "InvTotal", catalogue::ado::kNumeric, 19, true, "double 0.5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + '.' + c.column);
        const catalogue::Column* column = entry(c.table).column(QString::fromUtf8(c.column));
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(column->type, c.type);
        EXPECT_EQ(column->definedSize, c.size);
        EXPECT_EQ(column->nullable(), c.nullable);
        // SQL Server wraps defaults in parentheses, which must be peeled off before the value is
        // read: "((0))" gives the number 0 and "('N/A')" the text N/A. The call in "(getdate())"
        // loses only the outer pair and stays text.
        EXPECT_EQ(test::valueText(column->property("Default")->value), c.defaultText);
        const catalogue::Property* autoIncrement = column->property("Autoincrement");
        ASSERT_NE(autoIncrement, nullptr);
        EXPECT_EQ(autoIncrement->value.toBool(), c.autoIncrement);
    }
}

// InvNo is declared second but comes third by name, after InvCust, so the two orders cannot be
// mistaken for each other.
TEST_F(SqlServerRowsTest, CollectionByNameAndRowsByDeclaration) {
    EXPECT_EQ(test::columnNames(entry("Invoice")),
              (QStringList{"InvBranch", "InvCust", "InvNo", "InvTotal"}));
    QStringList declared;
    for (const catalogue::ColumnRow& row : reader.columnRows("Invoice"))
        declared << row.columnName + ' ' + QString::number(row.ordinalPosition);
    EXPECT_EQ(declared, (QStringList{"InvBranch 1", "InvNo 2", "InvCust 3", "InvTotal 4"}));
}

// The foreign key is recorded first and the primary key's columns in reverse. Correct output
// therefore needs a sort by key type and then by column place, which gives "1 PK_Invoice
// (InvBranch,InvNo)" at the head.
TEST_F(SqlServerRowsTest, KeysPrimaryFirstWithOrderedColumnsAndIndexes) {
    EXPECT_EQ(test::keyTexts(entry("Invoice")),
              (QStringList{"1 PK_Invoice (InvBranch,InvNo)",
                           "2 FK_Invoice_Customer Customer(InvCust=CustNo)"}));
    EXPECT_EQ(test::keyTexts(entry("Customer")),
              (QStringList{"1 PK_Customer (CustNo)", "3 UQ_CustName (CustName)"}));
    // Indexes come by name: IX_InvCust is recorded after PK_Invoice but listed before it.
    EXPECT_EQ(test::indexTexts(entry("Invoice")),
              (QStringList{"IX_InvCust(InvCust)", "PK_Invoice pk unique(InvBranch,InvNo)"}));
}

TEST_F(SqlServerRowsTest, ViewTextIsTheQueryAfterAsAndTheViewIsRead) {
    // The header up to AS goes, and so does the line break after it; the query itself is left as
    // written.
    EXPECT_EQ(reader.viewText("vCustomer"), "SELECT CustNo, CustName FROM Customer");
    reader.readAll("vCustomer");
    // One row is enough to show that the view can be read, and the name goes out in brackets.
    EXPECT_EQ(connection->statements().last(), "SELECT TOP 1 * FROM [vCustomer]");
}

// An ODBC connection whose driver reports SQL Server is read by this reader.
TEST_F(SqlServerRowsTest, AnOdbcSourceOnSqlServerGetsThisReader) {
    // openCatalogue has only the connection to choose by: an ODBC backend whose server kind is SQL
    // Server. The first statement sent contains "m.definition", the fragment of this reader's
    // object query, which shows that the choice was right.
    const auto opened = catalogue::openCatalogue(connection);
    EXPECT_EQ(opened->entry("Customer")->columns.size(), 6);
    EXPECT_TRUE(connection->statements().first().contains("m.definition"));
}

}  // namespace
