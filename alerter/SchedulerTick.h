#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <functional>
#include <optional>

namespace qz7::alerter {

// The due rule: a task is due when its last run plus its interval (minutes, through
// MinutesToDays) lies strictly before now. A task without a last run, or without an interval, is
// never due; a last run in the future makes it due only once that time plus the interval passed.
bool isTaskDue(const QVariant& lastRun, const QVariant& everyMinutes, const QDateTime& now);

// What the due rule reads of one task.
struct TaskTiming {
    qint32 id = 0;       // TALTID
    QVariant every;      // TALTEvery
    QVariant lastRun;    // TALTLastRun
};

// Every task's timing, in TALTID order. Throws when the task store cannot be opened or read.
QList<TaskTiming> readTaskTimings(const QString& alerterConnection);

// One task's timing as the store holds it now; nothing when there is no such task. Throws as above.
std::optional<TaskTiming> readTaskTiming(const QString& alerterConnection, qint32 TALTID);

// The scheduler's Timer event: runs every due task, one after the other. A tick is not entered
// again while one runs, except inside a Yield, the points where the pop-up's slide lets pending
// events run: there a tick may start inside the running one (and its run restarts the slide).
class SchedulerTick {
public:
    using RunTask = std::function<void(qint32 TALTID)>;
    using Now = std::function<QDateTime()>;

    SchedulerTick(Now now, RunTask run) : now_(std::move(now)), run_(std::move(run)) {}

    // One tick on the task store of alerterConnection. A store that cannot be opened or read runs
    // no task; the next tick tries again.
    void tick(const QString& alerterConnection);

    bool isRunning() const { return depth_ > 0; }

    // While one exists, a tick may be entered inside the running one.
    class Yield {
    public:
        explicit Yield(SchedulerTick& tick) : tick_(tick) { ++tick_.yielding_; }
        ~Yield() { --tick_.yielding_; }
        Yield(const Yield&) = delete;
        Yield& operator=(const Yield&) = delete;

    private:
        SchedulerTick& tick_;
    };

private:
    Now now_;
    RunTask run_;
    int depth_ = 0;     // ticks on the stack
    int yielding_ = 0;  // open Yields
};

}  // namespace qz7::alerter
