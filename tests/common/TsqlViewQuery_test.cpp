/*
 * Feeds whole queries in several source dialects to tsqlViewQuery and compares the T-SQL exactly,
 * or the start of the reason when a query is refused. Most tests only list rows and pass them to
 * expectTranslations, which tells the two outcomes apart by a prefix; the querySources test has a
 * loop of its own. No state is shared between rows, so a new one can go anywhere in its list.
 */
#include <gtest/gtest.h>

#include "sqltext/QuerySources.h"
#include "sqltext/TsqlViewQuery.h"

using namespace qz7::sqltext;

namespace {

// One field holds both kinds of outcome, so a row needs no flag: "! it is a parameter query"
// expects a refusal, while text without the prefix expects a translation.
struct Case {
    SqlDialect dialect;
    const char* query;
    const char* tsql;  // the expected T-SQL, or the start of the reason prefixed by "! "
};

void expectTranslations(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        const TsqlQuery result = tsqlViewQuery(QString::fromUtf8(c.query), c.dialect);
        const QString expected = QString::fromUtf8(c.tsql);
        if (expected.startsWith(QLatin1String("! "))) {
            EXPECT_FALSE(result.translated()) << c.query;
            // Skips the two characters of the prefix and compares only the start, so a reason may
            // go on: the row for First(Name) leaves open what follows "aggregate".
            EXPECT_TRUE(result.reason.startsWith(expected.mid(2))) << c.query << " -> " << result.reason.toStdString();
        } else {
            // An unexpected refusal shows up here by its reason, before the texts are compared. A
            // null and an empty QString are equal, so either passes.
            EXPECT_EQ(result.reason, QString()) << c.query;
            EXPECT_EQ(result.text, expected) << c.query;
        }
    }
}

}  // namespace

// Northwind's queries as Access keeps them, against the T-SQL one would write by hand.
TEST(TsqlViewQuery, NorthwindQueriesBecomeHandWrittenTsql) {
    // SQL Server accepts ORDER BY in a view only with TOP, hence TOP 100 PERCENT, placed after
    // DISTINCT; a query with its own TOP 10 gets no second one. DISTINCTROW is dropped. A plain
    // date such as #1/1/95# becomes '19950101'; one with a time takes the ISO form, so 6:30 PM
    // turns into T18:30:00. Both forms are read the same whatever the server's date order. The
    // subquery's AVG needs no change.
    expectTranslations({
        {SqlDialect::Access,
         "SELECT DISTINCTROW Products.*, Categories.CategoryName\r\nFROM Categories INNER JOIN Products ON "
         "Categories.CategoryID = Products.CategoryID\r\nWHERE (((Products.Discontinued)=No));\r\n",
         "SELECT Products.*, Categories.CategoryName\r\nFROM Categories INNER JOIN Products ON Categories.CategoryID "
         "= Products.CategoryID\r\nWHERE (((Products.Discontinued)=0))\r\n"},
        {SqlDialect::Access,
         "SELECT DISTINCTROW Categories.CategoryName, Sum(CCur([Order Details].UnitPrice*Quantity*(1-Discount)/100)*100) "
         "AS ProductSales\r\nFROM Orders\r\nWHERE (((Orders.ShippedDate) Between #1/1/95# And #12/31/95 6:30 PM#))\r\n"
         "GROUP BY Categories.CategoryName;\r\n",
         "SELECT Categories.CategoryName, Sum(CAST([Order Details].UnitPrice*Quantity*(1-Discount)/100 AS MONEY)*100) "
         "AS ProductSales\r\nFROM Orders\r\nWHERE (((Orders.ShippedDate) Between '19950101' And '1995-12-31T18:30:00'))\r\n"
         "GROUP BY Categories.CategoryName\r\n"},
        {SqlDialect::Access, "SELECT FirstName & \" \" & LastName AS Salesperson, Orders.OrderID FROM Employees;",
         "SELECT CONCAT(FirstName, ' ', LastName) AS Salesperson, Orders.OrderID FROM Employees"},
        {SqlDialect::Access, "SELECT IIf(Qty>10, \"bulk\", \"it's small\") AS Size, Nz(Region, \"-\") FROM T",
         "SELECT CASE WHEN Qty>10 THEN 'bulk' ELSE 'it''s small' END AS Size, ISNULL(Region, '-') FROM T"},
        {SqlDialect::Access,
         "SELECT [Product List].ProductName\r\nFROM Products AS [Product List]\r\nORDER BY [Product List].ProductName;",
         "SELECT TOP 100 PERCENT [Product List].ProductName\r\nFROM Products AS [Product List]\r\nORDER BY [Product "
         "List].ProductName"},
        {SqlDialect::Access, "SELECT DISTINCTROW TOP 10 ProductName FROM Products ORDER BY UnitPrice DESC;",
         "SELECT TOP 10 ProductName FROM Products ORDER BY UnitPrice DESC"},
        {SqlDialect::Access, "SELECT DISTINCT City FROM Customers ORDER BY City",
         "SELECT DISTINCT TOP 100 PERCENT City FROM Customers ORDER BY City"},
        // Over a union SQL Server has no place for the order: it is left out.
        {SqlDialect::Access,
         "SELECT City, 'Customers' AS Relationship\r\nFROM Customers\r\nUNION SELECT City, 'Suppliers'\r\nFROM "
         "Suppliers\r\nORDER BY City, CompanyName;\r\n",
         "SELECT City, 'Customers' AS Relationship\r\nFROM Customers\r\nUNION SELECT City, 'Suppliers'\r\nFROM "
         "Suppliers\r\n"},
        {SqlDialect::Access,
         "SELECT P.UnitPrice FROM Products AS P WHERE P.UnitPrice>(SELECT AVG(UnitPrice) From Products) ORDER BY 1",
         "SELECT TOP 100 PERCENT P.UnitPrice FROM Products AS P WHERE P.UnitPrice>(SELECT AVG(UnitPrice) From "
         "Products) ORDER BY 1"},
    });
}

