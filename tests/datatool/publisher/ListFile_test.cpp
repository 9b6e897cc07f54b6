/*
 * Checks how one of the prepared table lists is picked by its choice and written to a text file. A
 * hand-filled publish result and a check listing go through tableListTexts, and writeTableList
 * then saves the chosen text, closed by one line break.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "publisher/ListFile.h"
#include "runtime/TextFileWriter.h"

using namespace qz7;
using publisher::TableListChoice;

namespace {

TEST(TableListFile, EachChoiceWritesItsListAsALine) {
    publisher::PublishResult run;
    // Alpha and alpha differ only by case, so they show how ties are ordered: name-desc is the
    // name list read backwards, which puts alpha before Alpha.
    run.tableNames = QStringList{"beta", "Alpha", "gamma", "alpha"};  // creation order
    run.relateList = QStringLiteral("beta\r\nAlpha\r\ngamma\r\nalpha");
    run.relateListDesc = QStringLiteral("alpha\r\ngamma\r\nAlpha\r\nbeta");
    const publisher::TableListTexts lists =
        publisher::tableListTexts(run, QStringLiteral("check,lines"));

    const struct {
        const char* name;
        TableListChoice choice;
        const char* written;
    } cases[] = {
        {"check", TableListChoice::CheckTool, "check,lines\r\n"},
        // Names equal but for letter case keep their creation order, as Check Table sorts them.
        {"name", TableListChoice::SortName, "Alpha\r\nalpha\r\nbeta\r\ngamma\r\n"},
        {"name-desc", TableListChoice::SortNameDesc, "gamma\r\nbeta\r\nalpha\r\nAlpha\r\n"},
        {"relation", TableListChoice::SortRelation, "beta\r\nAlpha\r\ngamma\r\nalpha\r\n"},
        {"relation-desc", TableListChoice::SortRelationDesc, "alpha\r\ngamma\r\nAlpha\r\nbeta\r\n"},
    };
    test::TempFolder folder;
    const QString path = folder.file(QStringLiteral("QZ7TableList.txt"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(publisher::tableListChoiceNamed(QString::fromLatin1(c.name)), c.choice);
        // The path is the same in each case, so text appended instead of replaced would leave
        // "check,lines" in front.
        publisher::writeTableList(runtime::TextFileWriter(), path, lists, c.choice);
        EXPECT_EQ(test::fileBytes(path), QByteArray(c.written));
    }
    // Choice names are matched with their case: "name" is known, "Name" is not.
    EXPECT_EQ(publisher::tableListChoiceNamed(QStringLiteral("Name")), std::nullopt);
}

}  // namespace
