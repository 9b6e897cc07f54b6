/*
 * Feeds hand-made query rows to buildJetQuery() and compares the SQL it puts together, with no
 * database involved. The last two tests cover the neighbouring type map: default expressions
 * turned into values, and stored sizes turned into ADO sizes.
 */
#include <gtest/gtest.h>

#include "catalogue/JetQueryText.h"
#include "catalogue/JetTypeMap.h"
#include "catalogue/SchemaCatalogue.h"

using namespace qz7::catalogue;

namespace {

// The attribute says which part of the query a row describes. In these tests 1 is the query's
// kind, 2 a parameter, 3 the select options, 5 a source, 6 an output column, 7 a join, 9 grouping,
// 10 the HAVING condition and 11 the order.
JetQueryRow row(int attribute, const QString& name1 = {}, const QString& name2 = {},
                const QString& expression = {}, int flag = 0) {
    return {attribute, name1, name2, expression, flag};
}

JetQueryRow kind(int flag) {
    return row(1, {}, {}, {}, flag);
}

}  // namespace

// Joins nest around the earlier ones in the order of their rows; a source that no join reaches
// stays a separate item of the FROM list; RIGHT JOIN and an alias keep their words.
TEST(JetQueryText, JoinsNestInRowOrder) {
    // The first join links Orders with Lines, the alias and not the table name. The second has
    // Orders on its right side, so the finished first join goes there in parentheses, after
    // Customers RIGHT JOIN. Settings appears in no join and follows after a comma. Join flag 1
    // gives INNER and 3 gives RIGHT.
    const JetQuery query = buildJetQuery({
        kind(1),
        row(5, "Orders"),
        row(5, "Order Details", "Lines"),
        row(5, "Customers"),
        row(5, "Settings"),
        row(6, {}, {}, "Orders.OrderID"),
        row(6, "Total", {}, "Sum(Lines.Amount)"),
        row(7, "Orders", "Lines", "Orders.OrderID = Lines.OrderID", 1),
        row(7, "Customers", "Orders", "Customers.ID = Orders.CustomerID", 3),
        row(9, {}, {}, "Orders.OrderID"),
        row(10, {}, {}, "Sum(Lines.Amount)>100"),
    });
    EXPECT_EQ(query.sql,
              "SELECT Orders.OrderID, Sum(Lines.Amount) AS Total\r\n"
              "FROM Customers RIGHT JOIN (Orders INNER JOIN [Order Details] AS Lines ON "
              "Orders.OrderID = Lines.OrderID) "
              "ON Customers.ID = Orders.CustomerID, Settings\r\n"
              "GROUP BY Orders.OrderID\r\n"
              "HAVING Sum(Lines.Amount)>100;\r\n");
    EXPECT_TRUE(query.isView());
}

TEST(JetQueryText, SelectFlagsShapeTheSelectLine) {
    // The flags are bits: 16 | 32 gives TOP with PERCENT, its count taken from the row's first
    // name. Flag 1 adds a star ahead of the listed columns, and 4 adds a closing line instead of
    // changing the SELECT line.
    const struct {
        int flags;
        const char* top;
        const char* expected;
    } cases[] = {
        {0, "", "SELECT T.a\r\nFROM T;\r\n"},
        {1, "", "SELECT *, T.a\r\nFROM T;\r\n"},
        {2, "", "SELECT DISTINCT T.a\r\nFROM T;\r\n"},
        {8, "", "SELECT DISTINCTROW T.a\r\nFROM T;\r\n"},
        {16 | 32, "25", "SELECT TOP 25 PERCENT T.a\r\nFROM T;\r\n"},
        {4, "", "SELECT T.a\r\nFROM T\r\nWITH OWNERACCESS OPTION;\r\n"},
    };
    for (const auto& c : cases) {
        const JetQuery query = buildJetQuery(
            {kind(1), row(3, c.top, {}, {}, c.flags), row(5, "T"), row(6, {}, {}, "T.a")});
        EXPECT_EQ(query.sql, QString::fromUtf8(c.expected)) << c.flags;
    }
}

