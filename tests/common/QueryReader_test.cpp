/*
 * Checks that query text in several SQL dialects is read into a tree of the right shape, that
 * unreadable text ends in a reason, and that the T-SQL writer copes with either result. The tests
 * hand text and a dialect to readQuery, ask read() whether there is a tree, and only then follow
 * node indexes. The helpers find nodes by kind, find parents, and render a tree as one string so
 * that two trees can be compared. The last test takes real queries from fixture files and literals
 * and breaks them at random.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QRegularExpression>
#include <random>

#include "TestSupport.h"
#include "sqltext/QueryReader.h"
#include "sqltext/TsqlWriter.h"

using namespace qz7::sqltext;

namespace {

// The text of a node with each operator's operands in parentheses and the source's own
// parentheses left out: two texts that bind alike read alike.
QString bound(const QueryTree& tree, int n) {
    // An item is either a child node, whose index points into the nodes, or a token, whose index
    // points into tree.tokens. Recursing through the items in order therefore gives back the
    // source text with single spaces. If + binds tighter than &, "a & b + 1" comes out as "(a & (b
    // + 1))".
    const TreeNode& node = tree.node(n);
    // Dropping the source's own parentheses here is what lets a text with explicit parentheses
    // equal one without them.
    if (node.kind == NodeKind::Parenthesized) return bound(tree, tree.child(n, 0));
    QStringList parts;
    for (const TreeItem& item : node.items) parts << (item.node ? bound(tree, item.index) : tree.tokens[item.index].text);
    // Only these kinds get parentheses. An operator kind missing from this list would be joined
    // flat, and a wrong binding inside it would go unnoticed.
    const bool op = node.kind == NodeKind::Unary || node.kind == NodeKind::Binary || node.kind == NodeKind::Like ||
                    node.kind == NodeKind::Between || node.kind == NodeKind::In || node.kind == NodeKind::Cast;
    return op ? u'(' + parts.join(u' ') + u')' : parts.join(u' ');
}

// Nodes hold no parent link that is used here, so this scans the children of each node. It gives
// -1 for a node that is nobody's child, such as the root.
int parentOf(const QueryTree& tree, int child) {
    for (int i = 0; i < tree.nodes.size(); ++i)
        if (tree.children(i).contains(child)) return i;
    return -1;
}

// Gives the match with the lowest node index, which need not be the first in the text, or -1 if
// there is none. Callers check for -1 before they use the result as an index.
int findKind(const QueryTree& tree, NodeKind kind, int from = 0) {
    for (int i = from; i < tree.nodes.size(); ++i)
        if (tree.node(i).kind == kind) return i;
    return -1;
}

// The views of a real-world schema file: the text from the SELECT after CREATE VIEW to its ";".
QStringList viewQueries(const QString& file) {
    QFile in(qz7::test::fixturesFolder() + QStringLiteral("/realworld/") + file);
    // An unreadable file gives an empty list and not a failure here; the mutation test notices it
    // when it counts the queries.
    if (!in.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromUtf8(in.readAll());
    // The lazy .*? stops at the first semicolon after SELECT, so one match cannot run on into the
    // next view. The dot has to match line breaks because a view spans several lines. Group 1
    // leaves the semicolon out.
    static const QRegularExpression view(QStringLiteral("CREATE\\s+VIEW\\s+\\S+\\s+AS\\s+(SELECT.*?);"),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::DotMatchesEverythingOption);
    QStringList queries;
    for (auto it = view.globalMatch(text); it.hasNext();) queries << it.next().captured(1);
    return queries;
}

// Keeps queries together with the dialect they must be read in, since the same mark can mean
// different things from one dialect to another.
struct Source {
    SqlDialect dialect;
    QStringList queries;
};

// Queries as the fixtures hold them: Sakila and Chinook views in three dialects and Northwind's
// Access queries.
QVector<Source> realQueries() {
    // The Access queries keep their closing semicolon, unlike the captured views, so the reader
    // meets both endings.
    QVector<Source> sources{
        {SqlDialect::Sqlite, viewQueries(QStringLiteral("sakila-sqlite-sakila-schema.sql"))},
        {SqlDialect::PostgreSql, viewQueries(QStringLiteral("sakila-postgres-sakila-schema.sql"))},
        {SqlDialect::MySql, viewQueries(QStringLiteral("sakila-mysql-sakila-schema.sql"))},
        {SqlDialect::Access,
         {QStringLiteral("SELECT DISTINCTROW Categories.CategoryName, Sum(CCur([Order Details].UnitPrice*Quantity*"
                         "(1-Discount)/100)*100) AS ProductSales FROM (Categories INNER JOIN Products ON "
                         "Categories.CategoryID = Products.CategoryID) INNER JOIN (Orders INNER JOIN [Order Details] "
                         "ON Orders.OrderID = [Order Details].OrderID) ON Products.ProductID = [Order Details].ProductID "
                         "WHERE (((Orders.ShippedDate) Between #1/1/95# And #12/31/95#)) GROUP BY "
                         "Categories.CategoryName;"),
          QStringLiteral("SELECT City, CompanyName, ContactName, \"Customers\" AS [Relationship] FROM Customers "
                         "UNION SELECT City, CompanyName, ContactName, \"Suppliers\" FROM Suppliers ORDER BY City, "
                         "CompanyName;"),
          QStringLiteral("SELECT IIf(IsNull(Region), \"\", Region & \" \") & FirstName & \" \" & LastName AS N, "
                         "Format(ShippedDate, \"mmm yyyy\") FROM Employees WHERE LastName Like \"D*\" AND "
                         "Country Not Like \"[!U]?#\" ORDER BY 1 DESC;")}},
    };
    return sources;
}

}  // namespace

// Set operations keep their branches: a TOP belongs to the branch it is written in, an ORDER BY
// and a LIMIT after the last branch to the whole union.
TEST(QueryReader, SetOperationsKeepTheirBranches) {
    const QueryTree rightTop = readQuery(QStringLiteral("SELECT a FROM t UNION SELECT TOP 5 b FROM u"),
                                         SqlDialect::SqlServer);
    // Fatal, because a tree that was not read has no nodes to look up below.
    ASSERT_TRUE(rightTop.read()) << rightTop.reason.toStdString();
    const int set = findKind(rightTop, NodeKind::SetOperation);
    const int top = findKind(rightTop, NodeKind::Top);
    ASSERT_GE(set, 0);
    ASSERT_GE(top, 0);
    // The second child of the set operation is its right branch. A TOP that had been lifted to the
    // union, or given to the left branch, would have another parent.
    EXPECT_EQ(parentOf(rightTop, top), rightTop.child(set, 1));

    const QueryTree whole = readQuery(QStringLiteral("SELECT a FROM t UNION ALL SELECT b FROM u ORDER BY a LIMIT 5"),
                                      SqlDialect::PostgreSql);
    ASSERT_TRUE(whole.read()) << whole.reason.toStdString();
    // The clauses that apply to the whole union are siblings of the set operation under one query
    // node, in source order: set operation, ORDER BY, LIMIT.
    const int query = whole.child(whole.root, 0);
    EXPECT_EQ(whole.node(whole.child(query, 0)).kind, NodeKind::SetOperation);
    EXPECT_EQ(whole.node(whole.child(query, 1)).kind, NodeKind::OrderBy);
    EXPECT_EQ(whole.node(whole.child(query, 2)).kind, NodeKind::Limit);
}

// Operators bind as the source has them: Access's & below + and above =; PostgreSQL's :: above all.
TEST(QueryReader, OperatorsBindAsTheSourceHasThem) {
    // Both texts are read in the same dialect, so only the binding can make their rendered forms
    // differ.
    struct Case {
        SqlDialect dialect;
        const char* query;
        const char* same;  // the same query with the binding made explicit
    };
    const Case cases[] = {
        {SqlDialect::Access, "SELECT a & b + 1 = c FROM t", "SELECT ((a & (b + 1)) = c) FROM t"},
        {SqlDialect::Access, "SELECT NOT a = b AND c Like \"x\" OR d FROM t",
         "SELECT (((NOT (a = b)) AND (c Like \"x\")) OR d) FROM t"},
        {SqlDialect::PostgreSql, "SELECT a || b::text = c FROM t", "SELECT ((a || (b::text)) = c) FROM t"},
        {SqlDialect::Sqlite, "SELECT a BETWEEN 1 AND 2 AND b IN (1, 2) FROM t",
         "SELECT ((a BETWEEN 1 AND 2) AND (b IN (1, 2))) FROM t"},
        {SqlDialect::MySql, "SELECT -a * b - c FROM t", "SELECT (((-a) * b) - c) FROM t"},
    };
    // If Access's & bound tighter than +, the first pair would render as "(((a & b) + 1) = c)"
    // against "((a & (b + 1)) = c)" and the comparison would fail.
    for (const Case& c : cases) {
        const QueryTree plain = readQuery(QString::fromUtf8(c.query), c.dialect);
        const QueryTree explicitTree = readQuery(QString::fromUtf8(c.same), c.dialect);
        ASSERT_TRUE(plain.read()) << c.query << ": " << plain.reason.toStdString();
        ASSERT_TRUE(explicitTree.read()) << c.same << ": " << explicitTree.reason.toStdString();
        EXPECT_EQ(bound(plain, plain.root), bound(explicitTree, explicitTree.root)) << c.query;
    }
}

// Texts that are no query end in a reason, never in a loop or a crash: the unbalanced ones that
// made the old scanner grow without end among them.
TEST(QueryReader, BrokenTextsEndInAReason) {
    // The reason is only the beginning of the expected message, since some messages go on with
    // details such as the place or the limit.
    struct Case {
        SqlDialect dialect;
        QString query;
        const char* reason;
    };
    // The two texts with 100,000 marks would exhaust the stack of a recursive reader that had no
    // depth limit. The minus signs are read as Access, where two in a row are still operators and
    // do not start a comment, so they nest.
    const Case cases[] = {
        {SqlDialect::Access, QStringLiteral("SELECT (a FROM t"), "it cannot be read at 'FROM'"},
        {SqlDialect::Access, QStringLiteral("SELECT Nz(a FROM t"), "a parenthesis is never closed"},
        {SqlDialect::Access, QStringLiteral("SELECT \"abc FROM t"), "a text is never closed"},
        {SqlDialect::SqlServer, QStringLiteral("SELECT [abc FROM t"), "a name is never closed"},
        {SqlDialect::Sqlite, QStringLiteral("SELECT a FROM t WHERE ((("), "the query ends too early"},
        {SqlDialect::Sqlite, QString(), "it is empty"},
        {SqlDialect::PostgreSql, QStringLiteral("DELETE FROM t"), "it is no SELECT query"},
        {SqlDialect::PostgreSql, QStringLiteral("SELECT a FROM t) x"), "it cannot be read at ')'"},
        {SqlDialect::MySql, QStringLiteral("SELECT ") + QString(100000, u'(') + u'1', "it nests deeper than"},
        {SqlDialect::Access, QStringLiteral("SELECT -") + QString(100000, u'-') + u'1', "it nests deeper than"},
    };
    for (const Case& c : cases) {
        const QueryTree tree = readQuery(c.query, c.dialect);
        // The message shows 60 characters at most, which keeps the two huge texts out of the test
        // log.
        EXPECT_FALSE(tree.read()) << c.query.left(60).toStdString();
        EXPECT_TRUE(tree.reason.startsWith(QString::fromUtf8(c.reason)))
            << c.query.left(60).toStdString() << " -> " << tree.reason.toStdString();
        // The writer must accept a tree that was not read and answer with a refusal, so callers
        // may pass on a result unchecked.
        EXPECT_FALSE(writeTsql(tree).translated());
    }
}

// Real queries, mutated at random with a fixed seed (tokens dropped, repeated, swapped, a mark of
// some dialect put in, the text cut short): every one ends in a tree or a reason, and every tree
// can be written. The longest text tried is a query of 30,000 select items (about 400 KB).
TEST(QueryReader, MutatedRealQueriesAlwaysEndInATreeOrAReason) {
    // An absent folder skips the test, while a folder that yields too few queries fails it below.
    if (!QFileInfo(qz7::test::fixturesFolder() + QStringLiteral("/realworld")).isDir())
        GTEST_SKIP() << "the real-world fixtures are absent (set QZ7_FIXTURES or provide ../shared/fixtures/realworld)";
    const QVector<Source> sources = realQueries();
    int viewCount = 0;
    for (const Source& source : sources) viewCount += source.queries.size();
    ASSERT_GE(viewCount, 20) << "the real-world fixtures are missing: " << qz7::test::fixturesFolder().toStdString();
    const QStringList inserts{"(", ")", "'", "\"", "[", "]", "`", "#", "SELECT", "FROM", ",", "&", "||", "::",
                              "CASE", "END", "UNION", "LIKE", "--", "/*", "AS", "NOT", "IN", "BETWEEN", "*"};
    // The standard fixes the sequence of mt19937 for a given seed, and the choices below use plain
    // remainders and no library distribution, whose results may differ between libraries. A
    // failing round can thus be repeated.
    std::mt19937 random(20261218);
    int read = 0;
    int refused = 0;
    for (int round = 0; round < 4000; ++round) {
        // Rounds go to the sources in turn, so each of the four gets 1,000 of the 4,000, however
        // many queries it holds.
        const Source& source = sources[round % sources.size()];
        const QString original = source.queries[static_cast<int>(random() % source.queries.size())];
        Tokens tokens = tokenize(original, source.dialect);
        const int mutations = 1 + static_cast<int>(random() % 4);
        // A removal or a cut at position 0 can leave no tokens. The loop has to stop then, because
        // the remainder by a size of zero below is undefined.
        for (int m = 0; m < mutations && !tokens.isEmpty(); ++m) {
            const int at = static_cast<int>(random() % tokens.size());
            // Position by position: drop the token, repeat it, swap it with another (or itself),
            // overwrite its text with a mark, or cut the text off before it.
            switch (random() % 5) {
            case 0: tokens.remove(at); break;
            case 1: tokens.insert(at, tokens[at]); break;
            case 2: std::swap(tokens[at], tokens[static_cast<int>(random() % tokens.size())]); break;
            case 3: tokens[at].text = inserts[static_cast<int>(random() % inserts.size())]; break;
            default: tokens.resize(at); break;
            }
        }
        // The tokens are joined to text and read from the start, so a stray quote or bracket can
        // change how the rest is split up.
        const QString text = joinTokens(tokens);
        const QueryTree tree = readQuery(text, source.dialect);
        // Exactly one of the two must hold: a tree without a reason, or a reason without a tree.
        ASSERT_NE(tree.read(), tree.reason.size() > 0);
        ASSERT_EQ(tree.read(), tree.root >= 0) << text.toStdString();
        const TsqlQuery tsql = writeTsql(tree);
        // The same rule binds the writer, which is also called for trees that were not read.
        ASSERT_NE(tsql.translated(), tsql.reason.size() > 0) << text.toStdString();
        (tree.read() ? read : refused) += 1;
    }
    // Guards the test itself: mutations so mild that nearly all texts are read, or so harsh that
    // nearly none are, would leave one side untested.
    EXPECT_GT(read, 100);
    EXPECT_GT(refused, 100);

    // The first item stands alone and the loop adds 29,999 more, which makes 30,000. The query is
    // wide but shallow, so the limit on nesting must not refuse it.
    QString wide = QStringLiteral("SELECT a0");
    for (int i = 1; i < 30000; ++i) wide += QStringLiteral(", a") + QString::number(i) + QStringLiteral(" & 'x'");
    const QueryTree tree = readQuery(wide + QStringLiteral(" FROM t"), SqlDialect::Access);
    EXPECT_TRUE(tree.read()) << tree.reason.toStdString();
    EXPECT_TRUE(writeTsql(tree).translated());
}