TEST(TsqlViewQuery, AccessExpressionsByTheRuleTable) {
    // Precedence decides the grouping: + binds tighter than &, so a & b + 1 & Left(c, 2) is one
    // CONCAT of three arguments. In a--b a space must part the signs, or T-SQL would take the rest
    // as a comment. CInt rounds but CAST cuts off, so ROUND comes first: 2.7 gives 3, not 2. Mid
    // without a length gets the largest INT, and InStr's start moves from first to last argument.
    // Yes is a constant only when bare; T.Yes and [No] remain column names.
    expectTranslations({
        {SqlDialect::Access, "SELECT a & b + 1 & Left(c, 2) FROM T", "SELECT CONCAT(a, b + 1, Left(c, 2)) FROM T"},
        {SqlDialect::Access, "SELECT a--b FROM T", "SELECT a- -b FROM T"},  // Access has no comments
        {SqlDialect::Access, "SELECT x FROM T WHERE a & \"x\" = \"1x\" AND b",
         "SELECT x FROM T WHERE CONCAT(a, 'x') = '1x' AND b"},
        {SqlDialect::Access, "SELECT IIf(a, b & c, (d & e)) FROM T",
         "SELECT CASE WHEN a THEN CONCAT(b, c) ELSE (CONCAT(d, e)) END FROM T"},
        {SqlDialect::Access, "SELECT CInt(a), CLng(b), CStr(c), CDate(d), Nz(e) FROM T",
         "SELECT CAST(ROUND(a, 0) AS SMALLINT), CAST(ROUND(b, 0) AS INT), CAST(c AS NVARCHAR(4000)), "
         "CAST(d AS DATETIME), ISNULL(e, 0) FROM T"},
        {SqlDialect::Access, "SELECT Now(), Date(), Mid(a, 2), Mid(a, 2, 3), InStr(a, \"x\"), InStr(2, a, \"x\") FROM T",
         "SELECT GETDATE(), CAST(GETDATE() AS DATE), SUBSTRING(a, 2, 2147483647), SUBSTRING(a, 2, 3), "
         "CHARINDEX('x', a), CHARINDEX('x', a, 2) FROM T"},
        {SqlDialect::Access, "SELECT Left(a, 1), Right(a, 1), Len(a), Year(d) FROM T",
         "SELECT Left(a, 1), Right(a, 1), Len(a), Year(d) FROM T"},
        {SqlDialect::Access, "SELECT Format(d, \"yyyy-mm-dd hh:nn\"), Format(p, \"Currency\"), DatePart(\"q\", d) FROM T",
         "SELECT FORMAT(d, 'yyyy-MM-dd HH:mm'), FORMAT(p, 'C'), DATEPART(quarter, d) FROM T"},
        {SqlDialect::Access, "SELECT T!A, T.Yes, [No], Yes FROM T WHERE Done = True OR Done = False",
         "SELECT T.A, T.Yes, [No], 1 FROM T WHERE Done = 1 OR Done = 0"},
        {SqlDialect::Access, "SELECT \"a!b;c\" AS A FROM [T];", "SELECT 'a!b;c' AS A FROM [T]"},
        {SqlDialect::Access, "SELECT a FROM T\r\nWITH OWNERACCESS OPTION;\r\n", "SELECT a FROM T\r\n"},
    });
}

