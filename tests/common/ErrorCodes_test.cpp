/*
 * Reads the header of error numbers and its documentation page as plain text and compares the
 * names and numbers found in each.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QRegularExpression>

namespace {

// An unreadable file gives empty text and so an empty map, which the test's size check catches.
QString sourceText(const char* path) {
    QFile file(QStringLiteral(QZ7_SOURCE_DIR "/") + QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

// name -> number for every match of pattern, which captures "name" and "number".
QMap<QString, int> namedNumbers(const char* path, const QString& pattern) {
    // A name matched twice keeps its last number.
    QMap<QString, int> numbers;
    const QRegularExpression expression(pattern, QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch& m : expression.globalMatch(sourceText(path)))
        numbers.insert(m.captured(QStringLiteral("name")),
                       m.captured(QStringLiteral("number")).toInt());
    return numbers;
}

// The list and its page name the same numbers, and no number stands for two failures.
TEST(ErrorCodes, EachNumberMeansOneThingAndIsDocumented) {
    const QMap<QString, int> listed =
        namedNumbers("common/db/ErrorCodes.h",
                     QStringLiteral(R"(constexpr int (?<name>k\w+) = (?<number>\d+);)"));
    const QMap<QString, int> documented = namedNumbers(
        "docs/errors.md", QStringLiteral(R"(^\| (?<number>\d+) \| `(?<name>k\w+)` \|)"));
    // Without this, two files that yield no matches would compare equal and pass.
    ASSERT_GT(listed.size(), 10);
    EXPECT_EQ(documented, listed);

    // The map by name cannot show one number under two names, so it is turned round, and each
    // number is looked up before it is inserted.
    QMap<int, QString> byNumber;
    for (auto it = listed.cbegin(); it != listed.cend(); ++it) {
        EXPECT_FALSE(byNumber.contains(it.value()))
            << it.value() << " is both " << byNumber.value(it.value()).toStdString() << " and "
            << it.key().toStdString();
        byNumber.insert(it.value(), it.key());
    }
}

}  // namespace
