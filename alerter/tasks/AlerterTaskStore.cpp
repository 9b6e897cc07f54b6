/*
 * Loads, saves and deletes single rows of the alert task table, and looks up a company's name in a
 * store named separately. Nothing is kept between calls: loading, saving and deleting each open
 * the store afresh from the connection text. The two writers first take the store folder's lock. A
 * save settles the task number, converts the typed texts, then updates or inserts depending on
 * whether that number has a row. Failures leave as exceptions, and it is for the caller to absorb
 * them.
 */
#include "AlerterTaskStore.h"

#include "TaskTexts.h"
#include "db/Open.h"
#include "runtime/DataHelper.h"
#include "runtime/SharedUtility.h"
#include "KeptConnections.h"
#include "store/StoreFolderLock.h"

namespace qz7::alerter {

using runtime::DataHelper;
using runtime::SharedUtility;

namespace {

const QString kTaskTable = QStringLiteral("QZ7TAlerterTask");

// The columns the editor writes besides TALTID, in this order.
const QStringList kWrittenColumns{
    QStringLiteral("TALTTDTSID"),   QStringLiteral("TALTUserName"), QStringLiteral("TALTUserPassword"),
    QStringLiteral("TALTTBraCode"), QStringLiteral("TALTEvery"),    QStringLiteral("TALTBottom"),
    QStringLiteral("TALTRight"),    QStringLiteral("TALTAutohide"), QStringLiteral("TALTOnChangeOnly"),
    QStringLiteral("TALTLastRun"),  QStringLiteral("TALTRunCount"),
};

// Both statements in saveTask bind by position, so these eleven values must stay in the order of
// kWrittenColumns; a value added to one list needs its partner in the other.
QVariantList writtenValues(const TaskEntries& entries, const QDateTime& now, const QString& cipherKey) {
    return {
        int(SharedUtility::ToShortNumber(entries.companyId, true)),
        entries.userName,
        SharedUtility::EncipherText(entries.password, cipherKey),
        entries.branchCode,
        SharedUtility::ToNumber(entries.every, true),
        int(SharedUtility::ToShortNumber(entries.bottom, true)),
        int(SharedUtility::ToShortNumber(entries.right, true)),
        SharedUtility::ToNumber(entries.autohide, true),
        entries.onChangeOnly ? 1 : 0,
        wholeSeconds(now),
        0,
    };
}

// Checks a freshly obtained number as well as one handed in, since saveTask passes both through
// here before it touches the table.
qint32 requireTaskId(const QString& taskIdText) {
    const std::optional<qint32> id = taskIdFromText(taskIdText);
    if (!id)
        throw db::Error(
            db::errc::kBadArgument,
            QStringLiteral("\"%1\" is not a task number of %2.").arg(taskIdText, kTaskTable),
            kTaskTable);
    return *id;
}

bool taskExists(db::Connection& store, qint32 id) {
    return !store.scalar(QStringLiteral("SELECT TALTID FROM  QZ7TAlerterTask Where TALTID=?"), {id}).isNull();
}

}  // namespace

// Drops the milliseconds only, without rounding: 10:15:30.750 becomes 10:15:30.000.
QDateTime wholeSeconds(const QDateTime& time) { return time.addMSecs(-time.time().msec()); }

std::optional<TaskRecord> loadTask(const QString& alerterConnection, qint32 id) {
    const db::ConnectionPtr store = db::open(alerterConnection);
    auto row = store->query(QStringLiteral("SELECT * FROM  QZ7TAlerterTask Where TALTID=?"), {id});
    if (!row->next()) return std::nullopt;
    // Values are fetched by column name, so the SELECT * does not depend on the order of the
    // table's columns.
    const auto v = [&](const char* column) { return row->value(QLatin1String(column)); };
    return TaskRecord{v("TALTTDTSID"), v("TALTUserName"), v("TALTUserPassword"), v("TALTTBraCode"),
                      v("TALTEvery"),  v("TALTBottom"),   v("TALTRight"),        v("TALTAutohide"),
                      v("TALTOnChangeOnly"), v("TALTLastRun"), v("TALTRunCount")};
}

void saveTask(const QString& alerterConnection, const TaskEntries& entries, const QDateTime& now,
              const QString& cipherKey, QString& taskIdText) {
    // Declared first and so destroyed last: the transaction ends and the connection handle goes
    // before the lock is released.
    const auto lock = store::StoreFolderLock::forStoreOf(alerterConnection, kStoreLockWaitMs);
    const db::ConnectionPtr store = db::open(alerterConnection);
    db::Transaction transaction(*store);
    // The number is picked under the same lock and transaction that write its row, which keeps
    // another holder of the lock from picking it in between.
    if (taskIdText.isEmpty())
        taskIdText = QString::number(DataHelper::GetNextNumber(QStringLiteral("TALTID"), kTaskTable, *store, 0));
    const qint32 id = requireTaskId(taskIdText);

    QVariantList values = writtenValues(entries, now, cipherKey);
    if (taskExists(*store, id)) {
        // The id goes last, to meet the WHERE placeholder. The join puts " = ?, " between the
        // names and the pattern adds the final " = ?".
        values << id;
        store->execute(QStringLiteral("UPDATE QZ7TAlerterTask SET %1 = ? WHERE TALTID = ?")
                           .arg(kWrittenColumns.join(QStringLiteral(" = ?, "))),
                       values);
    } else {
        // Here the id leads, as TALTID is the first column named: one "?" plus eleven repeats
        // makes twelve placeholders for twelve values.
        values.prepend(id);
        store->execute(QStringLiteral("INSERT INTO QZ7TAlerterTask (TALTID, %1) VALUES (?%2)")
                           .arg(kWrittenColumns.join(QStringLiteral(", ")),
                                QStringLiteral(", ?").repeated(kWrittenColumns.size())),
                       values);
    }
    transaction.commit();
}

int removeTask(const QString& alerterConnection, qint32 id) {
    const auto lock = store::StoreFolderLock::forStoreOf(alerterConnection, kStoreLockWaitMs);
    const db::ConnectionPtr store = db::open(alerterConnection);
    return store->execute(QStringLiteral("DELETE From QZ7TAlerterTask where TALTID=?"), {id});
}

QString companyName(const QString& configConnection, const QVariant& companyId) {
    return DataHelper::LookupValue(QStringLiteral("TDTSID"), companyId, QString(), QVariant(),
                                   QStringLiteral("TDTSName"), QStringLiteral("QZ7TDataSource"), configConnection);
}

}  // namespace qz7::alerter
