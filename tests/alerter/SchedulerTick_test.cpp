#include <gtest/gtest.h>

#include <QList>

#include "AlerterStores.h"
#include "KeptConnections.h"
#include "ManualClock.h"
#include "SchedulerTick.h"
#include "TaskRun.h"
#include "TestSupport.h"
#include "db/Open.h"
#include "store/StorePassword.h"

using namespace qz7;
using namespace qz7::alerter;

namespace {

const QDateTime kNow(QDate(2026, 3, 2), QTime(8, 0));

TEST(DueRule, StrictlyEarlierNeverWithoutALastRunAndAFutureLastRunWaits) {
    const struct {
        const char* what;
        QVariant lastRun;
        QVariant every;  // minutes
        bool due;
    } cases[] = {
        {"every 0, ran a second ago", kNow.addSecs(-1), 0.0, true},
        {"every 0, ran this very moment", kNow, 0.0, false},
        {"every minute, due exactly now", kNow.addSecs(-60), 1.0, false},
        {"every minute, a millisecond late", kNow.addMSecs(-60001), 1.0, true},
        {"half a minute, 31 s ago", kNow.addSecs(-31), 0.5, true},
        {"half a minute, 29 s ago", kNow.addSecs(-29), 0.5, false},
        {"every 60, ran 59 minutes ago", kNow.addSecs(-59 * 60), 60.0, false},
        {"empty last run, every 0", QVariant(), 0.0, false},
        {"empty interval", kNow.addDays(-1), QVariant(), false},
        {"last run in the future", kNow.addSecs(600), 5.0, false},
        {"future last run plus interval passed", kNow.addSecs(-15 * 60 - 1), 15.0, true},
        {"negative interval counts back", kNow.addSecs(30), -1.0, true},
    };
    for (const auto& c : cases) EXPECT_EQ(isTaskDue(c.lastRun, c.every, kNow), c.due) << c.what;

    // A last run in the future: due once that time plus the interval lies behind now.
    const QDateTime future = kNow.addSecs(10 * 60);
    EXPECT_FALSE(isTaskDue(future, 5.0, kNow.addSecs(15 * 60)));
    EXPECT_TRUE(isTaskDue(future, 5.0, kNow.addSecs(15 * 60 + 1)));
}

class SchedulerTickTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::createAlerterStores(folder.path());
        kept = buildKeptConnections(folder.path());
    }
    void TearDown() override { db::closeIdleConnections(); }

    void addTask(int id, int company, const QVariant& every, const QVariant& lastRun) {
        test::addTask(folder.path(), {{"TALTID", id},
                                      {"TALTTDTSID", company},
                                      {"TALTUserName", "u"},
                                      {"TALTUserPassword", "p"},
                                      {"TALTEvery", every},
                                      {"TALTLastRun", lastRun}});
    }

    test::TempFolder folder;
    KeptConnections kept;
    ManualClock clock{kNow};
    QList<qint32> runs;
};

TEST_F(SchedulerTickTest, RunsTheDueTasksInTaskNumberOrder) {
    // Stored out of order and by company first, as the list shows them.
    addTask(9, 1, 0.0, kNow.addSecs(-5));
    addTask(2, 3, 1.0, kNow.addSecs(-120));
    addTask(5, 2, 60.0, kNow.addSecs(-60));  // not yet
    addTask(7, 1, 0.0, QVariant());           // never by the scheduler
    addTask(3, 2, 0.0, kNow.addSecs(3600));   // last run in the future
    SchedulerTick tick([&] { return clock.now(); }, [&](qint32 id) { runs << id; });

    tick.tick(kept.AlerterConnection);
    EXPECT_EQ(runs, (QList<qint32>{2, 9}));
}

TEST_F(SchedulerTickTest, WithRealRunsEveryZeroRunsOnEveryTickAndOthersWaitForTheirInterval) {
    addTask(1, 1, 0.0, kNow.addSecs(-5));
    addTask(2, 1, 1.0, kNow.addSecs(-120));
    SchedulerTick tick([&] { return clock.now(); }, [&](qint32 id) {
        runs << id;
        runTask(id, kept, clock.now(), store::StorePassword());
    });
    for (int i = 0; i < 3; ++i) {
        tick.tick(kept.AlerterConnection);
        clock.advance(5000);
    }
    EXPECT_EQ(runs, (QList<qint32>{1, 2, 1, 1}));
    EXPECT_EQ(test::taskValue(folder.path(), 1, QStringLiteral("TALTRunCount")).toInt(), 3);
    EXPECT_EQ(test::taskValue(folder.path(), 2, QStringLiteral("TALTLastRun")).toDateTime(), kNow);
}

