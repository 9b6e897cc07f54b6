/*
 * Runs alerter tasks against store files created for each test and checks both outcomes of a run:
 * the alert row handed back, and the run count and time stamped into the task's record. The
 * fixture creates the stores first, builds the connections from the same folder and closes the
 * idle ones at the end. Failures are provoked in the stores themselves, by deleted rows, a
 * refusing trigger or removed files. Stamps are read back from the store, since the returned row
 * does not carry them.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <cmath>

#include "AlerterStores.h"
#include "KeptConnections.h"
#include "TaskRun.h"
#include "TestSupport.h"
#include "db/Open.h"
#include "store/StoreFiles.h"
#include "store/StorePassword.h"

using namespace qz7;
using namespace qz7::alerter;

namespace {

// Has no milliseconds, so a stored time cut to whole seconds can equal it.
const QDateTime kNow(QDate(2026, 3, 2), QTime(8, 0, 0));

class TaskRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::createAlerterStores(folder.path());
        kept = buildKeptConnections(folder.path());
    }
    // Runs before the folder member is destroyed, so that no idle connection still holds a store
    // file open then.
    void TearDown() override { db::closeIdleConnections(); }

    // The last run lies a day before kNow, so a run that stamps the task can be told from one that
    // does not.
    QVariantMap task(int id) const {
        return {{"TALTID", id},          {"TALTTDTSID", 2},    {"TALTUserName", "somchai"},
                {"TALTUserPassword", "รหัส ผ่าน 1"}, {"TALTTBraCode", "001"}, {"TALTEvery", 1.0},
                {"TALTBottom", 450},     {"TALTRight", 30},    {"TALTAutohide", 0.1},
                {"TALTLastRun", kNow.addDays(-1)}};
    }
    std::optional<AlertRun> run(int id, const QDateTime& at = kNow) {
        return runTask(id, kept, at, store::StorePassword());
    }
    QVariant stored(int id, const char* column) const {
        return test::taskValue(folder.path(), id, QLatin1String(column));
    }

    test::TempFolder folder;
    KeptConnections kept;
};

TEST_F(TaskRunTest, BuildsTheNineColumnsWithTheHiddenPasswordAndThePlacement) {
    test::addTask(folder.path(), task(7));
    const std::optional<AlertRun> alert = run(7);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->row.key, QStringLiteral("K-7"));
    EXPECT_EQ(alert->row.columns,
              (QStringList{"7", "บริษัท เชียงใหม่ฟู้ดส์ จำกัด", "2", "001", "Purchase Order Approval",
                           "Purchase Order Approval", "PURPOAPPROVE", "somchai", " 2 Documents"}));
    EXPECT_EQ(alert->row.password.reveal(), QStringLiteral("รหัส ผ่าน 1"));
    // The password travels beside the columns; a piece of it in one of them would put it on the
    // screen.
    for (const QString& column : alert->row.columns) EXPECT_FALSE(column.contains(QStringLiteral("ผ่าน")));
    EXPECT_EQ(alert->bottomSpace, 450);
    EXPECT_EQ(alert->rightSpace, 30);
    // 0.1 minutes times 60000 gives 6000 milliseconds.
    EXPECT_EQ(alert->autohide, 6000);
}

// An absent count is taken as 0 and becomes 1. 32767 is the largest signed 16-bit number, so a
// count that has reached it stays there instead of wrapping to a negative one.
TEST_F(TaskRunTest, StampsTheRunAtOnceAndCountsUpToTheColumnsLimit) {
    const struct {
        QVariant before;
        int after;
    } counts[] = {{QVariant(), 1}, {0, 1}, {41, 42}, {32766, 32767}, {32767, 32767}};
    int id = 1;
    for (const auto& c : counts) {
        QVariantMap row = task(id);
        row.insert("TALTRunCount", c.before);
        test::addTask(folder.path(), row);
        // The extra 750 milliseconds tell cutting from rounding: rounded, the stamp would be a
        // second after kNow.
        ASSERT_TRUE(run(id, kNow.addMSecs(750)));
        EXPECT_EQ(stored(id, "TALTRunCount").toInt(), c.after) << c.before.toString().toStdString();
        EXPECT_EQ(stored(id, "TALTLastRun").toDateTime(), kNow) << "whole seconds";
        ++id;
    }

    // Twice: two more, and the second run's time.
    ASSERT_TRUE(run(3, kNow.addSecs(5)));
    // Task 3 began at 41, so its first run made 42 and this one 43.
    EXPECT_EQ(stored(3, "TALTRunCount").toInt(), 43);
    EXPECT_EQ(stored(3, "TALTLastRun").toDateTime(), kNow.addSecs(5));
}

// The sign is dropped, so -1 minute gives 60000. The result is capped at 86400000, one day, which
// still fits 32 bits where 1e12 minutes would not. An absent value, NaN and text that is no number
// give 0.
TEST(AutohideMilliseconds, AbsoluteMinutesTimesSixtyThousand) {
    const struct {
        QVariant minutes;
        qint32 milliseconds;
    } cases[] = {{0.0, 0},          {1.0, 60000},         {10.0, 600000},        {0.1, 6000},
                 {-1.0, 60000},     {QVariant(), 0},      {1440.0, 86400000},    {1e12, 86400000},
                 {std::nan(""), 0}, {QStringLiteral("x"), 0}};
    for (const auto& c : cases) EXPECT_EQ(autohideMilliseconds(c.minutes), c.milliseconds);
}

TEST_F(TaskRunTest, ATaskThatIsNotThereShowsAndWritesNothing) {
    test::addTask(folder.path(), task(1));
    // Comparing the bytes of the whole file also catches a write to some other row or table.
    const QByteArray before = test::fileBytes(folder.file(store::kAlerterStore));
    EXPECT_FALSE(run(2));
    EXPECT_EQ(test::fileBytes(folder.file(store::kAlerterStore)), before);

    // In a folder without stores the connections can still be built, and the run simply yields
    // nothing.
    test::TempFolder empty;
    EXPECT_FALSE(runTask(1, buildKeptConnections(empty.path()), kNow, store::StorePassword()));
}

TEST_F(TaskRunTest, FailingStepsLeaveTheirPartEmptyAndTheRowStillComes) {
    QVariantMap row = task(1);
    row.insert("TALTTBraCode", QString());
    row.insert("TALTTDTSID", 99);  // no such company
    test::addTask(folder.path(), row);
    // The command register has no PURPOAPPROVE; the task store refuses the stamp.
    test::runInStore(folder.path(), store::kCommandStore, QStringLiteral("DELETE FROM QZ7TCommand"));
    test::runInStore(folder.path(), store::kAlerterStore,
                     QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON QZ7TAlerterTask "
                                    "BEGIN SELECT RAISE(ABORT, 'read only'); END"));

    const std::optional<AlertRun> alert = run(1);
    ASSERT_TRUE(alert);
    // The lookups leave only their own columns empty: the company number 99 stays without a name,
    // and PURPOAPPROVE stays without its descriptions.
    EXPECT_EQ(alert->row.columns,
              (QStringList{"1", "", "99", "", "", "", "PURPOAPPROVE", "somchai", " 2 Documents"}));
    EXPECT_EQ(stored(1, "TALTLastRun").toDateTime(), kNow.addDays(-1));  // due again on the next tick

    // Without the command and config stores the lookups give empty columns.
    QFile::remove(folder.file(store::kCommandStore));
    QFile::remove(folder.file(store::kConfigStore));
    // An open connection could go on reading a deleted file, so the idle ones are closed to make
    // the next run look for the files again.
    db::closeIdleConnections();
    ASSERT_TRUE(run(1));
    EXPECT_EQ(run(1)->row.columns[kAlertCommandName], QString());
}

TEST_F(TaskRunTest, APasswordThatDoesNotDecipherIsReportedNotEmpty) {
    QVariantMap row = task(1);
    row.remove("TALTUserPassword");
    test::addTask(folder.path(), row);
    // Writes plain text where an enciphered password belongs. The result is nullopt, which a
    // caller can tell from a password that is really empty.
    test::runInStore(folder.path(), store::kAlerterStore,
                     QStringLiteral("UPDATE QZ7TAlerterTask SET TALTUserPassword = 'Po@2024'"));
    EXPECT_EQ(run(1)->row.password.reveal(), std::nullopt);
}

}  // namespace
