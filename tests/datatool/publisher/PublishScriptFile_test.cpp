#include <gtest/gtest.h>

#include "publisher/PublishScriptFile.h"
#include "sqltext/ScriptConversion.h"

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
        publisher::scriptFileText(boxes(), publisher::scriptSections(PublishOptions()), "SYBASE"),
        QStringLiteral("D\r\nI\r\n\r\nK\r\nF\r\nV\r\n"))
        << "the window's initial options leave the Table section out";
    // A kind the conversion does not know says so at the head of every section it was given.
    const QString note = sqltext::notConvertedLine("ORACLE") + "\r\n";
    EXPECT_EQ(publisher::scriptFileText(boxes(), publisher::scriptSections(PublishOptions()), "ORACLE"),
              note + "D\r\n" + note + "I\r\n\r\n" + note + "K\r\n" + note + "F\r\n" + note + "V\r\n");
}

TEST(ScriptFileText, EveryLineBreakIsCrLf) {
    PublishResult result;
    result.view = QStringLiteral("CREATE VIEW QZ7VA\r\nAS \r\nSELECT *\nFROM A\nGO\r\n");
    PublishOptions viewOnly = everythingOff();
    viewOnly.view = true;
    EXPECT_EQ(publisher::scriptFileText(result, publisher::scriptSections(viewOnly), "MSSQL"),
              QStringLiteral("CREATE VIEW QZ7VA\r\nAS \r\nSELECT *\r\nFROM A\r\nGO\r\n\r\n"));
}

// The file is converted as one script: with the Table section off, the key section still knows
// the tables' columns (a key on a long text has no form on Firebird), and the statements left as
// comments are counted for the remark.
TEST(ScriptFileText, ConvertedSectionsKnowTheTablesAndCountWhatIsLeftAsComments) {
    PublishResult result;
    result.table = QStringLiteral("CREATE TABLE Note (\r\n[NoteText] NVARCHAR (536870910) NOT NULL,\r\n[NoteNo] INT NOT NULL\r\n) ON [PRIMARY]\r\nGO\r\n");
    result.key = QStringLiteral("\r\nALTER TABLE Note WITH NOCHECK ADD \r\nCONSTRAINT NoteText PRIMARY KEY CLUSTERED \r\n(\r\nNoteText\r\n) ON [PRIMARY]\r\nGO\r\n");
    result.index = QStringLiteral("\r\nCREATE  INDEX IX_No ON Note(NoteNo)\r\nGO\r\n");
    PublishOptions options = everythingOff();
    options.primaryKey = options.index = true;

    const publisher::ScriptFile file = publisher::scriptFile(result, publisher::scriptSections(options), "FIREBIRD");
    EXPECT_EQ(file.text.toStdString(), QStringLiteral("\r\nCREATE INDEX \"Note_IX_No\" ON \"Note\" (\"NoteNo\");\r\n\r\n\r\n\r\n"
                                        "-- Not converted for Firebird: Firebird cannot put the BLOB column NoteText into a primary key\r\n"
                                        "-- ALTER TABLE Note WITH NOCHECK ADD \r\n-- CONSTRAINT NoteText PRIMARY KEY CLUSTERED \r\n"
                                        "-- (\r\n-- NoteText\r\n-- ) ON [PRIMARY]\r\n\r\n").toStdString());
    EXPECT_EQ(file.commentedStatements, 1);
    EXPECT_EQ(publisher::commentedStatementsRemark(file, "FIREBIRD"),
              QStringLiteral("1 statement(s) have no form for FIREBIRD and were written as comments with the reason"));
    EXPECT_EQ(publisher::commentedStatementsRemark(publisher::scriptFile(result, publisher::scriptSections(options), "PROTGESSQL"), "PROTGESSQL"),
              QString());
}

}  // namespace
