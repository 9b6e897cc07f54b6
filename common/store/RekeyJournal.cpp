/*
 * Moves a set of stores from their old copies to their new ones, or back, so that a stop at any
 * step can be picked up again. The journal records only the stage and the file names; how far each
 * store got is read from which of its three files exist, so the order of the moves and removals
 * carries meaning. While the stage is swapping, the old copies are kept and both directions are
 * open. Once the committed stage is written, the old copies are removed and only finishing is
 * left. The journal goes last, so an interrupted run still finds it.
 */
#include "RekeyJournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "OwnerOnlyFile.h"
#include "StoreFiles.h"
#include "StoreFolderLock.h"
#include "db/Error.h"
#include "db/NativePath.h"
#include "settings/Qz7Settings.h"

namespace qz7::store {

namespace {

const QString kJournalName = QStringLiteral("qz7rekey.journal");

// These strings are the journal's format on disk; with another spelling, a journal left by an
// interrupted change would be refused as damaged.
const QString kStageKey = QStringLiteral("stage");
const QString kStoresKey = QStringLiteral("stores");
const QString kSwapping = QStringLiteral("swapping");
const QString kCommitted = QStringLiteral("committed");

[[noreturn]] void fileFailure(const QString& what, const QString& path, const QString& reason) {
    throw db::Error(db::errc::kAccessError,
                    QStringLiteral("%1 \"%2\": %3").arg(what, db::nativePath(path), reason),
                    db::nativePath(path));
}

bool present(const QString& path) {
    return QFileInfo(path).isFile();
}

// rename(2): atomic, and it replaces a file already at `to`.
void move(const QString& from, const QString& to) {
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw db::Error(db::errc::kAccessError,
                        QStringLiteral("Cannot move \"%1\" to \"%2\": %3")
                            .arg(db::nativePath(from), db::nativePath(to),
                                 QString::fromLocal8Bit(std::strerror(errno))),
                        db::nativePath(from));
}

// A file that is already gone is no error, so finishing or undoing can be repeated after a stop.
void remove(const QString& path) {
    QFile file(path);
    if (file.exists() && !file.remove())
        fileFailure(QStringLiteral("Cannot remove"), path, file.errorString());
}

// The new copy and what SQLite may have left beside it when its writing was cut short.
void removeStaged(const RekeyPaths& paths) {
    remove(paths.staged);
    remove(paths.staged + QStringLiteral("-journal"));
}

// Finishing needs the new copy of every store, undoing the old one; checked before anything moves.
bool hasNewCopy(const RekeyPaths& paths) {
    // Target alone proves nothing, since before the swap it is still the old file. With a backup
    // beside it, it is the new copy that swapIn moved there.
    return present(paths.staged) || (present(paths.backup) && present(paths.target));
}
bool hasOldCopy(const RekeyPaths& paths) {
    // The old file is the backup if there is one, and otherwise the target that has not been moved
    // yet.
    return present(paths.backup) || present(paths.target);
}

// Looks at all stores before the caller moves the first, so a copy missing for the last one does
// not leave the others half changed.
void requireEvery(const QString& folder, const RekeyPlan& plan, bool (*has)(const RekeyPaths&),
                  const QString& copy) {
    for (const QString& file : plan.files)
        if (!has(rekeyPaths(folder, file)))
            throw db::Error(db::errc::kFileMissing,
                            QStringLiteral("The %1 copy of \"%2\" is missing.")
                                .arg(copy, db::nativePath(QDir(folder).filePath(file))),
                            db::nativePath(QDir(folder).filePath(file)));
}

QString stageName(RekeyPlan::Stage stage) {
    return stage == RekeyPlan::Stage::Committed ? kCommitted : kSwapping;
}

[[noreturn]] void damaged(const QString& journal, const QString& reason) {
    throw db::Error(
        db::errc::kDamagedFile,
        QStringLiteral("The journal of a store password change \"%1\" cannot be used: %2")
            .arg(db::nativePath(journal), reason),
        db::nativePath(journal));
}

// A journal may only name the toolset's stores, so that it can never move any other file.
QString storeFileNamed(const QJsonValue& value, const QString& journal) {
    // The whole name must match a known store, in any case, but the journal's own spelling is
    // returned: on a case-sensitive file system only that spelling finds the file.
    const QString file = value.toString();
    for (const QString& known : allStoreFiles())
        if (file.compare(known, Qt::CaseInsensitive) == 0) return file;
    damaged(journal, QStringLiteral("\"%1\" is not a store of the toolset").arg(file));
}

}  // namespace

RekeyPaths rekeyPaths(const QString& folder, const QString& file) {
    const QString target = QDir(folder).filePath(file);
    return {target, target + kStagedSuffix, target + kBackupSuffix};
}

QString rekeyJournalPath(const QString& folder) {
    return QDir(folder).filePath(kJournalName);
}

void writeRekeyJournal(const QString& folder, const RekeyPlan& plan) {
    const QJsonObject record{{kStageKey, stageName(plan.stage)},
                             {kStoresKey, QJsonArray::fromStringList(plan.files)}};
    const QByteArray bytes = QJsonDocument(record).toJson();
    // The scratch folder is fresh, which meets writeNewOwnerOnly's demand that the file not exist
    // yet, and the bytes are synced before the rename gives them the journal's name.
    replaceOwnerOnly(rekeyJournalPath(folder),
                     [&](const QString& scratch) { writeNewOwnerOnly(scratch, bytes); });
}

std::optional<RekeyPlan> readRekeyJournal(const QString& folder) {
    const QString journal = rekeyJournalPath(folder);
    QFile file(journal);
    // Only a missing journal means that no change is in progress. One that exists but cannot be
    // used throws, so that it is not mistaken for none.
    if (!file.exists()) return std::nullopt;
    if (!file.open(QIODevice::ReadOnly)) damaged(journal, file.errorString());
    QJsonParseError error{};
    // Valid JSON that is not an object yields an empty record here and is refused below for its
    // missing stage.
    const QJsonObject record = QJsonDocument::fromJson(file.readAll(), &error).object();
    if (error.error != QJsonParseError::NoError) damaged(journal, error.errorString());
    const QString stage = record.value(kStageKey).toString();
    if (stage != kSwapping && stage != kCommitted)
        damaged(journal, QStringLiteral("it records no known stage"));
    RekeyPlan plan;
    plan.stage = stage == kCommitted ? RekeyPlan::Stage::Committed : RekeyPlan::Stage::Swapping;
    for (const QJsonValue& value : record.value(kStoresKey).toArray())
        plan.files << storeFileNamed(value, journal);
    if (plan.files.isEmpty()) damaged(journal, QStringLiteral("it names no store"));
    return plan;
}

std::unique_ptr<FileLock> lockRekey(const QString& folder, QString& holder, int waitMs) {
    return FileLock::take(StoreFolderLock::lockFilePath(folder), FileLock::Mode::Exclusive, waitMs, holder);
}

bool hasInterruptedWrites(const QString& folder) {
    return !scratchLeftovers(rekeyJournalPath(folder)).isEmpty() ||
           !scratchLeftovers(settings::settingsFilePath(folder)).isEmpty();
}

// A write still running has a folder of the same pattern as one cut short, so without the lock
// this could remove a folder in use.
void removeInterruptedWrites(const QString& folder) {
    removeScratchLeftovers(rekeyJournalPath(folder));
    removeScratchLeftovers(settings::settingsFilePath(folder));
}

void swapIn(const RekeyPaths& paths) {
    // Starting with target and staged, the old file moves to backup, then staged to target. Cut
    // short between the two, backup exists and target does not, so only the second move runs; with
    // both done, neither does. The order keeps the old file from being overwritten. A backup must
    // stem from this same change, since its presence is taken as proof that the old file was set
    // aside.
    if (!present(paths.backup)) move(paths.target, paths.backup);
    if (!present(paths.target)) move(paths.staged, paths.target);
}

void completeRekey(const QString& folder, RekeyPlan plan) {
    // A committed plan must skip the swap: a store whose backup is already removed would look
    // untouched, and swapIn would set its new copy aside as the old one.
    if (plan.stage == RekeyPlan::Stage::Swapping) {
        requireEvery(folder, plan, hasNewCopy, QStringLiteral("new"));
        for (const QString& file : plan.files) swapIn(rekeyPaths(folder, file));
        // Every store is in place by now. The stage has to reach the disk before the first backup
        // is removed, because target alone otherwise reads as the old copy.
        plan.stage = RekeyPlan::Stage::Committed;
        writeRekeyJournal(folder, plan);  // from here on a store without its old copy is a new one
    }
    for (const QString& file : plan.files) {
        const RekeyPaths paths = rekeyPaths(folder, file);
        remove(paths.backup);
        removeStaged(paths);
    }
    // Removed last: after a stop in the loop above, the committed journal leads back to the same
    // removals.
    remove(rekeyJournalPath(folder));
}

// Meant for a plan still in the swapping stage. After the commit, a target without a backup is the
// new copy, yet hasOldCopy would accept it as the old one.
void undoRekey(const QString& folder, const RekeyPlan& plan) {
    requireEvery(folder, plan, hasOldCopy, QStringLiteral("old"));
    for (const QString& file : plan.files) {
        const RekeyPaths paths = rekeyPaths(folder, file);
        // The rename replaces a new copy already at target. Without a backup the target is still
        // the old file, or was put back by an earlier run, and stays.
        if (present(paths.backup)) move(paths.backup, paths.target);
        removeStaged(paths);
    }
    remove(rekeyJournalPath(folder));
}

// Reports what is on disk, not what the journal says: a store "a.db" stopped between the two moves
// of swapIn shows its backup and staged names but not "a.db" itself.
QString rekeyFileState(const QString& folder, const RekeyPlan& plan) {
    QStringList lines;
    for (const QString& file : plan.files) {
        const RekeyPaths paths = rekeyPaths(folder, file);
        QStringList held;
        for (const QString& path : {paths.target, paths.backup, paths.staged})
            if (present(path)) held << QFileInfo(path).fileName();
        lines << QStringLiteral("  %1: %2")
                     .arg(file, held.isEmpty() ? QStringLiteral("no file")
                                               : held.join(QStringLiteral(", ")));
    }
    return lines.join(u'\n');
}

}  // namespace qz7::store
