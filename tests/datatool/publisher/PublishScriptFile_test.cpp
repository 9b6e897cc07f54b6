#include <gtest/gtest.h>

#include "publisher/PublishScriptFile.h"

using namespace qz7;
using publisher::PublishOptions;
using publisher::PublishResult;

namespace {

// Each box holds one letter, so the file text shows which sections were written in which order.
PublishResult boxes() {
    PublishResult result;
    result.table = QStringLiteral("T");
    result.dataType = QStringLiteral("D");
    result.index = QStringLiteral("I");
    result.key = QStringLiteral("K");
    result.foreign = QStringLiteral("F");
    result.view = QStringLiteral("V");
    return result;
}

PublishOptions everythingOff() {
    PublishOptions options;
    options.table = options.dataType = options.index = options.primaryKey = options.foreignKey =
        options.view = false;
    return options;
}

TEST(ScriptFileText, SectionsFollowTheirOptionsInFileOrder) {
    const struct {
        const char* what;
        bool PublishOptions::*on;  // the one option switched on; null for none
        const char* expected;
    } single[] = {
        {"every section off", nullptr, ""},
        {"Table", &PublishOptions::table, "T\r\n"},
        {"Fix DataType", &PublishOptions::dataType, "D\r\n"},
        {"Index, with a line break of its own", &PublishOptions::index, "I\r\n\r\n"},
        {"PrimaryKey", &PublishOptions::primaryKey, "K\r\n"},
        {"Foreign Key", &PublishOptions::foreignKey, "F\r\n"},
        {"View", &PublishOptions::view, "V\r\n"},
        // Fix Column options only change what a run generates, not what is saved.
        {"Fix Column of the primary key", &PublishOptions::pkField, ""},
        {"Fix Column of the foreign key", &PublishOptions::fkField, ""},
    };
    for (const auto& c : single) {
        PublishOptions options = everythingOff();
        if (c.on) options.*c.on = true;
        EXPECT_EQ(publisher::scriptFileText(boxes(), publisher::scriptSections(options), "MSSQL"),
                  QString::fromLatin1(c.expected))
            << c.what;
    }

    PublishOptions all;
    all.table = true;
    EXPECT_EQ(publisher::scriptFileText(boxes(), publisher::scriptSections(all), "MSSQL"),
              QStringLiteral("T\r\nD\r\nI\r\n\r\nK\r\nF\r\nV\r\n"));
    EXPECT_EQ(
        publisher::scriptFileText(boxes(), publisher::scriptSections(PublishOptions()), "ORACLE"),
        QStringLiteral("D\r\nI\r\n\r\nK\r\nF\r\nV\r\n"))
        << "the window's initial options leave the Table section out";
}

TEST(ScriptFileText, EveryLineBreakIsCrLf) {
    PublishResult result;
    result.view = QStringLiteral("CREATE VIEW QZ7VA\r\nAS \r\nSELECT *\nFROM A\nGO\r\n");
    PublishOptions viewOnly = everythingOff();
    viewOnly.view = true;
    EXPECT_EQ(publisher::scriptFileText(result, publisher::scriptSections(viewOnly), "MSSQL"),
              QStringLiteral("CREATE VIEW QZ7VA\r\nAS \r\nSELECT *\r\nFROM A\r\nGO\r\n\r\n"));
}

}  // namespace
