#include "SchedulerTick.h"

#include <cmath>

#include "db/Open.h"
#include "runtime/DataHelper.h"
#include "runtime/SharedUtility.h"
#include "runtime/SkipOnError.h"

namespace qz7::alerter {

using runtime::SharedUtility;

namespace {

constexpr double kMillisecondsPerDay = 24.0 * 60 * 60 * 1000;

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
    while (tasks->next()) timings.push_back({tasks->value(0).toInt(), tasks->value(1), tasks->value(2)});
    return timings;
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
            if (isTaskDue(task.lastRun, task.every, now_())) run_(task.id);
        });
    --depth_;
}

}  // namespace qz7::alerter
