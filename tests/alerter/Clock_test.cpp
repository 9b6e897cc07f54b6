/*
 * Checks two clocks that share one timer interface. With the manual clock a test makes a timer,
 * gives it a handler and an interval, enables it and then moves time with advance(), which runs
 * the handlers on the way, so exact milliseconds can be compared. The system clock's timer needs a
 * turning Qt event loop instead, so that test polls and checks bounds only.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <vector>

#include "Clock.h"
#include "ManualClock.h"

using namespace qz7::alerter;

namespace {

const QDateTime kStart(QDate(2026, 3, 2), QTime(8, 0));

// Each firing as the milliseconds since kStart that now() gave inside the handler.
struct Firings {
    std::vector<qint64> at;
    // The handler keeps a pointer to this object and a reference to the clock, so both must stay
    // alive for as long as the timer can fire.
    std::function<void()> recorder(const Clock& clock) {
        return [this, &clock] { at.push_back(kStart.msecsTo(clock.now())); };
    }
};

TEST(ManualClock, TimerFiresEveryIntervalWithTheClockAtItsDueTime) {
    ManualClock clock(kStart);
    auto timer = clock.createTimer();
    Firings firings;
    timer->onTimeout(firings.recorder(clock));
    timer->setInterval(5000);
    timer->setEnabled(true);

    clock.advance(4999);
    EXPECT_TRUE(firings.at.empty());
    clock.advance(1);
    clock.advance(15000);
    // One advance of 15000 from 5000 crosses three due times. The handler sees 10000, 15000 and
    // 20000 in turn, not the end time three times.
    EXPECT_EQ(firings.at, (std::vector<qint64>{5000, 10000, 15000, 20000}));
    EXPECT_EQ(clock.now(), kStart.addMSecs(20000));
}

TEST(ManualClock, EnablingOrChangingTheIntervalStartsTheCountAgain) {
    ManualClock clock(kStart);
    auto timer = clock.createTimer();
    Firings firings;
    timer->onTimeout(firings.recorder(clock));
    timer->setInterval(5000);
    timer->setEnabled(true);
    clock.advance(3000);
    timer->setEnabled(false);
    clock.advance(10000);  // disabled: nothing
    timer->setEnabled(true);  // at 13000
    clock.advance(4000);
    // The count began at 13000, so the timer is due at 18000. Had this call restarted it at 17000,
    // the due time would be 22000 and the first expected firing would be missing.
    timer->setEnabled(true);  // already on: the count goes on
    clock.advance(1000);      // 18000
    timer->setInterval(2000); // restarts at 18000
    // Ends at 20500: past the firing at 20000, short of the one at 22000.
    clock.advance(2500);
    EXPECT_EQ(firings.at, (std::vector<qint64>{18000, 20000}));

    timer->setInterval(0);
    clock.advance(60000);
    EXPECT_EQ(firings.at.size(), 2u) << "an interval of 0 never fires";
}

TEST(ManualClock, TimersFireInDueOrderAndMayChangeEachOther) {
    ManualClock clock(kStart);
    QStringList log;
    auto scheduler = clock.createTimer();
    auto hide = clock.createTimer();
    scheduler->setInterval(5000);
    hide->setInterval(6000);
    scheduler->onTimeout([&] { log << QStringLiteral("tick %1").arg(kStart.msecsTo(clock.now())); });
    hide->onTimeout([&] {
        log << QStringLiteral("hide %1").arg(kStart.msecsTo(clock.now()));
        hide->setEnabled(false);  // a one-shot from its handler
        scheduler.reset();        // and a timer destroyed while the clock runs
    });
    scheduler->setEnabled(true);
    hide->setEnabled(true);
    clock.advance(5000);
    // Runs to 30000, far past the scheduler's next due time of 10000 and hide's of 12000. Neither
    // shows in the log, because the handler at 6000 ended both.
    clock.advance(25000);
    EXPECT_EQ(log, (QStringList{"tick 5000", "hide 6000"}));
}

TEST(ManualClock, TimersDueTogetherFireInCreationOrder) {
    ManualClock clock(kStart);
    QStringList log;
    auto first = clock.createTimer();
    auto second = clock.createTimer();
    for (auto* timer : {first.get(), second.get()}) timer->setInterval(1000);
    first->onTimeout([&] { log << "first"; });
    second->onTimeout([&] { log << "second"; });
    // Enabled in reverse, so the expected log can only come from creation order, not from the
    // order of enabling.
    second->setEnabled(true);
    first->setEnabled(true);
    clock.advance(2000);
    EXPECT_EQ(log, (QStringList{"first", "second", "first", "second"}));
}

TEST(SystemClock, TimerRunsOnTheEventLoop) {
    SystemClock clock;
    auto timer = clock.createTimer();
    int ticks = 0;
    timer->onTimeout([&] { ++ticks; });
    timer->setInterval(10);
    timer->setEnabled(true);
    // Without this limit a timer that never fires would hang the test instead of failing it.
    QDeadlineTimer deadline(5000);
    while (ticks < 2 && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_GE(ticks, 2);
    timer->setEnabled(false);
    const int stopped = ticks;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(ticks, stopped);
    // The two readings are taken at different moments, so a second of difference is allowed.
    EXPECT_LE(qAbs(QDateTime::currentDateTime().msecsTo(clock.now())), 1000);
}

}  // namespace