TEST(TsqlViewQuery, OtherDialects) {
    // LIMIT stands at the end but TOP at the front, so the number moves; with TOP 3 present the
    // ORDER BY needs no TOP 100 PERCENT. In PostgreSQL :: binds tighter than ||, so each operand
    // is cast before the joining. The apostrophe in "Customer's Name" belongs to the name and
    // opens no string, while MySQL's \' in a string becomes a doubled quote. For SQL Server
    // sources just the double-quoted names and the final semicolon change.
    expectTranslations({
        {SqlDialect::Sqlite, "SELECT d.\"Order ID\", \"Customer's Name\" FROM \"Orders\" d",
         "SELECT d.[Order ID], [Customer's Name] FROM [Orders] d"},
        {SqlDialect::Sqlite, "SELECT a || ' ' || b AS n FROM t WHERE x = true LIMIT 5",
         "SELECT TOP 5 CONCAT(a, ' ', b) AS n FROM t WHERE x = 1"},
        {SqlDialect::Sqlite, "SELECT IFNULL(a, 0), SUBSTR(b, 2, 3), LENGTH(b) FROM t",
         "SELECT ISNULL(a, 0), SUBSTRING(b, 2, 3), LEN(b) FROM t"},
        {SqlDialect::PostgreSql, " SELECT o.\"Order ID\", (o.qty)::numeric(10,2) AS q, o.name::text || 'x'::character varying\n   FROM orders o\n  WHERE o.done = false;",
         " SELECT o.[Order ID], CAST((o.qty) AS DECIMAL(10,2)) AS q, CONCAT(CAST(o.name AS NVARCHAR(MAX)), CAST('x' AS NVARCHAR(MAX)))\n   FROM orders o\n  WHERE o.done = 0"},
        {SqlDialect::PostgreSql, "SELECT CAST(a AS integer), now() FROM t ORDER BY a LIMIT 3",
         "SELECT TOP 3 CAST(a AS INT), GETDATE() FROM t ORDER BY a"},
        {SqlDialect::MySql, "select `t`.`a b` AS `x`, ifnull(`t`.`c`,'it\\'s') AS `y`, concat(a, b) from `t` limit 2",
         "select TOP 2 [t].[a b] AS [x], ISNULL([t].[c], 'it''s') AS [y], concat(a, b) from [t]"},
        {SqlDialect::Firebird, "SELECT a || b FROM t", "SELECT CONCAT(a, b) FROM t"},
        // Written for SQL Server: as it stands, less its ";".
        {SqlDialect::SqlServer, "SELECT TOP 5 ISNULL([a], 0), dbo.fn(x) FROM t WHERE d > @@DBTS;",
         "SELECT TOP 5 ISNULL([a], 0), dbo.fn(x) FROM t WHERE d > @@DBTS"},
        {SqlDialect::SqlServer, "SELECT \"Order ID\" FROM t", "SELECT [Order ID] FROM t"},
        // What the tree does not hold is T-SQL already when SQL Server is the source.
        {SqlDialect::SqlServer, "WITH c AS (SELECT \"a\" FROM t) SELECT a FROM c;", "WITH c AS (SELECT [a] FROM t) SELECT a FROM c"},
    });
}

