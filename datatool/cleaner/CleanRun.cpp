/*
 * Carries out a cleaning run and reports it through the sink. runClean asks for confirmation and
 * turns exceptions into a result; clean does the database work: it plans the steps, writes the
 * undo script, removes in plan order and commits. Both share one CleanResult, filled in as the
 * work proceeds, so after a failure it still tells how far the run came. Engines that cannot roll
 * back get a second question beforehand and, on failure, a script cut down to what was really
 * removed.
 */
#include "CleanRun.h"

#include <QDateTime>
#include <exception>
#include <memory>

#include "CleanPlan.h"
#include "UndoScript.h"
#include "catalogue/KeyRemoval.h"
#include "db/Open.h"
#include "runtime/TextFileWriter.h"
#include "store/StoreFolderLock.h"

namespace qz7::cleaner {

namespace {

using Outcome = CleanResult::Outcome;

QString irreversibleQuestion(const QString& database) {
    return QStringLiteral(
               "The database \"%1\" commits every key and index change at once: a cleaning that "
               "fails part of the way cannot be undone, and what it removed until then stays "
               "removed. Clear FKEY, PKEY, INDEX anyway ?")
        .arg(database);
}

QString undoRemark(const QString& path) {
    return kStartRemark + QStringLiteral(" Undo script: ") + path;
}

// Settings that change only outside a transaction: set before it begins, put back after it ended.
class OutsideTransaction {
public:
    explicit OutsideTransaction(catalogue::KeyRemoval& removal) : removal_(removal) {
        removal_.beforeTransaction();
    }
    // An exception leaving a destructor would end the program, and this one may run while another
    // exception is unwinding.
    ~OutsideTransaction() {
        try {
            removal_.afterTransaction();
        } catch (const std::exception&) {
            // The connection is released next; its settings go with it.
        }
    }
    OutsideTransaction(const OutsideTransaction&) = delete;
    OutsideTransaction& operator=(const OutsideTransaction&) = delete;

private:
    catalogue::KeyRemoval& removal_;
};

// Keeps the order of the steps.
std::vector<catalogue::Removal> removalsOf(const std::vector<CleanStep>& steps) {
    std::vector<catalogue::Removal> removals;
    removals.reserve(steps.size());
    for (const CleanStep& step : steps) removals.push_back(step.removal);
    return removals;
}

// With keptChanges empty the script's header says it was written before the removals; otherwise it
// lists those changes as left by a failed run.
QString scriptText(const std::vector<CleanStep>& steps, catalogue::KeyRemoval& removal,
                   const db::Connection& connection, const QDateTime& written,
                   const QStringList& keptChanges = {}) {
    const UndoScriptHeader header{removal.databaseName(), connection.dataSource(),
                                  static_cast<int>(steps.size()), written, keptChanges};
    return undoScriptText(removal.undoStatements(removalsOf(steps)), header);
}

QString writeScript(const std::vector<CleanStep>& steps, catalogue::KeyRemoval& removal,
                    const db::Connection& connection, const CleanOptions& options) {
    // One reading of the clock serves both the header and the file name, so the two agree.
    const QDateTime now = QDateTime::currentDateTime();
    return writeUndoScript(scriptText(steps, removal, connection, now),
                           undoScriptFileName(removal.databaseName(), now), options.programFolder,
                           options.homeFolder);
}

// After a failure that the engine cannot roll back: what stays changed, and a script for just
// that in place of the one written for the whole run, whose other statements would fail on what
// is still there.
void keepChanges(std::vector<CleanStep> steps, catalogue::KeyRemoval& removal,
                 const db::Connection& connection, CleanResult& result) {
    // Runs before otherChangesKept, which may throw, so the count is reported in any case.
    if (result.removed > 0)
        result.keptChanges << QStringLiteral("keys and indexes removed: %1").arg(result.removed);
    try {
        result.keptChanges << removal.otherChangesKept();
        if (result.keptChanges.isEmpty() || result.undoScript.isEmpty()) return;
        // Steps run in plan order and removed counts the finished ones, so they are the first
        // entries: if the fourth of ten fails, removed is 3 and the first three steps stay.
        steps.resize(static_cast<size_t>(result.removed));
        // Writes to the path of the first script, so the path already shown to the user stays
        // valid.
        runtime::TextFileWriter(QStringLiteral("UTF-8"))
            .write(result.undoScript, scriptText(steps, removal, connection,
                                                 QDateTime::currentDateTime(), result.keptChanges));
    } catch (const std::exception&) {
        // The script of the whole run stays; the failure itself is what the user has to see.
    }
}

// Everything from opening the connection to the commit. The transaction rolls back and the
// connection closes on the way out of a failure.
void clean(const QString& connectionText, const CleanOptions& options, CleanSink& sink,
           CleanResult& result) {
    const auto folderLock = store::StoreFolderLock::forStoreOf(connectionText);  // a store: see StoreFolderLock.h
    const db::ConnectionPtr connection = db::open(connectionText);
    const std::unique_ptr<catalogue::KeyRemoval> removal = catalogue::openKeyRemoval(*connection);
    // Declared before the transaction and so destroyed after it: the settings are put back only
    // when the transaction has ended, by commit or rollback.
    const OutsideTransaction settings(*removal);
    db::Transaction transaction(*connection);
    const std::unique_ptr<catalogue::SchemaCatalogue> catalogue =
        catalogue::openCatalogue(connection);
    const std::vector<CleanStep> steps = planClean(catalogue->entries(), *removal);
    // With nothing to remove there is no second question and no script, yet the run still goes
    // through finish and commit and ends as Done.
    if (!steps.empty()) {
        if (!removal->undoneByRollback() && !sink.ask(irreversibleQuestion(removal->databaseName()),
                                                      CleanSink::Question::Irreversible)) {
            result.outcome = Outcome::Stopped;
            return;
        }
        // Comes before the first removal and outside the try below: if the script cannot be
        // written, the exception ends the run with every key and index still in place.
        result.undoScript = writeScript(steps, *removal, *connection, options);
        sink.remark(undoRemark(result.undoScript));
    }
    try {
        for (const CleanStep& step : steps) {
            sink.log(step.logLine);
            sink.pump();
            if (step.removal.isIndex)
                removal->removeIndex(step.removal.table, step.index);
            else
                removal->removeKey(step.removal.table, step.key);
            // Reached only when the removal returned without throwing, so the step that fails is
            // not counted; keepChanges relies on this.
            ++result.removed;
        }
        removal->finish();
        transaction.commit();
    } catch (...) {
        // Done before rethrowing, while the connection is still open, because keepChanges asks the
        // removal object for the kept changes and the undo statements.
        if (!removal->undoneByRollback()) keepChanges(steps, *removal, *connection, result);
        throw;
    }
    // Set only after the commit. An exception leaves the outcome at NotStarted, which runClean
    // then turns into Failed.
    result.outcome = Outcome::Done;
}

// keptChanges is filled only for an engine that cannot roll back, so otherwise the error stands
// alone.
QString failureText(const CleanResult& result) {
    if (result.keptChanges.isEmpty()) return result.error;
    QString text =
        result.error + QStringLiteral("\r\n\r\n") +
        QStringLiteral("What went before the failure stays changed: this database cannot undo it.");
    for (const QString& change : result.keptChanges) text += QStringLiteral("\r\n- ") + change;
    if (!result.undoScript.isEmpty())
        text += QStringLiteral("\r\nThe undo script %1 puts it back.").arg(result.undoScript);
    return text;
}

}  // namespace

CleanResult runClean(const QString& connectionText, const CleanOptions& options, CleanSink& sink) {
    CleanResult result;
    // Both early returns come before newRun, so the log and remark of an earlier run stay on show.
    if (!sink.ask(kConfirmQuestion, CleanSink::Question::Confirm)) return result;
    if (connectionText.isEmpty()) return result;
    sink.newRun();
    sink.showStartTime();
    sink.pump();
    sink.busy(true);
    sink.remark(kStartRemark);
    sink.pump();
    try {
        clean(connectionText, options, sink, result);
    } catch (const db::Error& error) {
        // The layer's texts name the data source, never a password.
        result.error = error.text();
    } catch (const std::exception& error) {
        result.error = QString::fromLocal8Bit(error.what());
    }
    // Tested before the failure branch, which would otherwise report a refused second question as
    // an error.
    if (result.outcome == Outcome::Stopped) {
        sink.busy(false);
        sink.remark(QStringLiteral("Stopped: nothing was changed."));
        return result;
    }
    // Any outcome but Done here means that an exception was caught above. The end time is not
    // shown, and the busy pointer is cleared before the message appears.
    if (result.outcome != Outcome::Done) {
        result.outcome = Outcome::Failed;
        sink.busy(false);
        sink.message(failureText(result), true);
        return result;
    }
    sink.showEndTime();
    sink.busy(false);
    // The script's path is added only when one was written, that is, when there was something to
    // remove.
    sink.message(result.undoScript.isEmpty()
                     ? kDoneMessage
                     : kDoneMessage + QStringLiteral("\r\nUndo script: ") + result.undoScript,
                 false);
    return result;
}

}  // namespace qz7::cleaner
