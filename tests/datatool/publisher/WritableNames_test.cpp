#include <gtest/gtest.h>

#include "ScriptTestSupport.h"
#include "publisher/KeyScript.h"
#include "publisher/WritableNames.h"

using namespace qz7;
using publisher::separatorLineReason;
using publisher::tableLeftOutReason;
using publisher::unwritableNameReason;

TEST(WritableNamesTest, NamesThatCannotBeWritten) {
    struct Case {
        QString name;
        QString reason;  // empty: it can be written
    };
    const QString lineBreak = QStringLiteral("holds a line break");
    const Case cases[] = {
        {QStringLiteral("Order Details"), QString()},
        {QStringLiteral("Tab\there"), QString()},  // harmless inside brackets
        {QStringLiteral("[GO]"), QString()},
        {QString(128, u'x'), QString()},
        {QString(129, u'x'), QStringLiteral("is longer than 128 characters")},
        {QStringLiteral("a\nGO"), lineBreak},
        {QStringLiteral("a\rGO"), lineBreak},
        {QStringLiteral("a\u0085GO"), lineBreak},  // NEL
        {QStringLiteral("a\u2028GO"), lineBreak},  // line separator
        {QStringLiteral("a\fGO"), lineBreak},
        {QString(200, u'x') + u'\n', lineBreak},   // the line break is the graver fault
        {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QStringLiteral("holds a control character")},
        {QStringLiteral("a\x1b" "b"), QStringLiteral("holds a control character")},
    };
    for (const Case& c : cases) EXPECT_EQ(unwritableNameReason(c.name), c.reason) << c.name.toStdString();
}

// A table is left out for its own name, or for any column its scripts would write, those that
// only its keys or indexes name included.
TEST(WritableNamesTest, TableLeftOutForItsNameOrAColumn) {
    const auto intColumn = test::intColumn;
    const QString bad = QStringLiteral("x\ny");
    struct Case {
        const char* what;
        catalogue::Entry table;
        QString reason;
    };
    const Case cases[] = {
        {"fine", test::table(QStringLiteral("T"), {intColumn(QStringLiteral("A"))}), QString()},
        {"own name", test::table(QStringLiteral("T\r\nGO"), {intColumn(QStringLiteral("A"))}),
         QStringLiteral("its name holds a line break")},
        {"column", test::table(QStringLiteral("T"), {intColumn(QStringLiteral("A")), intColumn(bad)}),
         QStringLiteral("its column \"x\\ny\" holds a line break")},
        {"key column", test::table(QStringLiteral("T"), {intColumn(QStringLiteral("A"))}, {test::primaryKey({bad})}),
         QStringLiteral("its column \"x\\ny\" holds a line break")},
        {"index column",
         test::table(QStringLiteral("T"), {intColumn(QStringLiteral("A"))}, {}, {test::index(QStringLiteral("IX"), {bad})}),
         QStringLiteral("its column \"x\\ny\" holds a line break")},
        {"long column", test::table(QStringLiteral("T"), {intColumn(QString(129, u'c'))}),
         QStringLiteral("its column \"cccccccccccccccccccccccccccccccccccccccc... (129 characters)\" is longer than 128 "
                        "characters")},
    };
    for (const Case& c : cases) EXPECT_EQ(tableLeftOutReason(c.table), c.reason) << c.what;
}

// A cut never splits a character that takes two UTF-16 units, and a short name stays as it is.
TEST(WritableNamesTest, ConstraintNamesAreCutOnWholeCharacters) {
    publisher::ConstraintNames names;
    EXPECT_EQ(names.writable(QString(128, u'k')), QString(128, u'k'));
    const QString emoji = QStringLiteral("\U0001F600");
    const QString name = QString(118, u'k') + emoji + emoji + QString(10, u'k');  // the cut falls inside an emoji
    const QString cut = names.writable(name);
    EXPECT_EQ(cut.size(), 127);
    EXPECT_TRUE(cut.startsWith(QString(118, u'k') + u'_')) << cut.toStdString();
    EXPECT_TRUE(cut.isValidUtf16());
}

// A query is copied as it is, so a line of it that starts with the batch separator would split
// the batch, inside a string constant or a comment too.
TEST(WritableNamesTest, QueryLinesThatEndTheBatch) {
    struct Case {
        QString query;
        QString separator;
        bool ends;
    };
    const Case cases[] = {
        {QStringLiteral("SELECT Goods, GOTO_x FROM T"), QStringLiteral("GO"), false},
        {QStringLiteral("SELECT 'x\nGO\nDROP TABLE T' AS y"), QStringLiteral("GO"), true},
        {QStringLiteral("SELECT 1 -- c\r\n  go 5\r\n"), QStringLiteral("GO"), true},
        {QStringLiteral("SELECT 1\rGO;"), QStringLiteral("GO"), true},  // a bare CR ends a line too
        {QStringLiteral("SELECT 1\u2028GO"), QStringLiteral("GO"), true},
        {QStringLiteral("SELECT 1 AS GO"), QStringLiteral("GO"), false},
        {QStringLiteral("SELECT 1\nbatch\n"), QStringLiteral("BATCH"), true},
        {QStringLiteral("SELECT 1\nGO\n"), QStringLiteral("BATCH"), true},  // the tools' own separator as well
        {QStringLiteral("SELECT 1\nbatches\n"), QStringLiteral("BATCH"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!separatorLineReason(c.query, c.separator).isEmpty(), c.ends) << c.query.toStdString();
}
