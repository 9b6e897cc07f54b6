#include "RekeyRecovery.h"

#include <QFileInfo>
#include <functional>

#include "RekeyJournal.h"
#include "StoreFolderLock.h"
#include "db/Error.h"
#include "db/NativePath.h"
#include "db/Open.h"
#include "db/sqlcipher/SqlCipherConnection.h"
#include "settings/Qz7Settings.h"

namespace qz7::store {

namespace {

enum class Direction { Undo, Complete, Unknown };

bool opensWith(const QString& path, const QString& password) {
    if (path.isEmpty()) return false;
    try {
        db::SqlCipherConnection store(path, password);
        return true;
    } catch (const db::Error&) {
        return false;
    }
}

QString existing(const QString& path) {
    return QFileInfo(path).isFile() ? path : QString();
}

// Before a store is swapped its old copy has its name; after, the old copy waits aside.
QString oldCopy(const RekeyPaths& paths) {
    return QFileInfo(paths.backup).isFile() ? paths.backup : existing(paths.target);
}

QString newCopy(const RekeyPaths& paths) {
    if (QFileInfo(paths.staged).isFile()) return paths.staged;
    return QFileInfo(paths.backup).isFile() ? existing(paths.target) : QString();
}

// The first copy of the given kind that any store still has.
QString firstCopy(const QString& folder, const RekeyPlan& plan,
                  const std::function<QString(const RekeyPaths&)>& copy) {
    for (const QString& file : plan.files) {
        const QString path = copy(rekeyPaths(folder, file));
        if (!path.isEmpty()) return path;
    }
    return {};
}

// The settings decide: the change stands once they name the new password, and not before. The
// files themselves tell which password the settings name, so the journal holds no password.
Direction directionOf(const QString& folder, const RekeyPlan& plan, const QString& password) {
    if (plan.stage == RekeyPlan::Stage::Committed) return Direction::Complete;
    if (opensWith(firstCopy(folder, plan, oldCopy), password)) return Direction::Undo;
    if (opensWith(firstCopy(folder, plan, newCopy), password)) return Direction::Complete;
    return Direction::Unknown;
}

RekeyRecovery refused(const QString& folder, const QString& reason, const QString& state) {
    const QString shown = db::nativePath(folder);
    return {RekeyRecovery::Outcome::Refused,
            QStringLiteral("A change of the store password in %1 was interrupted and cannot be "
                           "finished or undone by itself: %2\nThe stores' files:\n%3\n"
                           "Run \"qz7 store check %1\" to finish or undo it once that is mended.")
                .arg(shown, reason, state)};
}

RekeyRecovery recover(const QString& folder, const RekeyPlan& plan) {
    const QString shown = db::nativePath(folder);
    const settings::Qz7Settings configured = settings::readSettings(folder);
    const bool fromEnvironment = configured.storePasswordFromEnvironment;
    const QString named = fromEnvironment ? QStringLiteral("QZ7_STORE_PASSWORD")
                                          : db::nativePath(settings::settingsFilePath(folder));
    db::closeIdleConnections();  // no pooled connection may keep a file open that moves
    switch (directionOf(folder, plan, configured.storePassword)) {
        case Direction::Complete:
            completeRekey(folder, plan);
            // A change under QZ7_STORE_PASSWORD is finished before the administrator sets it.
            return {RekeyRecovery::Outcome::Completed,
                    QStringLiteral("An interrupted change of the store password in %1 was "
                                   "finished: every store has the new password%2.")
                        .arg(shown, fromEnvironment
                                        ? QStringLiteral(", which QZ7_STORE_PASSWORD must name")
                                        : QStringLiteral(", which %1 names").arg(named))};
        case Direction::Undo:
            undoRekey(folder, plan);
            return {RekeyRecovery::Outcome::Undone,
                    QStringLiteral("An interrupted change of the store password in %1 was undone: "
                                   "every store opens with the old password that %2 names.")
                        .arg(shown, named)};
        case Direction::Unknown:
            break;
    }
    return refused(folder,
                   QStringLiteral("the password that %1 names opens neither the old nor the new "
                                  "copies of the stores. Set it back to the old password to undo "
                                  "the change or to the new one to finish it.")
                       .arg(named),
                   rekeyFileState(folder, plan));
}

}  // namespace

RekeyRecovery recoverInterruptedRekey(const QString& folder) {
    const bool recorded = QFileInfo::exists(rekeyJournalPath(folder));
    if (!recorded && !hasInterruptedWrites(folder)) return {};
    std::optional<RekeyPlan> plan;
    try {
        QString holder;
        // Leftovers alone are no reason to wait: they may be the running change's own.
        const auto lock = lockRekey(folder, holder, recorded ? StoreFolderLock::kWaitMs : 0);
        if (!lock && !recorded) return {};
        if (!lock)
            return {RekeyRecovery::Outcome::Refused,
                    QStringLiteral("The stores in %1 are in use by %2 while a change of the store "
                                   "password waits to be finished; try again when it has finished.")
                        .arg(db::nativePath(folder), holder)};
        removeInterruptedWrites(folder);
        plan = readRekeyJournal(folder);
        if (!plan) return {};  // nothing recorded, or another process finished it meanwhile
        return recover(folder, *plan);
    } catch (const db::Error& error) {
        if (!recorded) return {};  // leftovers alone never stop a program; a later run removes them
        return refused(folder, error.text(),
                       plan ? rekeyFileState(folder, *plan) : QStringLiteral("  (not known)"));
    }
}

}  // namespace qz7::store
