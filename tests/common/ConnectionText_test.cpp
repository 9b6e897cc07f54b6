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

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.text; }

class ConnectionTextParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ConnectionTextParse, ReadsValue) {
    const ParseCase& c = GetParam();
    const ConnectionText text = ConnectionText::parse(QString::fromUtf8(c.text));
    EXPECT_TRUE(text.has(QString::fromUtf8(c.key)));
    EXPECT_EQ(text.value(QString::fromUtf8(c.key)).toStdString(), c.expected);
}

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
    for (const char* bad : {"Provider=X;Password=\"open", "Provider=X;JustAWord;", "=value;", "Provider=X;Pwd=\"a\"b;"}) {
        try {
            ConnectionText::parse(QString::fromUtf8(bad));
            ADD_FAILURE() << "accepted: " << bad;
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), qz7::db::errc::kBadConnectionText) << bad;
        }
    }
}

TEST(ConnectionText, RoundTripsThroughToString) {
    const QString original = QStringLiteral("Provider=X;Data Source=a;b.db;Password=\" x\";");
    EXPECT_THROW(ConnectionText::parse(original), Error);  // 'b.db' has no '='
    ConnectionText text;
    text.set(QStringLiteral("Provider"), QStringLiteral("X"));
    text.set(QStringLiteral("Data Source"), QStringLiteral("a;b.db"));
    text.set(QStringLiteral("Password"), QStringLiteral(" it's \"q\" "));
    const ConnectionText again = ConnectionText::parse(text.toString());
    EXPECT_EQ(again.dataSource(), QStringLiteral("a;b.db"));
    EXPECT_EQ(again.value(QStringLiteral("password")), QStringLiteral(" it's \"q\" "));
}

TEST(ConnectionText, MaskHidesEveryPasswordKey) {
    const QString masked = qz7::db::maskedConnectionText(
        QStringLiteral("Provider=X;Data Source=s;Jet OLEDB:Database Password=kd1;PASSWORD=p2;pwd=p3;User ID=sa"));
    EXPECT_FALSE(masked.contains(QStringLiteral("kd1")));
    EXPECT_FALSE(masked.contains(QStringLiteral("p2")));
    EXPECT_FALSE(masked.contains(QStringLiteral("p3")));
    EXPECT_TRUE(masked.contains(QStringLiteral("User ID=sa")));
    EXPECT_EQ(qz7::db::maskedConnectionText(QStringLiteral("Password=\"x")),
              QStringLiteral("(unreadable connection text)"));
}

TEST(Open, UnknownProviderListsTheSupportedOnes) {
    try {
        qz7::db::open(QStringLiteral("Provider=MSDAORA.1;Data Source=x;Password=secret"));
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), qz7::db::errc::kUnknownProvider);
        EXPECT_TRUE(e.text().contains(QStringLiteral("MSDAORA.1")));
        EXPECT_TRUE(e.text().contains(QStringLiteral("Microsoft.Jet.OLEDB.4.0")));
        EXPECT_FALSE(e.text().contains(QStringLiteral("secret")));
    }
}

TEST(Open, MissingDataSourceIsAnError) {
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
