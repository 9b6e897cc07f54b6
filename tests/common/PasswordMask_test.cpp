/*
 * Checks that connection texts can be shown with their passwords hidden and everything else
 * unchanged, down to blanks and letter case. A table of texts runs through maskedConnectionText,
 * one test per row, including malformed texts where hiding too much is preferred to showing part
 * of a password. A separate test looks at passwordSpans, which reports where each password lies
 * and under which keys.
 */
#include <gtest/gtest.h>

#include "db/PasswordMask.h"

using qz7::db::maskedConnectionText;

namespace {

struct MaskCase {
    // Serves only to identify the row in test output; the comparison does not use it.
    const char* name;
    const char* text;
    const char* shown;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MaskCase. Without it a failing row would be printed as raw bytes instead of its name.
void PrintTo(const MaskCase& c, std::ostream* os) {
    *os << c.name;
}

class PasswordMask : public ::testing::TestWithParam<MaskCase> {};

TEST_P(PasswordMask, ShowsTheTextWithEveryPasswordMasked) {
    const MaskCase& c = GetParam();
    EXPECT_EQ(maskedConnectionText(QString::fromUtf8(c.text)).toStdString(), c.shown);
}

// The mask is eight stars whatever the password's length, and it replaces the quotes or braces
// around the value too; an empty password stays empty. Keys match whole, so Pwd2 is left alone.
// Quotes around Extended Properties stay, since only the password inside them is masked. In
// "Password=Abc;SecretTail;User=u" the middle piece has no equals sign, so it counts as password
// text and the mask runs up to ";User=u".
INSTANTIATE_TEST_SUITE_P(
    Cases, PasswordMask,
    ::testing::Values(
        MaskCase{"Password", "Provider=X;Data Source=s;Password=p1;User ID=sa",
                 "Provider=X;Data Source=s;Password=********;User ID=sa"},
        MaskCase{"PWD_any_case", "Provider=MSDASQL;DSN=erp;uid=u;pWd=p2;",
                 "Provider=MSDASQL;DSN=erp;uid=u;pWd=********;"},
        MaskCase{
            "Jet_database_password",
            "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/a.mdb;Jet OLEDB:Database Password=kd1;",
            "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/a.mdb;Jet OLEDB:Database "
            "Password=********;"},
        MaskCase{"Jet_new_database_password",
                 "Jet OLEDB:New Database Password=nd1;Jet OLEDB:Database Password=od1",
                 "Jet OLEDB:New Database Password=********;Jet OLEDB:Database Password=********"},
        MaskCase{"Old_Password", "Provider=SQLOLEDB;Old Password=o1;Password=n1",
                 "Provider=SQLOLEDB;Old Password=********;Password=********"},
        MaskCase{"blanks_around", "Provider=X; Password = p 5 ;User=u",
                 "Provider=X; Password = ******** ;User=u"},
        MaskCase{"double_quotes_doubled", "Password=\"say \"\"hi\"\";x\";User=u",
                 "Password=********;User=u"},
        MaskCase{"single_quotes_doubled", "Pwd='it''s;x';User=u", "Pwd=********;User=u"},
        MaskCase{"odbc_braces",
                 "Provider=MSDASQL;Driver={PostgreSQL Unicode};Uid=erp;Pwd={se;c}}ret};Port=5432",
                 "Provider=MSDASQL;Driver={PostgreSQL Unicode};Uid=erp;Pwd=********;Port=5432"},
        MaskCase{"extended_properties_PWD",
                 "Provider=MSDASQL;Extended Properties=\"DSN=erp;UID=u;PWD=p3\";User ID=v",
                 "Provider=MSDASQL;Extended Properties=\"DSN=erp;UID=u;PWD=********\";User ID=v"},
        MaskCase{"extended_properties_Password_quoted_inside",
                 "Provider=MSDASQL;Extended Properties='Driver={X};Password=\"q;r\"';Password=p4",
                 "Provider=MSDASQL;Extended "
                 "Properties='Driver={X};Password=********';Password=********"},
        MaskCase{"extended_properties_braces_and_doubled_quotes",
                 "Provider=MSDASQL;Extended Properties=\"DSN=erp;PWD={a;\"\"b}}c};UID=u\"",
                 "Provider=MSDASQL;Extended Properties=\"DSN=erp;PWD=********;UID=u\""},
        MaskCase{"odbc_string_in_braces", "Extended Properties={DSN=x;PWD=p6};Data Source=d",
                 "Extended Properties={DSN=x;PWD=********};Data Source=d"},
        MaskCase{"empty_password", "Provider=X;Password=;", "Provider=X;Password=;"},
        MaskCase{"no_password", "Provider=SQLite;Data Source=/x.db;Pwd2=x",
                 "Provider=SQLite;Data Source=/x.db;Pwd2=x"},
        // Texts that cannot be read still hide whatever may belong to a password.
        MaskCase{"semicolon_in_unquoted_password", "Password=Abc;SecretTail;User=u",
                 "Password=********;User=u"},
        MaskCase{"password_without_closing_quote", "Provider=X;Password=\"open;User=u",
                 "Provider=X;Password=********"},
        MaskCase{"other_value_without_closing_quote",
                 "Provider=X;Data Source=\"a;Password=s3;User=u",
                 "Provider=X;Data Source=\"a;Password=********;User=u"},
        MaskCase{"no_semicolon_after_a_quote", "Data Source=\"x\"Pwd=s4;User=u",
                 "Data Source=\"x\"Pwd=********;User=u"},
        MaskCase{"text_after_a_quoted_password", "Pwd=\"s5\"tail;User=u", "Pwd=********;User=u"}));

// Covers a password at the top level, one nested in Extended Properties and one under a longer
// key, in a single text.
TEST(PasswordMask, SpansNameTheKeysLeadingToEachPassword) {
    const QString text = QStringLiteral(
        "Password=a;Extended Properties=\"DSN=erp;PWD={b;c}\";Jet OLEDB:Database Password='d'");
    QStringList found;
    // The end is exclusive, and both offsets refer to the full text even for the nested password,
    // so mid() can cut each value straight from it.
    for (const qz7::db::PasswordSpan& span : qz7::db::passwordSpans(text))
        found << span.path + u'=' + text.mid(span.start, span.end - span.start);
    // Paths come in lower case with "/" between outer and inner key, and spans follow the order of
    // the text. Each span includes the value's own delimiters, as in {b;c} and 'd'.
    EXPECT_EQ(found, (QStringList{"password=a", "extended properties/pwd={b;c}",
                                  "jet oledb:database password='d'"}));
}

}  // namespace
