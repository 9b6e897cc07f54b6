/*
 * Exercises SharedUtility's number reading, text cipher, command line splitting and program start,
 * and the skipOnError wrapper. The number and splitting checks are tables fed to parameterized
 * tests, so a new case is one more row. Lenient and strict number reading are tested apart,
 * because the same bad text yields a fallback value in one and an exception in the other. The
 * program start test exchanges files with a shell script in a temporary folder, and its steps only
 * work in the order written.
 */
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <cfloat>
#include <limits>
#include <stdexcept>

#include "TestSupport.h"
#include "crypto/TextCipher.h"
#include "db/Error.h"
#include "runtime/SharedUtility.h"
#include "runtime/SkipOnError.h"

using qz7::crypto::CipherError;
using qz7::runtime::SharedUtility;
using qz7::test::TempFolder;

namespace {

// ---- number conversions -------------------------------------------------------------------

struct NumberCase {
    const char* text;
    // Both whole-number fields expect the rounded value, held to the limits of their own type. One
    // text can therefore give different results: "40000" is 32767 here and 40000 in wholeNumber.
    qint16 shortNumber;
    qint32 wholeNumber;
    double number;
};

// GoogleTest finds this overload through the argument's type, so it has to stay in the same
// namespace as NumberCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class NumberConversion : public ::testing::TestWithParam<NumberCase> {};

// ToNumber is called without its second argument, which also pins its default to lenient reading:
// "12abc" must give 12 here, not an exception.
TEST_P(NumberConversion, LenientReading) {
    const NumberCase& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(SharedUtility::ToShortNumber(text, true), c.shortNumber);
    EXPECT_EQ(SharedUtility::ToWholeNumber(text, true), c.wholeNumber);
    EXPECT_DOUBLE_EQ(SharedUtility::ToNumber(text), c.number);
}

constexpr qint16 kShortMax = std::numeric_limits<qint16>::max();
constexpr qint16 kShortMin = std::numeric_limits<qint16>::min();
constexpr qint32 kWholeMax = std::numeric_limits<qint32>::max();
constexpr qint32 kWholeMin = std::numeric_limits<qint32>::min();

// Reading stops at the first character that cannot continue the number, so "1.5e" is 1.5 and "abc"
// is 0. A comma counts only when groups of exactly three digits follow: "1,250" is 1250, but "1,5"
// and "1,2345" stop at 1. Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3, while
// "2.5E-1" is 0.25 and becomes 0. Digits of other scripts are not read as numbers.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberConversion,
    ::testing::Values(NumberCase{"", 0, 0, 0}, NumberCase{"   ", 0, 0, 0}, NumberCase{" 42 ", 42, 42, 42},
                      NumberCase{"+8", 8, 8, 8}, NumberCase{"-7", -7, -7, -7}, NumberCase{"12abc", 12, 12, 12},
                      NumberCase{"abc", 0, 0, 0}, NumberCase{"-", 0, 0, 0}, NumberCase{".", 0, 0, 0},
                      NumberCase{"2.5", 3, 3, 2.5}, NumberCase{"-2.5", -3, -3, -2.5}, NumberCase{"2.49", 2, 2, 2.49},
                      NumberCase{".5", 1, 1, 0.5}, NumberCase{"5.", 5, 5, 5}, NumberCase{"1.5e", 2, 2, 1.5},
                      NumberCase{"1e3", 1000, 1000, 1000}, NumberCase{"2.5E-1", 0, 0, 0.25},
                      NumberCase{"1,250", 1250, 1250, 1250}, NumberCase{"1,234,567.5", kShortMax, 1234568, 1234567.5},
                      NumberCase{"1,5", 1, 1, 1}, NumberCase{"1,2345", 1, 1, 1},
                      NumberCase{"40000", kShortMax, 40000, 40000}, NumberCase{"-40000", kShortMin, -40000, -40000},
                      NumberCase{"3000000000", kShortMax, kWholeMax, 3e9},
                      NumberCase{"-3000000000", kShortMin, kWholeMin, -3e9},
                      NumberCase{"1e999", kShortMax, kWholeMax, DBL_MAX},
                      NumberCase{"-1e999", kShortMin, kWholeMin, -DBL_MAX}, NumberCase{"1e-999", 0, 0, 0},
                      NumberCase{"๑๒", 0, 0, 0}, NumberCase{"12 34", 12, 12, 12}));

