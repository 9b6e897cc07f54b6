/*
 * Checks how the tokenizer cuts SQL text under the quoting, comment and parameter rules of several
 * dialects. Each case is tokenized once and checked twice: describe() turns the tokens into a
 * readable line for comparison, and joinTokens() must rebuild the input exactly. The second check
 * covers the spaces that describe() leaves out. A last test covers the helpers that step over
 * spaces and comments.
 */
#include <gtest/gtest.h>

#include "sqltext/SqlTokens.h"

using namespace qz7::sqltext;

namespace {

// The solid tokens as "Kind:value" pieces, the form the cases below are written in.
QString describe(const Tokens& tokens) {
    // Indexed by the numeric value of TokenKind, so the order must match the enum. A kind added or
    // moved there without a change here would be mislabelled or read past the end.
    static const char* const names[] = {"Space", "Comment", "Word", "Name", "String",
                                        "Number", "Date", "Parameter", "Symbol"};
    QStringList parts;
    for (const Token& token : tokens) {
        // Only spaces are dropped. Comments stay in the description, although nextSolid and
        // previousSolid step over them.
        if (token.is(TokenKind::Space)) continue;
        // The value is the content without its marks and with doubled or escaped ones resolved:
        // "it""s" in Access is described as String:it"s.
        QString part = QLatin1String(names[static_cast<int>(token.kind)]) + u':' + token.value;
        if (!token.closed) part += QStringLiteral("(open)");
        parts << part;
    }
    return parts.join(u' ');
}

struct Case {
    SqlDialect dialect;
    const char* sql;
    const char* tokens;
};

// Shows the SQL as the parameter when a case fails; the dialect is not printed.
void PrintTo(const Case& c, std::ostream* out) { *out << c.sql; }

class TokenizeCase : public ::testing::TestWithParam<Case> {};

TEST_P(TokenizeCase, ReadsEachTokenAsTheDialectDoes) {
    const Case& c = GetParam();
    const QString sql = QString::fromUtf8(c.sql);
    const Tokens tokens = tokenize(sql, c.dialect);
    EXPECT_EQ(describe(tokens).toStdString(), c.tokens);
    // Holds for unclosed tokens too, so a token's own text has to keep the quotes, brackets and
    // blanks that its value leaves out.
    EXPECT_EQ(joinTokens(tokens), sql) << "joining must give the input back";
}

// The same characters change meaning with the dialect. Access has no comments, so -- is two minus
// symbols there, while Firebird reads a comment that ends before the line break. In SQL Server
// [a]]b] is the single name a]b, but in SQLite the name ends at the first ] and the rest is read
// separately. A colon starts a parameter in Firebird's :p, while PostgreSQL's :: is one symbol.
INSTANTIATE_TEST_SUITE_P(
    Dialects, TokenizeCase,
    ::testing::Values(
        // Double quotes: text in Access and MySQL, a name elsewhere. Only SQL Server doubles ] in [...].
        Case{SqlDialect::Access, R"(SELECT "it""s" & [Order ID])",
             "Word:SELECT String:it\"s Symbol:& Name:Order ID"},
        Case{SqlDialect::Sqlite, R"(SELECT d."Order ID", "Customer's Name")",
             "Word:SELECT Word:d Symbol:. Name:Order ID Symbol:, Name:Customer's Name"},
        Case{SqlDialect::PostgreSql, R"(SELECT a::text || 'x' FROM "T")",
             "Word:SELECT Word:a Symbol::: Word:text Symbol:|| String:x Word:FROM Name:T"},
        Case{SqlDialect::MySql, R"(SELECT `a b`, "q\"x", 'it\'s')",
             "Word:SELECT Name:a b Symbol:, String:q\"x Symbol:, String:it's"},
        Case{SqlDialect::SqlServer, "SELECT [a]]b], @p, @@ROWCOUNT, #tmp FROM t",
             "Word:SELECT Name:a]b Symbol:, Parameter:@p Symbol:, Word:@@ROWCOUNT Symbol:, "
             "Word:#tmp Word:FROM Word:t"},
        // Access dates, and a # that is not one.
        Case{SqlDialect::Access, "a--b /*c*/", "Word:a Symbol:- Symbol:- Word:b Symbol:/ Symbol:* Word:c Symbol:* Symbol:/"},
        Case{SqlDialect::Access, "WHERE d > #1/31/95# AND n <> 3 OR x = #",
             "Word:WHERE Word:d Symbol:> Date:1/31/95 Word:AND Word:n Symbol:<> Number:3 Word:OR "
             "Word:x Symbol:= Symbol:#"},
        Case{SqlDialect::Access, "d Between#1/1/95#And#1/2/95# OR #x",
             "Word:d Word:Between Date:1/1/95 Word:And Date:1/2/95 Word:OR Symbol:# Word:x"},
        Case{SqlDialect::Sqlite, "[a]]b]", "Name:a Symbol:] Word:b Symbol:]"},
        Case{SqlDialect::Access, "[Forms]![f]![x]", "Name:Forms Symbol:! Name:f Symbol:! Name:x"},
        // Numbers, parameters, comments.
        Case{SqlDialect::Firebird, "1.5e-3 .5 0x1F ? :p -- note\r\n/* c */x",
             "Number:1.5e-3 Number:.5 Number:0x1F Parameter:? Parameter::p Comment:-- note "
             "Comment:/* c */ Word:x"},
        // Thai names stay whole words.
        Case{SqlDialect::SqlServer, "SELECT ชื่อ FROM ลูกค้า", "Word:SELECT Word:ชื่อ Word:FROM Word:ลูกค้า"},
        // Unclosed marks run to the end and say so.
        Case{SqlDialect::SqlServer, "SELECT 'abc", "Word:SELECT String:abc(open)"},
        Case{SqlDialect::Access, "SELECT [abc", "Word:SELECT Name:abc(open)"},
        Case{SqlDialect::Sqlite, "x /* y", "Word:x Comment:/* y(open)"}));

// The text gives five tokens: a, a space, the comment, a space and b. The search forward from 1
// lands on b at 4. The search backward from 4 gives 0, not 4, so it starts before the index it is
// given.
TEST(SolidTokens, SkipSpacesAndComments) {
    const Tokens tokens = tokenize(QStringLiteral("a /* c */ b"), SqlDialect::SqlServer);
    EXPECT_EQ(tokens[nextSolid(tokens, 1)].text, QStringLiteral("b"));
    EXPECT_EQ(previousSolid(tokens, tokens.size() - 1), 0);
    // With nothing solid left, the forward search returns the token count and the backward one -1.
    // Neither is a valid index, so callers must check the result before using it.
    EXPECT_EQ(nextSolid(tokens, tokens.size()), tokens.size());
    EXPECT_EQ(previousSolid(tokens, 0), -1);
}

}  // namespace
