/*
 * Runs one table of default expressions through defaultValue() and compares each result with the
 * value expected under that server's syntax. The rows cover quoting, casts, enclosing parentheses,
 * numbers, truth values and expressions that have to stay text.
 */
#include <gtest/gtest.h>

#include "CatalogueText.h"
#include "catalogue/DefaultExpression.h"

using qz7::catalogue::DefaultSyntax;
using qz7::catalogue::defaultValue;

namespace {

const DefaultSyntax kPlain{};
// With the first flag set, a plain quoted text reads backslash escapes: 'a\\b\'c' becomes a\b'c,
// while kPlain leaves 'a\b' as it is.
const DefaultSyntax kMysql{true, false};
// With the second flag set, the expression starts with the word DEFAULT, in either letter case.
const DefaultSyntax kFirebird{false, true};

struct Case {
    const char* expression;
    DefaultSyntax syntax;
    QVariant expected;
};

// Default texts as PostgreSQL, MariaDB, Firebird and SQL Server keep them.
TEST(DefaultExpression, ServerTextsBecomeValues) {
    // Shared by the rows for NULL, whether bare, cast or after DEFAULT.
    const QString none = QStringLiteral("");
    // A cast decides the type of a quoted literal: '-1'::integer is a number, '0042'::character
    // varying stays text with its zeros. Enclosing parentheses come off pair by pair, so ((1.5))
    // gives 1.5, and (getdate()) loses only the outer pair. In (1) + (2) the first parenthesis
    // closes before the end, so nothing is removed.
    const Case cases[] = {
        {"", kPlain, none},
        {"NULL::character varying", kPlain, none},
        {"'N/A'::character varying", kPlain, QStringLiteral("N/A")},
        {"'it''s'::text", kPlain, QStringLiteral("it's")},
        {"'a\\b'::text", kPlain, QStringLiteral("a\\b")},    // standard strings keep backslashes
        {"E'x\\ny'::text", kPlain, QStringLiteral("x\ny")},  // escape strings do not
        {"'-1'::integer", kPlain, qlonglong(-1)},
        {"'-2.5'::numeric", kPlain, -2.5},
        {"'5000000000'::bigint", kPlain, qlonglong(5000000000)},
        {"'0042'::character varying", kPlain, QStringLiteral("0042")},  // text stays text
        {"'2020-01-02'::date", kPlain, QStringLiteral("2020-01-02")},
        {"1.5", kPlain, 1.5},
        {"true", kPlain, qlonglong(1)},
        {"false", kPlain, qlonglong(0)},
        {"CURRENT_TIMESTAMP", kPlain, QStringLiteral("CURRENT_TIMESTAMP")},
        {"now()", kPlain, QStringLiteral("now()")},
        {"nextval('\"T x_id_seq\"'::regclass)", kPlain,
         QStringLiteral("nextval('\"T x_id_seq\"'::regclass)")},
        {"'a'::text || 'b'::text", kPlain, QStringLiteral("'a'::text || 'b'::text")},
        {"'N/A'", kMysql, QStringLiteral("N/A")},
        {"'it''s'", kMysql, QStringLiteral("it's")},
        {"'a\\\\b\\'c'", kMysql, QStringLiteral("a\\b'c")},
        {"NULL", kMysql, none},
        {"1.50", kMysql, 1.5},
        {"-1", kMysql, qlonglong(-1)},
        {"current_timestamp()", kMysql, QStringLiteral("current_timestamp()")},
        {"DEFAULT 'N/A'", kFirebird, QStringLiteral("N/A")},
        {"default 'it''s'", kFirebird, QStringLiteral("it's")},
        {"DEFAULT NULL", kFirebird, none},
        {"DEFAULT -1", kFirebird, qlonglong(-1)},
        {"DEFAULT TRUE", kFirebird, qlonglong(1)},
        {"DEFAULT CURRENT_DATE", kFirebird, QStringLiteral("CURRENT_DATE")},
        {"('N/A')", kPlain, QStringLiteral("N/A")},
        {"(N'it''s')", kPlain, QStringLiteral("it's")},
        {"((0))", kPlain, qlonglong(0)},
        {"((1.5))", kPlain, 1.5},
        {"(getdate())", kPlain, QStringLiteral("getdate()")},
        {"('(a)')", kPlain, QStringLiteral("(a)")},
        {"(1) + (2)", kPlain,
         QStringLiteral("(1) + (2)")},  // parentheses that do not enclose it all stay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        // Both sides go through valueText(), so it is their texts that are compared.
        EXPECT_EQ(qz7::test::valueText(defaultValue(QString::fromUtf8(c.expression), c.syntax)),
                  qz7::test::valueText(c.expected));
    }
}

}  // namespace