// Strict reading still takes empty text as 0 and accepts surrounding blanks and grouping commas.
// The two exception types keep the causes apart: invalid_argument for text that is not a number,
// out_of_range for a number that does not fit.
TEST(StrictNumberConversion, RejectsWhatLenientReadingForgives) {
    EXPECT_EQ(SharedUtility::ToWholeNumber(QString(), false), 0);
    EXPECT_EQ(SharedUtility::ToShortNumber(QStringLiteral(" -12 "), false), -12);
    EXPECT_DOUBLE_EQ(SharedUtility::ToNumber(QStringLiteral("1,250.75"), false), 1250.75);

    EXPECT_THROW(SharedUtility::ToShortNumber(QStringLiteral("12abc"), false), std::invalid_argument);
    EXPECT_THROW(SharedUtility::ToNumber(QStringLiteral("abc"), false), std::invalid_argument);
    EXPECT_THROW(SharedUtility::ToShortNumber(QStringLiteral("40000"), false), std::out_of_range);
    // The half rounds away from zero to 2147483648, one past the largest qint32, so the text is
    // out of range although its whole part would fit.
    EXPECT_THROW(SharedUtility::ToWholeNumber(QStringLiteral("2147483647.5"), false), std::out_of_range);
    EXPECT_THROW(SharedUtility::ToNumber(QStringLiteral("1e999"), false), std::out_of_range);
}

// ---- cipher -------------------------------------------------------------------------------

const QString kKey = QStringLiteral("kd73518");

// The samples cover blanks at both ends, which must not be trimmed, text outside ASCII, and a null
// string. QString treats null and empty as equal, so the last one may come back as either.
TEST(Cipher, RoundTripGivesTheTextBackExactly) {
    const QStringList texts{QStringLiteral("secret"), QStringLiteral("  padded pw  "),
                            QStringLiteral("รหัสผ่าน ๑๒๓"), QString()};
    for (const QString& plain : texts) {
        SCOPED_TRACE(plain.toStdString());
        const QString enciphered = SharedUtility::EncipherText(plain, kKey);
        // Every string contains the empty string, so the check below would fail for the empty
        // sample whatever the cipher returned.
        if (!plain.isEmpty()) {
            EXPECT_FALSE(enciphered.contains(plain));
        }
        // A text column holds it: printable ASCII only.
        for (const QChar c : enciphered) EXPECT_TRUE(c.unicode() >= 0x20 && c.unicode() < 0x7f);
        EXPECT_EQ(SharedUtility::DecipherText(enciphered, kKey), plain);
    }
}

// Equal texts under one key must give different results, so two enciphered values cannot be
// compared to learn whether their texts match; they have to be deciphered first.
TEST(Cipher, TwoEncipheringsOfOneTextDiffer) {
    const QString plain = QStringLiteral("same password");
    EXPECT_NE(SharedUtility::EncipherText(plain, kKey), SharedUtility::EncipherText(plain, kKey));
}

TEST(Cipher, ChangedValueOrOtherKeyFails) {
    const QString enciphered = SharedUtility::EncipherText(QStringLiteral("secret"), kKey);
    // This key differs from kKey in its last character only. A wrong key must raise an error
    // rather than return garbled text.
    EXPECT_THROW(SharedUtility::DecipherText(enciphered, QStringLiteral("kd73519")), CipherError);
    EXPECT_THROW(SharedUtility::DecipherText(enciphered, QString()), CipherError);
    // Text that was never enciphered is refused as well, not handed back unchanged.
    EXPECT_THROW(SharedUtility::DecipherText(QStringLiteral("secret"), kKey), CipherError);
    // One changed character anywhere in the payload: salt, nonce, body or tag.
    const int payloadStart = enciphered.indexOf(u':') + 1;
    const int payloadEnd = enciphered.size() - 4;  // clear of base64 padding bits
    // Steps of 7 sample the payload instead of trying each position. As 7 and 4 share no factor,
    // successive samples move through all four places of a base64 group.
    for (int at = payloadStart; at < payloadEnd; at += 7) {
        QString tampered = enciphered;
        // An 'A' becomes 'B' and anything else becomes 'A', so the character really changes and is
        // still a valid base64 letter.
        tampered[at] = tampered[at] == u'A' ? u'B' : u'A';
        EXPECT_THROW(SharedUtility::DecipherText(tampered, kKey), CipherError) << "position " << at;
    }
}

// ---- command line and program start -------------------------------------------------------

struct SplitCase {
    const char* text;
    // An empty string in this list is an argument of its own: a text of two quotes expects one
    // empty argument, while an empty text expects an empty list.
    std::vector<const char*> arguments;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << "[" << c.text << "]"; }

class CommandLineSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(CommandLineSplit, AsAWindowsProgramReceivesIt) {
    QStringList expected;
    for (const char* argument : GetParam().arguments) expected << QString::fromUtf8(argument);
    EXPECT_EQ(SharedUtility::SplitCommandLine(QString::fromUtf8(GetParam().text)), expected);
}

