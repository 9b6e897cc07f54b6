/*
 * Turns one stored task into an alert for the pop-up. runTask drives the steps in a fixed order:
 * read the task's row, write its new last-run time and count back, look up the command and company
 * names, then fill the columns and sizes. Only the read is essential; the raw values it leaves in
 * a TaskRecord feed the stamp, the company lookup and the row. Two converters keep the run count
 * and the hide time within range whatever the store holds.
 */
#include "TaskRun.h"

#include <cmath>
#include <limits>

#include "db/Open.h"
#include "runtime/DataHelper.h"
#include "runtime/SharedUtility.h"
#include "runtime/SkipOnError.h"
#include "tasks/AlerterTaskStore.h"
#include "tasks/TaskTexts.h"
#include "store/StoreFolderLock.h"

namespace qz7::alerter {

using runtime::DataHelper;
using runtime::SharedUtility;
using runtime::skipOnError;

namespace {

qint32 wholeNumber(const QVariant& value) { return SharedUtility::ToWholeNumber(text(value), true); }

std::optional<TaskRecord> readTask(const QString& alerterConnection, qint32 id) {
    const db::ConnectionPtr store = db::open(alerterConnection);
    auto row = store->query(
        DataHelper::AdaptSql(QStringLiteral("SELECT * FROM  QZ7TAlerterTask WHERE TALTID=? Order By TALTID"),
                             QStringLiteral("ACCESS")),
        {id});
    if (!row->next()) return std::nullopt;
    // Reads from the row that next() has just moved to, so it works only after that call
    // succeeded.
    const auto v = [&](const char* column) { return row->value(QLatin1String(column)); };
    TaskRecord task;
    task.companyId = v("TALTTDTSID");
    task.userName = v("TALTUserName");
    task.password = v("TALTUserPassword");
    task.branchCode = v("TALTTBraCode");
    task.bottom = v("TALTBottom");
    task.right = v("TALTRight");
    task.autohide = v("TALTAutohide");
    task.runCount = v("TALTRunCount");
    return task;
}

void stampRun(const QString& alerterConnection, qint32 id, const QDateTime& now, const QVariant& runCount) {
    // The lock comes before the connection, so the store is opened with the lock held; as the
    // first local it is also the last to be released.
    const auto lock = store::StoreFolderLock::forStoreOf(alerterConnection, kStoreLockWaitMs);
    const db::ConnectionPtr store = db::open(alerterConnection);
    store->execute(QStringLiteral("UPDATE QZ7TAlerterTask SET TALTLastRun = ?, TALTRunCount = ? WHERE TALTID = ?"),
                   {wholeSeconds(now), nextRunCount(runCount), id});
}

QString commandName(const QString& commandConnection) {
    return DataHelper::LookupValue(QStringLiteral("TCmdAlias"), kAlertCommandAlias, QString(), QVariant(),
                                   QStringLiteral("TCmdName"), QStringLiteral("QZ7TCommand"), commandConnection);
}

}  // namespace

qint32 nextRunCount(const QVariant& runCount) {
    // The sum is done in 32 bits, so adding 1 cannot overflow: 32766 becomes 32767, and 32767 or
    // more gives 32767.
    constexpr qint32 kLargest = std::numeric_limits<qint16>::max();
    const qint32 previous = wholeNumber(runCount);
    return previous >= kLargest ? kLargest : previous + 1;
}

qint32 autohideMilliseconds(const QVariant& minutes) {
    if (minutes.isNull()) return 0;
    const double milliseconds = std::abs(minutes.toDouble() * 60 * 1000);
    // Text such as "inf" or "nan" converts to a double without being a usable time; it counts as
    // 0.
    if (!std::isfinite(milliseconds)) return 0;
    // Format 'f' writes plain digits without an exponent: 1.5 minutes becomes "90000.000". 2000
    // minutes would be 120000000 ms and is held at 86400000.
    return std::min(kLongestAutohideMs,
                    SharedUtility::ToWholeNumber(QString::number(milliseconds, 'f', 3), true));
}

std::optional<AlertRun> runTask(qint32 TALTID, const KeptConnections& kept, const QDateTime& now,
                                const QString& cipherKey) {
    std::optional<TaskRecord> task;
    // A read that fails leaves task empty, just as a missing row does, so one test covers both.
    skipOnError([&] { task = readTask(kept.AlerterConnection, TALTID); });
    if (!task) return std::nullopt;

    skipOnError([&] { stampRun(kept.AlerterConnection, TALTID, now, task->runCount); });

    QString command;
    QString command2;
    QString company;
    skipOnError([&] { command = commandName(kept.CommandConnection); });
    skipOnError([&] { command2 = commandName(kept.CommandConnection); });
    skipOnError([&] { company = companyName(kept.ConfigConnection, task->companyId); });

    AlertRun run;
    const QString id = QString::number(TALTID);
    run.row.key = QStringLiteral("K-") + id;
    // Every column gets an empty text first, so the indexed assignments below stay in range.
    run.row.columns = QStringList(kAlertColumnCount, QString());
    run.row.columns[kAlertTaskId] = id;
    run.row.columns[kAlertCompanyName] = company;
    run.row.columns[kAlertCompanyId] = text(task->companyId);
    run.row.columns[kAlertBranch] = text(task->branchCode);
    run.row.columns[kAlertCommandName] = command;
    run.row.columns[kAlertCommandName2] = command2;
    run.row.columns[kAlertCommandCode] = kAlertCommandAlias;
    run.row.columns[kAlertUserName] = text(task->userName);
    run.row.columns[kAlertNote] = kAlertNoteText;
    // Kept apart from the columns, because frmAlerter::addRow puts each column into the list and
    // its tool tip.
    run.row.password = AlertPassword(text(task->password), cipherKey);

    run.bottomSpace = wholeNumber(task->bottom);
    run.rightSpace = wholeNumber(task->right);
    // A result of 0 makes armHideTimer switch the timer off, so the pop-up stays.
    run.autohide = autohideMilliseconds(task->autohide);
    return run;
}

}  // namespace qz7::alerter