// A view may not give two columns one name; Access names such columns Table.Column, and so do the
// views written for SQL Server. Aliased and computed columns keep their names.
TEST(TsqlViewQuery, RepeatedColumnNamesTakeTheirTableNames) {
    // Names are matched without regard to case, so a."Name" and b.name collide. Each select list
    // is counted by itself: x.id keeps its name although the subquery repeats id, and there y.id
    // and z.id are both renamed. Orders.OrderID occurs once and is left alone.
    expectTranslations({
        {SqlDialect::Access,
         "SELECT Customers.CompanyName, Shippers.CompanyName, Orders.OrderID FROM Customers, Shippers, Orders;",
         "SELECT Customers.CompanyName AS [Customers.CompanyName], Shippers.CompanyName AS [Shippers.CompanyName], "
         "Orders.OrderID FROM Customers, Shippers, Orders"},
        {SqlDialect::Sqlite, "SELECT a.\"Name\", b.name, c.Name AS n2 FROM a, b, c",
         "SELECT a.[Name] AS [a.Name], b.name AS [b.name], c.Name AS n2 FROM a, b, c"},
        {SqlDialect::SqlServer, "SELECT x.id, (SELECT y.id, z.id FROM y, z) AS q FROM x",
         "SELECT x.id, (SELECT y.id AS [y.id], z.id AS [z.id] FROM y, z) AS q FROM x"},
    });
}

TEST(TsqlViewQuery, WhatCannotBeWrittenSaysWhy) {
    // The reason names the offending piece where there is one: the function, the type, the date,
    // the parameter. No order of day and month fits #31/31/95#. DatePart(i, d) has a bare name
    // where "q" would be a known interval, and T-SQL wants a keyword there, not a value. TOP
    // cannot skip rows, so LIMIT with OFFSET is refused instead of losing the offset, and a view
    // takes no parameters.
    expectTranslations({
        {SqlDialect::Access,
         "TRANSFORM Sum(Qty) AS S\r\nSELECT Product FROM Sales GROUP BY Product\r\nPIVOT Format(Date,\"mmm\");",
         "! it is an Access crosstab query"},
        {SqlDialect::Access, "PARAMETERS [Start] DateTime;\r\nSELECT * FROM Orders WHERE OrderDate > [Start];",
         "! it is a parameter query"},
        {SqlDialect::Access, "SELECT * FROM Invoices WHERE OrderID=[Forms]![Orders]![OrderID];",
         "! it reads a value of an Access form or report"},
        {SqlDialect::Access, "SELECT First(Name) FROM T", "! First: T-SQL has no aggregate"},
        {SqlDialect::Access, "SELECT MyOwnFunction(a) FROM T", "! T-SQL has no function MyOwnFunction"},
        {SqlDialect::Access, "SELECT * FROM T WHERE d > #31/31/95#", "! the date #31/31/95# cannot be read"},
        {SqlDialect::Access, "SELECT DatePart(i, d) FROM T", "! DatePart takes an interval"},
        {SqlDialect::Sqlite, "SELECT a FROM t LIMIT 5 OFFSET 10", "! its LIMIT has an offset"},
        {SqlDialect::PostgreSql, "SELECT a::regclass FROM t", "! T-SQL has no type regclass"},
        {SqlDialect::Sqlite, "SELECT a FROM t WHERE b = ?", "! it takes the parameter ?"},
    });
}

