/*
 * Checks the text that buildViewScript, listedViewScript and buildCustomScript return, comparing
 * whole strings, so spacing, line breaks and the place of the separator count as much as the
 * words. A query goes in and comes back as a CREATE VIEW batch or, when it can't be written as
 * T-SQL, as a block of comment lines. The same result carries the text after FROM and the QZ7V
 * names found there, which tell what the view has to be ordered after. The listing function then
 * works on such finished script text and takes needless brackets out.
 */
#include <gtest/gtest.h>

#include "ScriptTestSupport.h"
#include "publisher/ViewScript.h"

using namespace qz7;
using publisher::buildCustomScript;
using publisher::buildViewScript;
using publisher::listedViewScript;
using publisher::ViewScript;

namespace {

// Passed without a line break: the builders put the separator on a line of its own and end that
// line with CRLF.
const QString GO = QStringLiteral("GO");

}  // namespace

TEST(ViewScriptTest, OrderTotalReadsTwoViews) {
    const ViewScript view = buildViewScript(
        QStringLiteral("QZ7VOrderTotal"),
        QStringLiteral("SELECT QZ7VOrder.OrderNo, Sum(Amount) AS Total\r\n"
                       "FROM QZ7VOrder INNER JOIN QZ7VOrderLine ON QZ7VOrder.OrderNo = QZ7VOrderLine.OrderNo\r\n"
                       "GROUP BY QZ7VOrder.OrderNo;\r\n"),
        GO);
    EXPECT_EQ(view.script, test::expectedScript(QStringLiteral("qz7v_order_total.sql")));
    // Runs from the first FROM to the end of the script, so the separator line is part of it,
    // while the query's closing semicolon is gone.
    EXPECT_EQ(view.depend, QStringLiteral("QZ7VOrder INNER JOIN QZ7VOrderLine ON QZ7VOrder.OrderNo = "
                                          "QZ7VOrderLine.OrderNo\r\nGROUP BY QZ7VOrder.OrderNo\r\nGO\r\n"));
    // Stops before GROUP BY but keeps the CRLF in front of it.
    EXPECT_EQ(view.dependOn,
              QStringLiteral("QZ7VOrder INNER JOIN QZ7VOrderLine ON QZ7VOrder.OrderNo = QZ7VOrderLine.OrderNo\r\n"));
    // Both names occur again in the ON clause, yet each is listed once, in the order first met.
    EXPECT_EQ(view.views, (QStringList{QStringLiteral("QZ7VOrder"), QStringLiteral("QZ7VOrderLine")}));
}

TEST(ViewScriptTest, DependenciesFoundInTheQuery) {
    struct Case {
        const char* what;
        QString query;
        // A query without FROM gives no value at all. The optional keeps that apart from an empty
        // text, which a plain QString comparison would not, since a null and an empty QString
        // compare equal.
        std::optional<QString> depend;
        // Has a value only in the cases where a QZ7V name stands somewhere after FROM, even past
        // WHERE. "T WHERE K IN (SELECT K FROM QZ7VB)" therefore gives "T " with an empty view
        // list, while "Orders WHERE OrderNo > 1" gives no value.
        std::optional<QString> dependOn;
        QStringList views;
    };
    const std::optional<QString> none;
    const Case cases[] = {
        {"no FROM", QStringLiteral("SELECT 1 AS One"), none, none, {}},
        {"only tables", QStringLiteral("SELECT * FROM Orders WHERE OrderNo > 1"),
         QStringLiteral("Orders WHERE OrderNo > 1\r\nGO\r\n"), none, {}},
        {"name ends its line", QStringLiteral("SELECT *\r\nFROM QZ7VA\r\n"), QStringLiteral("QZ7VA\r\nGO\r\n"),
         QStringLiteral("QZ7VA\r\nGO\r\n"), {QStringLiteral("QZ7VA")}},
        {"name before a line break and more text",
         QStringLiteral("SELECT * FROM QZ7VA\r\nINNER JOIN T ON T.K = QZ7VA.K"),
         QStringLiteral("QZ7VA\r\nINNER JOIN T ON T.K = QZ7VA.K\r\nGO\r\n"),
         QStringLiteral("QZ7VA\r\nINNER JOIN T ON T.K = QZ7VA.K\r\nGO\r\n"), {QStringLiteral("QZ7VA")}},
        {"names in a list, any letter case", QStringLiteral("select * from qz7va, QZ7VB"),
         QStringLiteral("qz7va, QZ7VB\r\nGO\r\n"), QStringLiteral("qz7va, QZ7VB\r\nGO\r\n"),
         {QStringLiteral("qz7va"), QStringLiteral("QZ7VB")}},
        {"bracketed names lose their closing bracket", QStringLiteral("SELECT * FROM [QZ7VA] INNER JOIN [QZ7VB] ON X"),
         QStringLiteral("[QZ7VA] INNER JOIN [QZ7VB] ON X\r\nGO\r\n"),
         QStringLiteral("[QZ7VA] INNER JOIN [QZ7VB] ON X\r\nGO\r\n"), {QStringLiteral("QZ7VA"), QStringLiteral("QZ7VB")}},
        // Access reads "QZ7VA" as a text, so the query is kept as a comment: its names are read there.
        {"quoted names lose their closing quote", QStringLiteral("SELECT * FROM \"QZ7VA\" JOIN `QZ7VB` ON X"),
         QStringLiteral("\"QZ7VA\" JOIN `QZ7VB` ON X\r\n"), QStringLiteral("\"QZ7VA\" JOIN `QZ7VB` ON X\r\n"),
         {QStringLiteral("QZ7VA"), QStringLiteral("QZ7VB")}},
        {"views after WHERE are not read", QStringLiteral("SELECT * FROM T WHERE K IN (SELECT K FROM QZ7VB)"),
         QStringLiteral("T WHERE K IN (SELECT K FROM QZ7VB)\r\nGO\r\n"), QStringLiteral("T "), {}},
    };
    for (const Case& c : cases) {
        // The view's own name starts with QZ7V too, but it must not turn up among the views,
        // because names are read from the query's FROM part only.
        const ViewScript view = buildViewScript(QStringLiteral("QZ7VX"), c.query, GO);
        EXPECT_EQ(view.depend, c.depend) << c.what;
        EXPECT_EQ(view.dependOn, c.dependOn) << c.what;
        EXPECT_EQ(view.views, c.views) << c.what;
    }
}

