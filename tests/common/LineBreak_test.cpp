#include <gtest/gtest.h>

#include "sqltext/LineBreak.h"

using qz7::sqltext::withCrLf;

// Every bare line feed gets its carriage return; a CRLF and a lone carriage return stay.
TEST(LineBreak, EveryLineEndsInCrLf) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"", ""},
        {"a", "a"},
        {"a\nb", "a\r\nb"},
        {"a\r\nb", "a\r\nb"},
        {"\n\n", "\r\n\r\n"},
        {"\r\r\n", "\r\r\n"},
        {"a\r", "a\r"},
        {"a\n\r\nb\n", "a\r\n\r\nb\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withCrLf(QString::fromLatin1(c.text)), QString::fromLatin1(c.expected)) << c.text;
}

// A text of many lines is turned in one pass (a long script has hundreds of thousands).
TEST(LineBreak, ALongTextKeepsEveryLine) {
    const QString line = QStringLiteral("CREATE TABLE t (a INT)\n");
    const QString text = withCrLf(line.repeated(200000));
    EXPECT_EQ(text.size(), (line.size() + 1) * 200000);
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), 200000);
}