TEST(QuerySources, NamesAfterFromJoinAndFromListCommas) {
    struct SourcesCase {
        SqlDialect dialect;
        const char* query;
        QStringList names;
    };
    // Names come in the order they are written, without quotes, schema or alias: main.c AS x gives
    // c, and `db`.`v2` gives v2. Subqueries count wherever they stand, so d and g are both found.
    // A comma adds a source only within a FROM list: the h after the WHERE condition and the b
    // inside Concat(a, b) are not sources. A query without FROM gives an empty list.
    const SourcesCase cases[] = {
        {SqlDialect::Access,
         "SELECT * FROM (Categories INNER JOIN Products ON C.ID = P.ID) INNER JOIN (Orders INNER JOIN [Order Details] "
         "ON a = b) ON c = d",
         {"Categories", "Products", "Orders", "Order Details"}},
        {SqlDialect::Sqlite, "SELECT * FROM \"A b\", main.c AS x, (SELECT * FROM d) WHERE e IN (SELECT f FROM g), h",
         {"A b", "c", "d", "g"}},
        {SqlDialect::MySql, "select * from `v1` left join `db`.`v2` on Concat(a, b) = c", {"v1", "v2"}},
        {SqlDialect::SqlServer, "SELECT 1", {}},
    };
    // List equality covers the order and repeats as well as the names.
    for (const SourcesCase& c : cases)
        EXPECT_EQ(querySources(QString::fromUtf8(c.query), c.dialect), c.names) << c.query;
}

// Access's wildcards mean on SQL Server what they meant in Access; the other dialects' literal [
// and escaped wildcards stay literal.
TEST(TsqlViewQuery, LikePatternsKeepTheirMeaning) {
    // In Access % and _ are ordinary characters, so "100%_*" must become '100[%][_]%', where only
    // the last % is a wildcard. A ^ right after [ would negate the set in T-SQL, so [^x] is
    // written [x^]. ALike already uses % and _ and keeps its pattern. In PostgreSQL [ is literal
    // and becomes [[]. Escaped wildcards move into brackets, which makes the ESCAPE clause
    // needless. A computed pattern cannot be rewritten beforehand and is refused.
    expectTranslations({
        {SqlDialect::Access, "SELECT a FROM t WHERE a Like \"A*\"", "SELECT a FROM t WHERE a LIKE 'A%'"},
        {SqlDialect::Access, "SELECT a FROM t WHERE a Like '?b#'", "SELECT a FROM t WHERE a LIKE '_b[0-9]'"},
        {SqlDialect::Access, "SELECT a FROM t WHERE a Not Like \"[!A-C]*\"", "SELECT a FROM t WHERE a NOT LIKE '[^A-C]%'"},
        {SqlDialect::Access, "SELECT a FROM t WHERE a Like \"100%_*\"", "SELECT a FROM t WHERE a LIKE '100[%][_]%'"},
        {SqlDialect::Access, "SELECT a FROM t WHERE a Like \"[[]x[*]\"", "SELECT a FROM t WHERE a LIKE '[[]x[*]'"},
        {SqlDialect::Access, "SELECT a FROM t WHERE a Like \"[^x]\"", "SELECT a FROM t WHERE a LIKE '[x^]'"},
        {SqlDialect::Access, "SELECT a FROM t WHERE a ALike \"a%\"", "SELECT a FROM t WHERE a LIKE 'a%'"},
        {SqlDialect::Access, "SELECT a FROM t WHERE a Like [p] & \"*\"", "! its Like pattern is computed"},
        {SqlDialect::Access, "SELECT a FROM t WHERE a Like \"[ab\"", "! its Like pattern opens a ["},
        {SqlDialect::PostgreSql, "SELECT a FROM t WHERE a LIKE 'a[b%' AND b LIKE 'x\\_y'",
         "SELECT a FROM t WHERE a LIKE 'a[[]b%' AND b LIKE 'x[_]y'"},
        {SqlDialect::Sqlite, "SELECT a FROM t WHERE a LIKE 'a!%' ESCAPE '!'", "SELECT a FROM t WHERE a LIKE 'a[%]'"},
        {SqlDialect::Sqlite, "SELECT a FROM t WHERE a GLOB 'a*'", "! T-SQL has no GLOB patterns"},
    });
}

