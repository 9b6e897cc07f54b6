/*
 * Checks how function calls are cut out of tokenized SQL and rewritten by rules. argumentsOf
 * chains tokenize, callAt and joinTokens, so that the cases can be written as plain text.
 */
#include <gtest/gtest.h>

#include "sqltext/FunctionCalls.h"

using namespace qz7::sqltext;

namespace {

// The argument texts of the call at the first token, or "no call".
QStringList argumentsOf(const char* sql) {
    const Tokens tokens = tokenize(QString::fromUtf8(sql), SqlDialect::Access);
    const auto call = callAt(tokens, 0);
    if (!call) return {QStringLiteral("no call")};
    QStringList texts;
    // The end of a range is exclusive: a range from 2 to 5 covers tokens 2, 3 and 4.
    for (const Call::Range& range : call->arguments)
        texts << joinTokens(tokens.mid(range.begin, range.end - range.begin));
    return texts;
}

TEST(FunctionCalls, SplitArgumentsAtTheOuterCommas) {
    struct Case {
        const char* sql;
        QStringList arguments;
    };
    // Commas inside inner parentheses or quotes do not split. Empty parentheses mean no arguments,
    // but a trailing comma leaves an empty second one.
    const Case cases[] = {
        {"IIf([a] > 1, Left(x, 2), \"y,z\")", {"[a] > 1", "Left(x, 2)", "\"y,z\""}},
        {"Now ( )", {}},
        {"Nz( a ,  )", {"a", ""}},
        {"[My Func](1)", {"1"}},
        {"Left(x, 2", {"no call"}},   // never closed
        {"x + (1)", {"no call"}},     // not a name before the parenthesis
    };
    for (const Case& c : cases) EXPECT_EQ(argumentsOf(c.sql), c.arguments) << c.sql;
}

TEST(FunctionCalls, RulesMatchNameAndArgumentCount) {
    // The two Nz rules differ only in argument count. A null pattern marks a function that is
    // known but has no translation.
    const QVector<FunctionRule> rules = {
        {"IIf", 3, 3, "CASE WHEN {1} THEN {2} ELSE {3} END"},
        {"Nz", 1, 1, "ISNULL({1}, 0)"},
        {"Nz", 2, 2, "ISNULL({1}, {2})"},
        {"Format", 1, 9, nullptr, "Format has no equivalent"},
    };
    const FunctionRule* iif = findFunctionRule(rules, QStringLiteral("IIF"), 3);
    ASSERT_NE(iif, nullptr);
    EXPECT_EQ(renderPattern(iif->pattern, {"a", "b", "c"}), QStringLiteral("CASE WHEN a THEN b ELSE c END"));
    EXPECT_EQ(findFunctionRule(rules, QStringLiteral("nz"), 2)->pattern, rules[2].pattern);
    EXPECT_EQ(findFunctionRule(rules, QStringLiteral("IIf"), 2), nullptr);
    EXPECT_EQ(findFunctionRule(rules, QStringLiteral("Format"), 2)->pattern, nullptr);
    EXPECT_EQ(renderPattern("CONCAT({*})", {"a", "b", "c"}), QStringLiteral("CONCAT(a, b, c)"));
    // Numbering starts at 1, so {0} stays as written, just like the unknown {x}.
    EXPECT_EQ(renderPattern("{1}{x}{0}", {"a"}), QStringLiteral("a{x}{0}"));
}

}  // namespace