// A backslash is special only before a quote: a\"b gives a"b, and in a\\"b c" the pair becomes one
// backslash and the quote opens, giving a\b c. Elsewhere backslashes stay as written, as in a\\b.
// Two quotes inside a quoted part stand for one. Shell characters such as $, ; and * are ordinary
// text and nothing is expanded.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineSplit,
    ::testing::Values(
        SplitCase{"/U=U1 /P=pw /DTSID=3 /AB=001 /ULD=True /SN=PURPOAPPROVE",
                  {"/U=U1", "/P=pw", "/DTSID=3", "/AB=001", "/ULD=True", "/SN=PURPOAPPROVE"}},
        SplitCase{"", {}}, SplitCase{"  \t ", {}}, SplitCase{"  a \t b  ", {"a", "b"}},
        SplitCase{"\"a b\" c", {"a b", "c"}}, SplitCase{"p\"w d\"x", {"pw dx"}}, SplitCase{"\"\"", {""}},
        SplitCase{"a \"\" b", {"a", "", "b"}}, SplitCase{"\"a\"\"b\"", {"a\"b"}}, SplitCase{"a\\\"b", {"a\"b"}},
        SplitCase{"a\\\\\"b c\"", {"a\\b c"}}, SplitCase{"a\\\\b", {"a\\\\b"}}, SplitCase{"C:\\ERP\\", {"C:\\ERP\\"}},
        SplitCase{"/P=$(id);`id`|&>x *", {"/P=$(id);`id`|&>x", "*"}}, SplitCase{"/SN=รายการ", {"/SN=รายการ"}}));

// Looks every 20 ms and gives up after 10 seconds. The recorder script renames its finished files
// into place, so once a name exists its content is complete.
bool waitForFile(const QString& path) {
    QDeadlineTimer deadline(10000);
    while (!QFile::exists(path)) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(20);
    }
    return true;
}

// Skipping empty parts removes the piece after the last newline. It would also hide an empty
// argument, so the recorded command line must not contain one.
QStringList fileLines(const QString& path) {
    return QString::fromUtf8(qz7::test::fileBytes(path)).split(u'\n', Qt::SkipEmptyParts);
}

// The script records its arguments and its working folder, then waits for the test's go-ahead,
// so a StartProgram that waited for it would return only after "done" exists.
const char kRecorder[] = R"(#!/bin/sh
for a in "$@"; do printf '%s\n' "$a"; done > args.tmp && mv args.tmp args
i=0
while [ ! -f go ] && [ $i -lt 500 ]; do sleep 0.02; i=$((i+1)); done
pwd > done.tmp && mv done.tmp done
)";

// The script uses the relative names args, go and done, so the test finds them only if the program
// is started in its own folder. The blank in the folder name checks that the path is not split.
TEST(StartProgram, StartsTheFileWithItsArgumentsAndDoesNotWait) {
    TempFolder temp;
    const QString folder = temp.file(QStringLiteral("ERP client"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString program = QDir(folder).filePath(QStringLiteral("client.sh"));
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(kRecorder);
    // Closing writes out what QFile still buffers, so the shell finds the whole script when it is
    // started.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    ASSERT_TRUE(SharedUtility::StartProgram(program, QStringLiteral("/U=U1 /P=p\"a b\"w /DTSID=3 /SN=รายการ"), 0, 0));
    // The file go does not exist yet, so the script is still waiting. Had StartProgram waited for
    // it, the script would have given up after 500 rounds of 0.02 s, about 10 seconds, and written
    // done.
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath(QStringLiteral("done"))));

    ASSERT_TRUE(waitForFile(QDir(folder).filePath(QStringLiteral("args"))));
    EXPECT_EQ(fileLines(QDir(folder).filePath(QStringLiteral("args"))),
              (QStringList{QStringLiteral("/U=U1"), QStringLiteral("/P=pa bw"), QStringLiteral("/DTSID=3"),
                           QStringLiteral("/SN=รายการ")}));
    QFile go(QDir(folder).filePath(QStringLiteral("go")));
    ASSERT_TRUE(go.open(QIODevice::WriteOnly));
    go.close();
    ASSERT_TRUE(waitForFile(QDir(folder).filePath(QStringLiteral("done"))));
    // The script's pwd is compared with the canonical path because the temporary folder may be
    // reached through a symbolic link.
    EXPECT_EQ(fileLines(QDir(folder).filePath(QStringLiteral("done"))),
              QStringList{QDir(folder).canonicalPath()});
}

TEST(StartProgram, MissingFileIsReportedAsNotStarted) {
    TempFolder temp;
    EXPECT_FALSE(SharedUtility::StartProgram(temp.file(QStringLiteral("absent.exe")), QStringLiteral("/U=U1")));
}

// ---- skipping a failing step --------------------------------------------------------------

TEST(SkipOnError, FailingStepStopsThereAndReportsFalse) {
    int reached = 0;
    // The error arrives by value with its own type, so each call throws exactly the type it was
    // given and skipOnError is tried with three different ones.
    const auto stepThrowing = [&](auto error) {
        return qz7::runtime::skipOnError([&] {
            ++reached;
            throw error;
            ++reached;
        });
    };
    EXPECT_FALSE(stepThrowing(qz7::db::Error(3044, QStringLiteral("missing"))));
    EXPECT_FALSE(stepThrowing(CipherError("changed")));
    EXPECT_FALSE(stepThrowing(std::out_of_range("range")));
    // Each of the three calls counts once before its throw. A count above 3 would mean that a step
    // went on after failing.
    EXPECT_EQ(reached, 3);
    EXPECT_TRUE(qz7::runtime::skipOnError([&] { ++reached; }));
    EXPECT_EQ(reached, 4);
}

}  // namespace