// Only select and union queries without parameters are views; the other kinds get no text.
TEST(JetQueryText, ActionCrosstabAndParameterQueriesAreNoViews) {
    // A complete source and column, so that only the query's kind can be the reason for an empty
    // text.
    const JetQueryRow body[] = {row(5, "T"), row(6, {}, {}, "T.a")};
    for (int type : {2, 3, 4, 5, 6, 7, 8}) {
        const JetQuery query = buildJetQuery({kind(type), body[0], body[1]});
        EXPECT_FALSE(query.isView()) << type;
        EXPECT_TRUE(query.sql.isEmpty()) << type;
    }
    // Parameters rule out a view but not the text, which is still built.
    const JetQuery parameters =
        buildJetQuery({kind(1), row(2, "Start Date", {}, {}, 8), body[0], body[1]});
    EXPECT_FALSE(parameters.isView());
    EXPECT_FALSE(parameters.sql.isEmpty());
    // Rows that never state the query's kind do not make a view.
    EXPECT_FALSE(buildJetQuery({body[0], body[1]}).isView());
}

TEST(JetQueryText, UnionsJoinTheirPartsAndKeepTheirOrder) {
    // The parts arrive in reverse, so the numbered names decide their order and not the rows. The
    // line break at the end of the second part must not be doubled. Flag 2 separates UNION from
    // UNION ALL, and "D" turns the order into DESC.
    const auto unionOf = [](int flags) {
        return buildJetQuery({kind(9), row(3, {}, {}, {}, flags),
                              row(5, {}, "X7YZ_____2", "SELECT b FROM V\r\n"),
                              row(5, {}, "X7YZ_____1", "SELECT a FROM T"), row(11, "D", {}, "a")})
            .sql;
    };
    EXPECT_EQ(unionOf(3), "SELECT a FROM T\r\nUNION SELECT b FROM V\r\nORDER BY a DESC;\r\n");
    EXPECT_EQ(unionOf(1), "SELECT a FROM T\r\nUNION ALL SELECT b FROM V\r\nORDER BY a DESC;\r\n");
}

TEST(JetTypeMap, DefaultsBecomeTheValuesTheyStandFor) {
    // The column type matters as well as the text: Yes is 1 for a boolean but stays "Yes" for
    // text.
    const struct {
        const char* expression;
        int adoType;
        QVariant expected;
    } cases[] = {
        {"", ado::kVarWChar, QString()},
        {"\"N/A\"", ado::kVarWChar, QStringLiteral("N/A")},
        {"'N/A'", ado::kVarWChar, QStringLiteral("N/A")},
        {"=\"say \"\"hi\"\"\"", ado::kVarWChar, QStringLiteral("say \"hi\"")},
        {"0", ado::kInteger, qlonglong(0)},
        {"=0", ado::kInteger, qlonglong(0)},
        {"-1.5", ado::kDouble, -1.5},
        {"=No", ado::kBoolean, qlonglong(0)},
        {"Yes", ado::kBoolean, qlonglong(1)},
        {"True", ado::kBoolean, qlonglong(1)},
        {"False", ado::kBoolean, qlonglong(0)},
        {"Yes", ado::kVarWChar, QStringLiteral("Yes")},
        {"=Now()", ado::kDate, QStringLiteral("Now()")},
        {"#1/1/2000#", ado::kDate, QStringLiteral("#1/1/2000#")},
    };
    for (const auto& c : cases) {
        const QVariant value = jetDefaultValue(QString::fromUtf8(c.expression), c.adoType);
        EXPECT_EQ(value, c.expected) << c.expression;
        // QVariant compares numbers of different types by value, so the type needs a check of its
        // own.
        EXPECT_EQ(value.typeId(), c.expected.typeId()) << c.expression;
    }
}

TEST(JetTypeMap, TextSizesAreCharactersOnBothFormats) {
    EXPECT_EQ(jetAdoType(0x0A, 50, true).definedSize, 50);
    // The last argument tells the formats apart: with false the stored size is in bytes, and 510 /
    // 2 gives 255.
    EXPECT_EQ(jetAdoType(0x0A, 510, false).definedSize, 255);
    EXPECT_EQ(jetAdoType(0x09, 16, false).definedSize, 16);  // binary sizes stay bytes
}
