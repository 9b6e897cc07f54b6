/*
 * Tests the alerter's task functions: parsing the typed numbers, then saving, loading, removing
 * and listing tasks. The parsing tests need no store. The others share a fixture that makes the
 * stores in a temporary folder and builds the connections kept for them. The save and remove tests
 * act through those connections and then read columns or row counts from the folder's store, so a
 * call is not judged by its own reply alone.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "AlerterStores.h"
#include "KeptConnections.h"
#include "TestSupport.h"
#include "db/Open.h"
#include "crypto/TextCipher.h"
#include "store/StoreFiles.h"
#include "store/StorePassword.h"
#include "tasks/AlerterTaskStore.h"
#include "tasks/TaskList.h"
#include "tasks/TaskTexts.h"

using namespace qz7;
using namespace qz7::alerter;

namespace {

const QDateTime kNow(QDate(2026, 3, 2), QTime(9, 30, 15));

// 2147483648 is one more than a qint32 holds. The Thai digit seven is refused although Unicode
// counts it as a digit, and so is the trailing blank in "7 ".
TEST(TaskTexts, OnlyWholeNumbersAreTaskNumbers) {
    const struct {
        const char* text;
        std::optional<qint32> id;
    } cases[] = {{"7", 7},         {"-3", -3},           {"", std::nullopt},      {"abc", std::nullopt},
                 {"7 ", std::nullopt}, {"1 OR 1=1", std::nullopt}, {"2.5", std::nullopt}, {"-", std::nullopt},
                 {"2147483648", std::nullopt}, {"๗", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(taskIdFromText(QString::fromUtf8(c.text)), c.id) << c.text;
}

// 32767 is the largest qint16 and 32768 the first value refused. Blanks around the number are
// accepted here, unlike in a task number.
TEST(TaskTexts, EveryIsAWholeNumberOfMinutesFromOne) {
    const struct {
        const char* typed;
        std::optional<qint16> minutes;
    } cases[] = {{"7", 7},           {" 15 ", 15},          {"1", 1},            {"32767", 32767},
                 {"0", std::nullopt}, {"", std::nullopt},    {"x", std::nullopt}, {"7.5", std::nullopt},
                 {"-3", std::nullopt}, {"32768", std::nullopt}, {"1e3", std::nullopt}, {"๗", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(everyMinutes(QString::fromUtf8(c.typed)), c.minutes) << c.typed;
}

class AlerterTaskStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::createAlerterStores(folder.path());
        kept = buildKeptConnections(folder.path());
    }
    // Runs before the fixture's members are destroyed, so idle connections are closed while the
    // folder still exists.
    void TearDown() override { db::closeIdleConnections(); }

    TaskEntries entries(const QString& password = QStringLiteral("Po@2024")) const {
        TaskEntries e;
        e.companyId = QStringLiteral("2");
        e.userName = QStringLiteral("somchai");
        e.password = password;
        e.branchCode = QStringLiteral("00001");
        e.every = QStringLiteral("15");
        e.bottom = QStringLiteral("450");
        e.right = QStringLiteral("30");
        e.autohide = QStringLiteral("0.1");
        return e;
    }
    // Reads the column by folder path and not through kept, so the check does not rely on
    // loadTask.
    QVariant stored(int id, const char* column) const {
        return test::taskValue(folder.path(), id, QLatin1String(column));
    }

    test::TempFolder folder;
    KeptConnections kept;
};

TEST_F(AlerterTaskStoreTest, SavingANewTaskTwiceGivesOneRowAndResetsTheRunHistory) {
    // With only task 4 present the next number is 5, one above the highest; counting rows would
    // give 2.
    test::addTask(folder.path(), {{"TALTID", 4}});
    QString id;
    saveTask(kept.AlerterConnection, entries(), kNow.addMSecs(480), store::StorePassword(), id);
    EXPECT_EQ(id, QStringLiteral("5"));
    // id went in empty and came back as 5; passing it again updates that row, so the store holds
    // just tasks 4 and 5.
    saveTask(kept.AlerterConnection, entries(), kNow.addSecs(60), store::StorePassword(), id);
    EXPECT_EQ(id, QStringLiteral("5"));
    EXPECT_EQ(test::taskCount(folder.path()), 2);

    EXPECT_EQ(stored(5, "TALTTDTSID").toInt(), 2);
    EXPECT_EQ(stored(5, "TALTEvery").toDouble(), 15.0);
    EXPECT_EQ(stored(5, "TALTAutohide").toDouble(), 0.1);
    EXPECT_EQ(stored(5, "TALTOnChangeOnly").toInt(), 0);
    EXPECT_EQ(stored(5, "TALTRunCount").toInt(), 0);
    EXPECT_EQ(stored(5, "TALTLastRun").toDateTime(), kNow.addSecs(60));
}

TEST_F(AlerterTaskStoreTest, TheStoredPasswordIsEncipheredAndComesBackExactly) {
    // Outer blanks, Thai text and quote characters are the inputs that trimming, a narrow encoding
    // or unbound SQL would spoil.
    for (const QString& typed : {QStringLiteral(" Po@2024 "), QStringLiteral("รหัสผ่าน ๑๒๓"), QStringLiteral("a;b'c\"")}) {
        QString id;
        saveTask(kept.AlerterConnection, entries(typed), kNow, store::StorePassword(), id);
        const QString kept = stored(id.toInt(), "TALTUserPassword").toString();
        EXPECT_NE(kept, typed);
        EXPECT_FALSE(kept.contains(typed.trimmed()));
        EXPECT_EQ(crypto::decipherText(kept, store::StorePassword()), typed);
        // The local kept hides the fixture's member, hence this->kept. loadTask returns the
        // password still enciphered.
        const std::optional<TaskRecord> loaded = loadTask(this->kept.AlerterConnection, id.toInt());
        ASSERT_TRUE(loaded);
        EXPECT_EQ(crypto::decipherText(loaded->password.toString(), store::StorePassword()), typed);
    }
}

TEST_F(AlerterTaskStoreTest, AFailingSaveRollsBackButKeepsTheNewNumber) {
    // A column the store refuses makes the save fail after the number was taken.
    test::runInStore(folder.path(), store::kAlerterStore,
                     QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON QZ7TAlerterTask "
                                    "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    QString id;
    EXPECT_ANY_THROW(saveTask(kept.AlerterConnection, entries(), kNow, store::StorePassword(), id));
    // The store was empty, so the number taken is 1; id keeps it even though the refused row was
    // rolled back.
    EXPECT_EQ(id, QStringLiteral("1"));
    EXPECT_EQ(test::taskCount(folder.path()), 0);

    QString notANumber = QStringLiteral("1 OR 1=1");
    EXPECT_ANY_THROW(saveTask(kept.AlerterConnection, entries(), kNow, store::StorePassword(), notANumber));
}

TEST_F(AlerterTaskStoreTest, RemoveDeletesByTheBoundNumberOnly) {
    test::addTask(folder.path(), {{"TALTID", 1}});
    test::addTask(folder.path(), {{"TALTID", 2}});
    EXPECT_EQ(removeTask(kept.AlerterConnection, 2), 1);
    EXPECT_EQ(removeTask(kept.AlerterConnection, 2), 0);
    EXPECT_EQ(test::taskCount(folder.path()), 1);
}

TEST_F(AlerterTaskStoreTest, TheListIsByCompanyThenTaskWithNamesAndSchedules) {
    // The tasks go in as 3, 1, 2, 9 and must come out as 2, 1, 3, 9: company 1, then company 2 by
    // task number, then 42, whose name is empty.
    test::addTask(folder.path(), {{"TALTID", 3}, {"TALTTDTSID", 2}, {"TALTUserName", "malee"}, {"TALTEvery", 60.0}});
    test::addTask(folder.path(), {{"TALTID", 1}, {"TALTTDTSID", 2}, {"TALTUserName", "a"}, {"TALTEvery", 1.5}});
    test::addTask(folder.path(), {{"TALTID", 2}, {"TALTTDTSID", 1}, {"TALTUserName", "b"}, {"TALTEvery", 15.0}});
    test::addTask(folder.path(), {{"TALTID", 9}, {"TALTTDTSID", 42}, {"TALTUserName", "c"}});
    QStringList shown;
    for (const TaskListRow& row : readTaskList(kept))
        shown << QStringList{row.id, row.companyName, row.companyId, row.userName, row.schedule}.join(u'|');
    EXPECT_EQ(shown, (QStringList{"2|Siam Trading Co., Ltd.|1|b|Every 15 Minutes.",
                                  "1|บริษัท เชียงใหม่ฟู้ดส์ จำกัด|2|a|Every 1.5 Minutes.",
                                  "3|บริษัท เชียงใหม่ฟู้ดส์ จำกัด|2|malee|Every 60 Minutes.",
                                  "9||42|c|Every 1 Minutes."}));

    // Without config.dat the names are empty; without the task store the list cannot be read.
    QFile::remove(folder.file(store::kConfigStore));
    // An open connection could go on reading the deleted file, so it is closed to make the next
    // read open the store again.
    db::closeIdleConnections();
    EXPECT_EQ(readTaskList(kept).front().companyName, QString());
    QFile::remove(folder.file(store::kAlerterStore));
    db::closeIdleConnections();
    EXPECT_ANY_THROW(readTaskList(kept));
}

}  // namespace
