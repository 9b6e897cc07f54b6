#include "SchedulerTick.h"

#include <cmath>
#include <limits>

#include "db/Open.h"
#include "runtime/DataHelper.h"
#include "runtime/SharedUtility.h"
#include "runtime/SkipOnError.h"

namespace qz7::alerter {

using runtime::SharedUtility;

namespace {

constexpr double kMillisecondsPerDay = 24.0 * 60 * 60 * 1000;

// A stored task number the program can name: a whole number in the 32-bit range. Any other (a
// 64-bit id a store may hold) is left out rather than cut down to the number of another task.
std::optional<qint32> taskNumber(const QVariant& stored) {
    bool whole = false;
    const qlonglong id = stored.toLongLong(&whole);
    if (!whole || id < std::numeric_limits<qint32>::min() || id > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(id);
}

}  // namespace

bool isTaskDue(const QVariant& lastRun, const QVariant& everyMinutes, const QDateTime& now) {
    if (lastRun.isNull() || everyMinutes.isNull()) return false;
    const QDateTime last = lastRun.toDateTime();
    bool isNumber = false;
    const double minutes = everyMinutes.toDouble(&isNumber);
    if (!last.isValid() || !isNumber || !std::isfinite(minutes)) return false;
    const double offset = std::round(SharedUtility::MinutesToDays(minutes) * kMillisecondsPerDay);
    const QDateTime nextDue = last.addMSecs(static_cast<qint64>(offset));
    return nextDue < now;
}

QList<TaskTiming> readTaskTimings(const QString& alerterConnection) {
    const db::ConnectionPtr store = db::open(alerterConnection);
    auto tasks = store->query(runtime::DataHelper::AdaptSql(
        QStringLiteral("SELECT TALTID, TALTEvery, TALTLastRun FROM  QZ7TAlerterTask Order By TALTID"),
        QStringLiteral("ACCESS")));
    QList<TaskTiming> timings;
    while (tasks->next())
        if (const std::optional<qint32> id = taskNumber(tasks->value(0)))
            timings.push_back({*id, tasks->value(1), tasks->value(2)});
    return timings;
}

std::optional<TaskTiming> readTaskTiming(const QString& alerterConnection, qint32 TALTID) {
    const db::ConnectionPtr store = db::open(alerterConnection);
    auto task = store->query(
        QStringLiteral("SELECT TALTID, TALTEvery, TALTLastRun FROM QZ7TAlerterTask WHERE TALTID = ?"), {TALTID});
    if (!task->next()) return std::nullopt;
    return TaskTiming{task->value(0).toInt(), task->value(1), task->value(2)};
}

void SchedulerTick::tick(const QString& alerterConnection) {
    if (depth_ > 0 && yielding_ == 0) return;
    ++depth_;
    // The tasks are read first, as a snapshot, and the store released, so each run takes the
    // pooled connection again; each task is judged against the time when its turn comes.
    QList<TaskTiming> tasks;
    runtime::skipOnError([&] { tasks = readTaskTimings(alerterConnection); });
    for (const TaskTiming& task : tasks)
        runtime::skipOnError([&] {
            if (!isTaskDue(task.lastRun, task.every, now_())) return;
            // A tick inside an earlier run's slide may have run the task since the snapshot: its
            // stamp, read again, decides.
            const std::optional<TaskTiming> current = readTaskTiming(alerterConnection, task.id);
            if (current && isTaskDue(current->lastRun, current->every, now_())) run_(task.id);
        });
    --depth_;
}

}  // namespace qz7::alerter