// A closing semicolon or CRLF is taken off before the separator's line is added, so "SELECT 1",
// "SELECT 1;" and "SELECT 1\r\n" end in the same script. A bare LF at the end stays and already
// ends the line, so no CRLF is put before GO. With no dialect given, "a!b" becomes the text 'a!b'
// with its exclamation mark untouched, while T!B outside quotes becomes T.B.
TEST(ViewScriptTest, QueryCleaningAndTheSeparatorsLine) {
    struct Case {
        QString name;
        QString query;
        QString script;
    };
    const Case cases[] = {
        {QStringLiteral("V"), QStringLiteral("SELECT 1"), QStringLiteral("CREATE VIEW V\r\nAS \r\nSELECT 1\r\nGO\r\n")},
        {QStringLiteral("V"), QStringLiteral("SELECT 1\r\n"), QStringLiteral("CREATE VIEW V\r\nAS \r\nSELECT 1\r\nGO\r\n")},
        {QStringLiteral("V"), QStringLiteral("SELECT 1;"), QStringLiteral("CREATE VIEW V\r\nAS \r\nSELECT 1\r\nGO\r\n")},
        {QStringLiteral("V"), QStringLiteral("SELECT 1\n"), QStringLiteral("CREATE VIEW V\r\nAS \r\nSELECT 1\nGO\r\n")},
        {QStringLiteral("V"), QStringLiteral("SELECT \"a!b\" AS A, T!B FROM [T];\r\n"),
         QStringLiteral("CREATE VIEW V\r\nAS \r\nSELECT 'a!b' AS A, T.B FROM [T]\r\nGO\r\n")},
        {QStringLiteral("Order Summary"), QStringLiteral("SELECT 1\r\n"),
         QStringLiteral("CREATE VIEW [Order Summary]\r\nAS \r\nSELECT 1\r\nGO\r\n")},
    };
    for (const Case& c : cases) EXPECT_EQ(buildViewScript(c.name, c.query, GO).script, c.script) << c.query.toStdString();
}

// "..." is a name in SQLite, PostgreSQL and Firebird: it is written in brackets, never as a text,
// and an apostrophe in it leaves no text open.
TEST(ViewScriptTest, DoubleQuotedNamesOfOtherSourcesAreBracketed) {
    const QString query = QStringLiteral("SELECT d.\"Order ID\", d.\"Customer's Name\" FROM \"Order Data\" d;");
    for (const sqltext::SqlDialect dialect :
         {sqltext::SqlDialect::Sqlite, sqltext::SqlDialect::PostgreSql, sqltext::SqlDialect::Firebird}) {
        // The dialect decides what double quotes mean. Without this argument the query would be
        // read as Access SQL, where they enclose a text.
        const ViewScript view = buildViewScript(QStringLiteral("Order View"), query, GO, dialect);
        EXPECT_EQ(view.script, QStringLiteral("CREATE VIEW [Order View]\r\nAS \r\nSELECT d.[Order ID], d.[Customer's "
                                              "Name] FROM [Order Data] d\r\nGO\r\n"));
        // Every bracketed name here holds a space, so the listing has nothing to drop and must
        // return the script unchanged.
        EXPECT_EQ(listedViewScript(view.script), view.script);
        // An empty reason means the view is really created, not left as a comment.
        EXPECT_TRUE(view.commentReason.isEmpty());
    }
}