// Format codes one by one: minutes are not months, a lone letter is no .NET standard format, and
// named formats keep their meaning.
TEST(TsqlViewQuery, FormatCodesKeepTheirMeaning) {
    // The neighbours decide what mm means: after hh or before ss it is minutes, otherwise months,
    // written MM. Hours become HH, the 24-hour form, unless AM/PM is present, which gives h with
    // tt. .NET reads a lone 'd' as its short date, so the day number needs '%d', while Short Date
    // gives plain 'd' on purpose. Yes/No has no ELSE, so a NULL stays NULL.
    expectTranslations({
        {SqlDialect::Access, "SELECT Format(d, \"hh:mm\"), Format(d, \"mm:ss\"), Format(d, \"h:mm AM/PM\") FROM t",
         "SELECT FORMAT(d, 'HH:mm'), FORMAT(d, 'mm:ss'), FORMAT(d, 'h:mm tt') FROM t"},
        {SqlDialect::Access, "SELECT Format(d, \"d\"), Format(d, \"m\"), Format(d, \"mm/dd/yyyy\") FROM t",
         "SELECT FORMAT(d, '%d'), FORMAT(d, '%M'), FORMAT(d, 'MM/dd/yyyy') FROM t"},
        {SqlDialect::Access, "SELECT Format(d, \"dddd, mmmm d\"), Format(d, \"yy\\Q\") FROM t",
         "SELECT FORMAT(d, 'dddd, MMMM d'), FORMAT(d, 'yy\\Q') FROM t"},
        {SqlDialect::Access, "SELECT Format(p, \"#,##0.00\"), Format(p, \"Percent\"), Format(d, \"Short Date\") FROM t",
         "SELECT FORMAT(p, '#,##0.00'), FORMAT(p, '0.00%'), FORMAT(d, 'd') FROM t"},
        {SqlDialect::Access, "SELECT Format(Done, \"Yes/No\") FROM t",
         "SELECT CASE WHEN Done <> 0 THEN 'Yes' WHEN Done = 0 THEN 'No' END FROM t"},
        {SqlDialect::Access, "SELECT Format(d, \"y\") FROM t", "! Format code y (day of the year)"},
        {SqlDialect::Access, "SELECT Format(d, \"ww\") FROM t", "! Format code ww (week or quarter)"},
        {SqlDialect::Access, "SELECT Format(s, \">\") FROM t", "! Format code > has no .NET equivalent"},
        {SqlDialect::Access, "SELECT Format(d, f) FROM t", "! Format takes a computed format"},
    });
}

// A limit belongs where the source put it: on a branch's own TOP, or over the whole union.
TEST(TsqlViewQuery, LimitsStayOnTheirBranch) {
    // In PostgreSQL an ORDER BY and LIMIT after the last branch apply to the whole union, so the
    // union is wrapped as [q] and TOP 5 stands outside. There the order decides which rows remain
    // and must be kept; Access's closing ORDER BY over a union has no limit of its own and is
    // dropped. MySQL's parentheses tie the LIMIT to the first branch.
    expectTranslations({
        {SqlDialect::PostgreSql, "SELECT a FROM t UNION SELECT b FROM u ORDER BY a LIMIT 5",
         "SELECT TOP 5 * FROM (SELECT a FROM t UNION SELECT b FROM u) AS [q] ORDER BY a"},
        {SqlDialect::SqlServer, "SELECT a FROM t UNION SELECT TOP 5 b FROM u",
         "SELECT a FROM t UNION SELECT TOP 5 b FROM u"},
        {SqlDialect::Access, "SELECT a FROM t UNION SELECT TOP 5 b FROM u ORDER BY b;",
         "SELECT a FROM t UNION SELECT TOP 5 b FROM u"},
        {SqlDialect::MySql, "(SELECT a FROM t ORDER BY a LIMIT 2) UNION (SELECT b FROM u)",
         "(SELECT TOP 2 a FROM t ORDER BY a) UNION (SELECT b FROM u)"},
        {SqlDialect::Firebird, "SELECT FIRST 3 a FROM t ORDER BY a", "SELECT TOP 3 a FROM t ORDER BY a"},
    });
}

// What the old scanner never finished now ends in a reason.
TEST(TsqlViewQuery, UnbalancedTextsEndInAReason) {
    expectTranslations({
        {SqlDialect::Access, "SELECT (a FROM t", "! it cannot be read at 'FROM'"},
        {SqlDialect::Access, "SELECT Nz(a FROM t", "! a parenthesis is never closed"},
    });
}
