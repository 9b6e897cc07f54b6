/*
 * Tests how connection texts of key=value parts are read, written back and reported when they are
 * faulty. The first half works on ConnectionText alone: quoting, braces, blanks, repeated keys and
 * the round trip through toString. The tests that call db::open look at the errors a caller gets,
 * which must name the place or the provider at fault yet never show a password. Where an error is
 * expected, the call sits in a try block that records a failure if nothing is thrown.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "db/ConnectionText.h"
#include "db/Open.h"

using qz7::db::ConnectionText;
using qz7::db::Error;

namespace {

struct ParseCase {
    const char* text;
    const char* key;
    const char* expected;
};

// GoogleTest finds this overload through the type's namespace and uses it to print the parameter.
// Without it, a struct without a stream operator is shown as raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.text; }

class ConnectionTextParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ConnectionTextParse, ReadsValue) {
    const ParseCase& c = GetParam();
    const ConnectionText text = ConnectionText::parse(QString::fromUtf8(c.text));
    // value() alone would not tell an empty value from a missing key, and the case "User=;"
    // expects a key that is present with an empty value.
    EXPECT_TRUE(text.has(QString::fromUtf8(c.key)));
    EXPECT_EQ(text.value(QString::fromUtf8(c.key)).toStdString(), c.expected);
}

// Keys match in any letter case, and blanks around keys and values are dropped. Quotes of either
// kind protect a semicolon, and a doubled quote inside them stands for one. Empty parts between
// semicolons are passed over, the last semicolon may be missing, and of two equal keys the later
// one wins: Data Source=a;Data Source=b gives b.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectionTextParse,
    ::testing::Values(
        ParseCase{"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\ERP\\a.mdb;", "data source", "C:\\ERP\\a.mdb"},
        ParseCase{"provider=X;  Data Source =  /tmp/a b.mdb  ;", "Data Source", "/tmp/a b.mdb"},
        ParseCase{"Provider=X;Jet OLEDB:Database Password=\"a;b\";", "jet oledb:database password", "a;b"},
        ParseCase{"Provider=X;Password='it''s';", "password", "it's"},
        ParseCase{"Provider=X;Password=\"say \"\"hi\"\"\";User=u", "Password", "say \"hi\""},
        ParseCase{"Provider=X;User=u", "User", "u"},
        ParseCase{"Provider=X;;;User=;", "User", ""},
        ParseCase{"Provider=X;Data Source=a;Data Source=b", "Data Source", "b"}));

TEST(ConnectionText, RejectsUnreadableTexts) {
    // The four faults in turn: a quote never closed, a part without '=', a part without a key, and
    // characters after a closing quote.
    for (const char* bad : {"Provider=X;Password=\"open", "Provider=X;JustAWord;", "=value;", "Provider=X;Pwd=\"a\"b;"}) {
        try {
            ConnectionText::parse(QString::fromUtf8(bad));
            // ADD_FAILURE records the failure without leaving the function, so the remaining texts
            // are still tried.
            ADD_FAILURE() << "accepted: " << bad;
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), qz7::db::errc::kBadConnectionText) << bad;
        }
    }
}

// An unreadable text is reported by the position and key of its fault; no value is quoted, since
// the fault often lies in a password that holds ';' or a quote.
struct BadTextCase {
    const char* text;
    const char* named;                 // what the message must say
    std::vector<const char*> secrets;  // what it must not hold, not even three characters of
};

void PrintTo(const BadTextCase& c, std::ostream* os) {
    *os << c.text;
}

class ConnectionTextFault : public ::testing::TestWithParam<BadTextCase> {};

// Goes through open() rather than parse(), so the message is checked as the caller of a connection
// receives it.
TEST_P(ConnectionTextFault, NamesThePlaceAndNoValue) {
    const BadTextCase& c = GetParam();
    try {
        qz7::db::open(QString::fromUtf8(c.text));
        ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), qz7::db::errc::kBadConnectionText);
        EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.named))) << e.text().toStdString();
        // Slides a window of three characters over each secret, so even a fragment in the message
        // fails the test. A secret shorter than three characters would yield no window and check
        // nothing.
        for (const QString secret : c.secrets)
            for (int i = 0; i + 3 <= secret.size(); ++i)
                EXPECT_FALSE(e.text().contains(secret.mid(i, 3))) << e.text().toStdString();
    }
}

// Positions count from 1. In the first case the provider part takes 16 characters, "Password=" 9
// and the value with its semicolon 4, so the next part begins at 30. A key is named as it was
// typed, but in the second case the message says only "a quoted value", because what looks like a
// key there may be the rest of a password. In the last case the position counts within the
// Extended Properties value, not within the whole text.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectionTextFault,
    ::testing::Values(
        BadTextCase{"Provider=SQLite;Password=Ab7;S3cr3tT4il;",
                    "part at character 30 has no '=' (it follows the value of Password)",
                    {"Ab7;S3cr3tT4il"}},
        BadTextCase{"Provider=X;Pwd=Zq8;Wv3=\"Kx9",
                    "a quoted value at character 24 has no closing quote",
                    {"Zq8;Wv3=\"Kx9"}},
        BadTextCase{"Provider=X;Password=\"Mn4\"Tj6;",
                    "the value of Password is followed by other characters at character 26",
                    {"\"Mn4\"Tj6"}},
        BadTextCase{"Provider=X;PASSWORD=\"Mn4;Tj6",
                    "the value of PASSWORD at character 21 has no closing quote",
                    {"Mn4;Tj6"}},
        BadTextCase{"Provider=X;Jet OLEDB:Database Password=Hy7;=Rb5",
                    "part at character 44 has no key",
                    {"Hy7;=Rb5"}},
        BadTextCase{"Provider=X;Data Source=\"/tmp/a.db",
                    "the value of Data Source at character 24 has no closing quote",
                    {}},
        BadTextCase{
            "Provider=MSDASQL;Extended Properties=\"DSN=erp;PWD=Pq4;Uv6\"",
            "In Extended Properties: The connection text cannot be read: the part at character 17",
            {"Pq4;Uv6"}}));

TEST(ConnectionText, BracedOdbcValuesHoldSemicolons) {
    // Inside braces a semicolon does not end the value, and a doubled closing brace does not end
    // the braces. The value keeps its braces and doubling as written; only the blank after the
    // closing brace is dropped.
    const ConnectionText text = ConnectionText::parse(QStringLiteral(
        "Provider=MSDASQL;Driver={PostgreSQL Unicode};Pwd={se;c}}ret} ;Opt={a};X={b"));
    EXPECT_EQ(text.value(QStringLiteral("Driver")), QStringLiteral("{PostgreSQL Unicode}"));
    EXPECT_EQ(text.value(QStringLiteral("Pwd")), QStringLiteral("{se;c}}ret}"));
    EXPECT_EQ(text.value(QStringLiteral("Opt")), QStringLiteral("{a}"));
    EXPECT_EQ(text.value(QStringLiteral("X")),
              QStringLiteral("{b"));  // no closing brace: as written
}

TEST(ConnectionText, RoundTripsThroughToString) {
    const QString original = QStringLiteral("Provider=X;Data Source=a;b.db;Password=\" x\";");
    EXPECT_THROW(ConnectionText::parse(original), Error);  // 'b.db' has no '='
    ConnectionText text;
    text.set(QStringLiteral("Provider"), QStringLiteral("X"));
    text.set(QStringLiteral("Data Source"), QStringLiteral("a;b.db"));
    // Has both kinds of quote and blanks at either end, so toString() must quote the value and
    // double the quotes inside it. Otherwise parse() would trim it or stop early.
    text.set(QStringLiteral("Password"), QStringLiteral(" it's \"q\" "));
    const ConnectionText again = ConnectionText::parse(text.toString());
    EXPECT_EQ(again.dataSource(), QStringLiteral("a;b.db"));
    EXPECT_EQ(again.value(QStringLiteral("password")), QStringLiteral(" it's \"q\" "));
}

TEST(Open, UnknownProviderListsTheSupportedOnes) {
    try {
        // The message must repeat the unknown provider's name and list a supported one, but must
        // not carry over the rest of the text, which holds a password.
        qz7::db::open(QStringLiteral("Provider=MSDAORA.1;Data Source=x;Password=secret"));
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), qz7::db::errc::kUnknownProvider);
        EXPECT_TRUE(e.text().contains(QStringLiteral("MSDAORA.1")));
        EXPECT_TRUE(e.text().contains(QStringLiteral("Microsoft.Jet.OLEDB.4.0")));
        EXPECT_FALSE(e.text().contains(QStringLiteral("secret")));
    }
}

// A value that runs into a password, its ';' forgotten, is still named without the password.
TEST(Open, ValuesRunningIntoAPasswordAreShownMasked) {
    // With the semicolon missing, everything up to the next one belongs to the value before it.
    // The provider in the first text, and the data source in the second, therefore end in a
    // password, and quoting that value unmasked in the error would reveal it.
    for (const char* text : {"Provider=SQLOLEDB Password=Zx9",
                             "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/nowhere/a.mdb Jet "
                             "OLEDB:Database Password=Zx9"}) {
        try {
            qz7::db::open(QString::fromUtf8(text));
            ADD_FAILURE() << text;
        } catch (const Error& e) {
            EXPECT_FALSE(e.text().contains(QStringLiteral("Zx9"))) << e.text().toStdString();
            // The error's source is a separate field that can also carry part of the connection
            // text, so it is searched as well.
            EXPECT_FALSE(e.source().contains(QStringLiteral("Zx9"))) << e.source().toStdString();
        }
    }
}

TEST(Open, MissingDataSourceIsAnError) {
    // The first text has no Data Source at all; the second has one of blanks only, which counts as
    // missing once they are trimmed. Both errors must name the key that is needed.
    for (const char* text : {"Provider=Microsoft.Jet.OLEDB.4.0;Jet OLEDB:Database Password=x;",
                             "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=  ;"}) {
        try {
            qz7::db::open(QString::fromUtf8(text));
            ADD_FAILURE() << text;
        } catch (const Error& e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral("Data Source"))) << e.text().toStdString();
        }
    }
}

}  // namespace