TEST_F(SchedulerTickTest, IsNotEnteredAgainWhileOneRunsExceptInsideTheSlidesYield) {
    addTask(1, 1, 0.0, kNow.addSecs(-5));
    addTask(2, 1, 0.0, kNow.addSecs(-5));
    std::unique_ptr<SchedulerTick> tick;
    bool yieldDuringRun = false;
    QStringList trace;
    tick = std::make_unique<SchedulerTick>([&] { return clock.now(); }, [&](qint32 id) {
        trace << QStringLiteral("run %1 %2").arg(id).arg(tick->isRunning());
        if (trace.size() > 1) return;
        // An event that arrives while task 1 runs tries to start a tick.
        if (yieldDuringRun) {
            const SchedulerTick::Yield slide(*tick);
            tick->tick(kept.AlerterConnection);
        } else {
            tick->tick(kept.AlerterConnection);
        }
    });

    tick->tick(kept.AlerterConnection);
    EXPECT_EQ(trace, (QStringList{"run 1 1", "run 2 1"}));  // the nested tick did not run
    EXPECT_FALSE(tick->isRunning());

    trace.clear();
    yieldDuringRun = true;
    tick->tick(kept.AlerterConnection);
    // Inside the yield a whole tick runs within task 1's run, then the outer tick goes on.
    EXPECT_EQ(trace, (QStringList{"run 1 1", "run 1 1", "run 2 1", "run 2 1"}));
}

// A run stamps its task; the outer tick reads the stamp again before it runs a task, so the task
// the nested tick ran is not run a second time for the same moment.
TEST_F(SchedulerTickTest, TheOuterTickDoesNotRunATaskTheNestedTickRan) {
    addTask(1, 1, 0.0, kNow.addSecs(-5));
    addTask(2, 1, 0.0, kNow.addSecs(-5));
    std::unique_ptr<SchedulerTick> tick;
    QStringList trace;
    tick = std::make_unique<SchedulerTick>([&] { return clock.now(); }, [&](qint32 id) {
        trace << QStringLiteral("run %1").arg(id);
        runTask(id, kept, clock.now(), store::StorePassword());  // stamps it: last run = now
        if (trace.size() > 1) return;
        const SchedulerTick::Yield slide(*tick);
        tick->tick(kept.AlerterConnection);
    });
    tick->tick(kept.AlerterConnection);
    EXPECT_EQ(trace, (QStringList{"run 1", "run 2"}));
    EXPECT_EQ(test::taskValue(folder.path(), 2, QStringLiteral("TALTRunCount")).toInt(), 1);
}

// A stored number beyond the 32-bit range names no task the program can run; cut down, 4294967297
// would have run task 1.
TEST_F(SchedulerTickTest, ATaskNumberBeyondTheIntegerRangeIsLeftOut) {
    test::addTask(folder.path(), {{"TALTID", qlonglong(4294967297)}, {"TALTTDTSID", 1}, {"TALTEvery", 0.0},
                                  {"TALTLastRun", kNow.addSecs(-5)}});
    addTask(1, 1, 1.0, kNow.addSecs(-3600));
    SchedulerTick tick([&] { return clock.now(); }, [&](qint32 id) { runs << id; });
    tick.tick(kept.AlerterConnection);
    EXPECT_EQ(runs, QList<qint32>{1}) << "task 1 runs once, for itself only";
}

TEST_F(SchedulerTickTest, AStoreThatCannotBeOpenedRunsNothingAndTheNextTickTriesAgain) {
    test::TempFolder empty;
    const KeptConnections missing = buildKeptConnections(empty.path());
    SchedulerTick tick([&] { return clock.now(); }, [&](qint32 id) { runs << id; });
    tick.tick(missing.AlerterConnection);
    EXPECT_TRUE(runs.isEmpty());
    EXPECT_FALSE(tick.isRunning());

    test::createAlerterStores(empty.path());
    test::addTask(empty.path(), {{"TALTID", 4}, {"TALTEvery", 0.0}, {"TALTLastRun", kNow.addSecs(-1)}});
    tick.tick(missing.AlerterConnection);
    EXPECT_EQ(runs, QList<qint32>{4});

    // A store under another password does not open either.
    test::TempFolder foreign;
    test::createStore(foreign.file(QStringLiteral("QZ7Alerter.dat")), QStringLiteral("other"),
                      {QStringLiteral("CREATE TABLE QZ7TAlerterTask (TALTID INTEGER)")});
    tick.tick(buildKeptConnections(foreign.path()).AlerterConnection);
    EXPECT_EQ(runs, QList<qint32>{4});
}

}  // namespace