// A query that cannot be written as T-SQL stays in the script as a comment that creates nothing.
TEST(ViewScriptTest, CrosstabIsLeftAsAComment) {
    const ViewScript view = buildViewScript(
        QStringLiteral("Sales Crosstab"),
        QStringLiteral("TRANSFORM Sum(Qty) AS S\r\nSELECT Product\r\nFROM QZ7VSales\r\n\r\nPIVOT Month;\r\n"), GO);
    // Each query line gets "-- " in front, and the blank line becomes a bare "--" without a
    // trailing space. The semicolon stays, since the query is not cleaned here, and no separator
    // follows because there is no batch to end.
    EXPECT_EQ(view.script,
              QStringLiteral("-- View [Sales Crosstab] is not created: it is an Access crosstab query (TRANSFORM ... "
                             "PIVOT).\r\n-- TRANSFORM Sum(Qty) AS S\r\n-- SELECT Product\r\n-- FROM QZ7VSales\r\n--\r\n"
                             "-- PIVOT Month;\r\n"));
    EXPECT_TRUE(view.commentReason.startsWith(QStringLiteral("it is an Access crosstab")));
    EXPECT_EQ(view.views, QStringList{QStringLiteral("QZ7VSales")});  // still ordered after what it reads
}

// Brackets stay where the bare name would not parse: a space, the reserved word Order, a leading
// digit, an escaped "]]" or an empty name. Thai letters need none. Texts and comments are copied
// as they are, and an apostrophe inside a comment opens no text, so [B] after "-- it's [A]" still
// loses its brackets. In 'it''s [x]' the doubled apostrophe keeps the text open, so [x] stays and
// the later [A] becomes A. A text or bracket that is never closed leaves the rest unchanged.
TEST(ViewScriptTest, ListingDropsOnlyBracketsSqlServerCanGoWithout) {
    struct Case {
        QString stored;
        QString listed;
    };
    const Case cases[] = {
        {QStringLiteral("SELECT [Orders].[OrderNo] FROM [Orders]"), QStringLiteral("SELECT Orders.OrderNo FROM Orders")},
        {QStringLiteral("SELECT * FROM [Order Details]"), QStringLiteral("SELECT * FROM [Order Details]")},
        {QStringLiteral("SELECT [Order].[ราคา] FROM [Order]"), QStringLiteral("SELECT [Order].ราคา FROM [Order]")},
        {QStringLiteral("SELECT [1st], [a]]b], []"), QStringLiteral("SELECT [1st], [a]]b], []")},
        {QStringLiteral("SELECT '[x]' AS [A]"), QStringLiteral("SELECT '[x]' AS A")},
        {QStringLiteral("SELECT 'it''s [x]', [A]"), QStringLiteral("SELECT 'it''s [x]', A")},
        {QStringLiteral("SELECT '', [A]"), QStringLiteral("SELECT '', A")},
        {QStringLiteral("-- it's [A]\r\nSELECT [B]"), QStringLiteral("-- it's [A]\r\nSELECT B")},
        {QStringLiteral("/* it's [A] */ SELECT [B]"), QStringLiteral("/* it's [A] */ SELECT B")},
        {QStringLiteral("SELECT 'open [A]"), QStringLiteral("SELECT 'open [A]")},
        {QStringLiteral("SELECT [A"), QStringLiteral("SELECT [A")},
        {QStringLiteral("CREATE VIEW V\r\nAS \r\nSELECT [A] FROM T\r\nGO\r\n"),
         QStringLiteral("CREATE VIEW V\r\nAS \r\nSELECT A FROM T\r\nGO\r\n")},
    };
    for (const Case& c : cases) EXPECT_EQ(listedViewScript(c.stored), c.listed) << c.stored.toStdString();
}

TEST(ViewScriptTest, CustomScriptDropsRowguidInTheGivenOrder) {
    // Each table gets its own batch, and the tables keep the caller's order.
    EXPECT_EQ(buildCustomScript({QStringLiteral("ABCD"), QStringLiteral("ABCE")}, GO),
              QStringLiteral("ALTER TABLE ABCD DROP COLUMN rowguid\r\nGO\r\n"
                             "ALTER TABLE ABCE DROP COLUMN rowguid\r\nGO\r\n"));
    // The separator is written in the letter case it was given, and a table name with a space is
    // bracketed.
    EXPECT_EQ(buildCustomScript({QStringLiteral("Order Details")}, QStringLiteral("go")),
              QStringLiteral("ALTER TABLE [Order Details] DROP COLUMN rowguid\r\ngo\r\n"));
    // No tables means no text at all, not even a lone separator line.
    EXPECT_EQ(buildCustomScript({}, GO), QString());
}
