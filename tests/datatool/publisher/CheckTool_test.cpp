/*
 * Checks three helpers of the publisher's check tool: the search for a key prefix in a Check Table
 * listing, the report of which tables use a field, and the file name proposed for a CSV. The
 * listings are literal texts and the catalogues are built in memory by view() and columns(), so no
 * database is opened. The field usage check takes the previous key list as an argument and returns
 * the new one, which is why the tests feed it marker texts such as "before".
 */
#include <gtest/gtest.h>

#include "ScriptTestSupport.h"
#include "publisher/CheckTool.h"

using namespace qz7;
using publisher::checkFieldUsage;
using publisher::findKeyPrefix;
using test::intColumn;
using test::MemoryCatalogue;
using test::table;

namespace {

// Starts from a table entry and changes only the type, so a view in these tests differs from a
// table in nothing else.
catalogue::Entry view(const QString& name, const QList<catalogue::Column>& columns) {
    catalogue::Entry entry = table(name, columns);
    entry.type = QStringLiteral("VIEW");
    return entry;
}

QList<catalogue::Column> columns(const QStringList& names) {
    QList<catalogue::Column> list;
    for (const QString& name : names) list << intColumn(name);
    return list;
}

TEST(KeyPrefixSearch, FindsThePrefixAfterAComma) {
    const QString abcdLine = QStringLiteral("ABCD,ABCD,TABLE,4,8,2");
    const QString twoLines = QStringLiteral("QZ7TAbcdList,QZ7T,TABLE,12,9,3\r\n") + abcdLine;
    // Positions count from 0: in "ABCD,ABCD,TABLE,4,8,2" the first field and its comma take 0 to
    // 4, so the prefix starts at 5. In the two-line text the first line and its line break take 32
    // characters, which puts the match at 37.
    const struct {
        const char* what;
        QString listing;
        QString prefix;
        std::optional<int> start;  // where the selection starts; nothing for not found
    } cases[] = {
        {"the prefix field of the ABCD line (its characters 6 to 9)", abcdLine, "ABCD", 5},
        {"searched in lower case", abcdLine, "abcd", 5},
        {"in a lower-case listing", abcdLine.toLower(), "ABCD", 5},
        {"on a later line", twoLines, "ABCD", int(twoLines.indexOf("ABCD,ABCD")) + 5},
        {"a prefix only at the start of a line",
         QStringLiteral("WXYZ,ABCD,TABLE,4,8,2"),
         "WXYZ",
         {}},
        {"a prefix only inside a field", twoLines, "ABCDL", {}},
        {"an empty listing", QString(), "ABCD", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto found = findKeyPrefix(c.listing, c.prefix);
        // Stops the test on a mismatch, so after the next check both optionals are known to hold a
        // value and can be read.
        ASSERT_EQ(found.has_value(), c.start.has_value());
        if (!found) continue;
        EXPECT_EQ(found->start, *c.start);
        EXPECT_EQ(found->length, c.prefix.size());
        EXPECT_EQ(c.listing.mid(found->start, found->length).toUpper(), c.prefix.toUpper());
    }
}

// The last column that contains the field decides whether its table is listed.
TEST(FieldUsageCheck, ColumnOrderDecidesTheMark) {
    const struct {
        const char* what;
        QStringList columns;
        QString field;
        const char* fieldList;
        const char* tableList;
        const char* listTableKey;
    } cases[] = {
        {"CustNoOld walked last",
         {"CustNo", "CustNoOld"},
         "CustNo",
         "CustNoOld",
         "Customer",
         "0;Customer;CustNoOld"},
        {"CustNo walked last", {"CustNoOld", "CustNo"}, "CustNo", "CustNoOld", "", "before"},
        {"letter case ignored",
         {"custnoold", "Name"},
         "CUSTNO",
         "custnoold",
         "Customer",
         "0;Customer;custnoold"},
        {"only the field itself", {"CustNo"}, "CustNo", "", "", "before"},
        {"no column contains it", {"Name"}, "CustNo", "", "", "before"},
        {"every matching column listed",
         {"CustNoNew", "CustNo", "OldCustNo"},
         "CustNo",
         "CustNoNew,OldCustNo",
         "Customer",
         "0;Customer;CustNoNew,OldCustNo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryCatalogue source({table("Customer", columns(c.columns))});
        const publisher::FieldUsage usage =
            checkFieldUsage(source, c.field, QStringLiteral("before"));
        EXPECT_EQ(usage.fieldList, QString::fromUtf8(c.fieldList));
        EXPECT_EQ(usage.tableList, QString::fromUtf8(c.tableList));
        EXPECT_EQ(usage.listTableKey, QString::fromUtf8(c.listTableKey));
    }
}

// Invoice is listed for InvoCustNo alone, as InvoNo does not contain CustNo. Customer has only the
// field itself and is left out, and VCustNo would match but belongs to a view. The field list runs
// on across the tables, while each key line holds the fields of its own table.
TEST(FieldUsageCheck, FirstListedTableReplacesTheKeyListAndTheNextOnesAppend) {
    MemoryCatalogue source({
        table("Invoice", columns({"InvoCustNo", "InvoNo"})),
        view("QZ7VCustomer", columns({"VCustNo"})),  // views are not checked
        table("Customer", columns({"CustNo"})),
        table("Receipt", columns({"RecpCustNo", "RecpCustNoOld"})),
    });
    const QString expectedKeys =
        QStringLiteral("0;Invoice;InvoCustNo\r\n0;Receipt;RecpCustNo,RecpCustNoOld");

    const publisher::FieldUsage first =
        checkFieldUsage(source, QStringLiteral("CustNo"), QStringLiteral("old lines"));
    EXPECT_EQ(first.fieldList, QStringLiteral("InvoCustNo,RecpCustNo,RecpCustNoOld"));
    EXPECT_EQ(first.tableList, QStringLiteral("Invoice,Receipt"));
    EXPECT_EQ(first.listTableKey, expectedKeys);

    // Passing the first result back in shows that the old lines are replaced: appending would give
    // four lines instead of two.
    const publisher::FieldUsage second =
        checkFieldUsage(source, QStringLiteral("CustNo"), first.listTableKey);
    EXPECT_EQ(second.listTableKey, expectedKeys) << "the second check starts the box anew";
}

// A missing counter leaves its place empty, which differs from a counter of 0: T-V.CSV against
// T0-V0.CSV.
TEST(SaveToCsv, ProposedNameShowsTheCounters) {
    EXPECT_EQ(publisher::csvFileName(120, 15), QStringLiteral("T120-V15.CSV"));
    EXPECT_EQ(publisher::csvFileName(0, 0), QStringLiteral("T0-V0.CSV"));
    EXPECT_EQ(publisher::csvFileName(std::nullopt, std::nullopt), QStringLiteral("T-V.CSV"));
}

}  // namespace
