#include <gtest/gtest.h>

#include "publisher/SqlServerNames.h"

using qz7::publisher::sqlName;

TEST(SqlServerNamesTest, BracketsOnlyNamesSqlServerCannotTakeBare) {
    struct Case {
        QString name;
        QString written;
    };
    const Case cases[] = {
        // The ERP's own names never change.
        {QStringLiteral("ABCD"), QStringLiteral("ABCD")},
        {QStringLiteral("QZ7TTable"), QStringLiteral("QZ7TTable")},
        {QStringLiteral("TTblAlias"), QStringLiteral("TTblAlias")},
        {QStringLiteral("_Work1"), QStringLiteral("_Work1")},
        // Reserved words in any letter case, including both ends of the word list.
        {QStringLiteral("Order"), QStringLiteral("[Order]")},
        {QStringLiteral("sElEcT"), QStringLiteral("[sElEcT]")},
        {QStringLiteral("ADD"), QStringLiteral("[ADD]")},
        {QStringLiteral("writetext"), QStringLiteral("[writetext]")},
        {QStringLiteral("Try_Convert"), QStringLiteral("[Try_Convert]")},
        {QStringLiteral("Orders"), QStringLiteral("Orders")},
        {QStringLiteral("Within"), QStringLiteral("Within")},
        // Characters outside letters, digits and '_'; a leading digit.
        {QStringLiteral("Order Details"), QStringLiteral("[Order Details]")},
        {QStringLiteral("Unit-Price"), QStringLiteral("[Unit-Price]")},
        {QStringLiteral("Price$"), QStringLiteral("[Price$]")},
        {QStringLiteral("#Work"), QStringLiteral("[#Work]")},
        {QStringLiteral("@Work"), QStringLiteral("[@Work]")},
        {QStringLiteral("1stLine"), QStringLiteral("[1stLine]")},
        {QStringLiteral("Line1st"), QStringLiteral("Line1st")},
        {QStringLiteral("a]b"), QStringLiteral("[a]]b]")},
        {QStringLiteral("[x]"), QStringLiteral("[[x]]]")},
        // Letters and digits of other scripts are letters and digits; combining marks are not.
        {QStringLiteral("Größe"), QStringLiteral("Größe")},
        {QStringLiteral("ราคา"), QStringLiteral("ราคา")},
        {QStringLiteral("ชื่อ"), QStringLiteral("[ชื่อ]")},
        {QStringLiteral("Line๑"), QStringLiteral("Line๑")},
        {QStringLiteral("๑Line"), QStringLiteral("[๑Line]")},
        {QString(), QString()},
    };
    for (const Case& c : cases) EXPECT_EQ(sqlName(c.name), c.written) << c.name.toStdString();
}
