#include "StoreAdmin.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "RekeyJournal.h"
#include "SampleData.h"
#include "StoreConnection.h"
#include "StoreFolderLock.h"
#include "StoreFiles.h"
#include "StorePassword.h"
#include "StorePasswordValues.h"
#include "StoreSchema.h"
#include "db/NativePath.h"
#include "db/Open.h"
#include "db/sqlcipher/SqlCipherConnection.h"
#include "settings/Qz7Settings.h"

namespace qz7::store {

namespace {

QString systemErrorText() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

db::Error fileError(const QString& what, const QString& path) {
    return db::Error(
        db::errc::kAccessError,
        QStringLiteral("%1 \"%2\": %3").arg(what, db::nativePath(path), systemErrorText()),
        db::storeErrorSource(path));
}

// rename(2): atomic, and it replaces a file already at `to` (a stale backup).
bool renameReplacing(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Removes a file left by an earlier run that stopped half way; a folder in its place is an error.
void removeLeftover(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) return;
    if (info.isDir() || !QFile::remove(path))
        throw fileError(QStringLiteral("Cannot remove the leftover file"), path);
}

void removeQuietly(const QString& path) {
    if (QFileInfo(path).isFile()) QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

// A store built under its staged name that takes its final name at the end.
struct Swap {
    QString target;
    QString staged;
    bool moved = false;
};

void undoSwaps(std::vector<Swap>& swaps) {
    for (auto it = swaps.rbegin(); it != swaps.rend(); ++it)
        if (it->moved && renameReplacing(it->target, it->staged)) it->moved = false;
}

// Moves every staged file onto its target. When one move fails, the moves made so far are undone
// and the reason is returned; an empty text means every file is in place.
QString applySwaps(std::vector<Swap>& swaps) {
    for (Swap& swap : swaps) {
        if (QFileInfo::exists(swap.target)) {
            undoSwaps(swaps);
            return QStringLiteral("The file \"%1\" appeared while the stores were being made.")
                .arg(db::nativePath(swap.target));
        }
        if (!renameReplacing(swap.staged, swap.target)) {
            const QString reason =
                fileError(QStringLiteral("Cannot move the new store onto"), swap.target).text();
            undoSwaps(swaps);
            return reason;
        }
        swap.moved = true;
    }
    return {};
}

void removeStaged(const std::vector<Swap>& swaps) {
    for (const Swap& swap : swaps) removeQuietly(swap.staged);
}

QString errorText(const std::exception& error) {
    if (const auto* dbError = dynamic_cast<const db::Error*>(&error)) return dbError->text();
    return QString::fromUtf8(error.what());
}

StoreReport reportFor(const QString& folder, const QString& file) {
    StoreReport report;
    report.file = file;
    report.path = storePath(folder, file);
    report.status = QFileInfo::exists(report.path) ? StoreStatus::Ok : StoreStatus::Missing;
    return report;
}

std::vector<StoreReport> surveyFolder(const QString& folder) {
    std::vector<StoreReport> reports;
    for (const QString& file : allStoreFiles()) reports.push_back(reportFor(folder, file));
    return reports;
}

QStringList filesWithStatus(const std::vector<StoreReport>& reports, StoreStatus status) {
    QStringList files;
    for (const StoreReport& report : reports)
        if (report.status == status) files << report.file;
    return files;
}

int countObjects(db::Connection& store, const QString& type) {
    return store
        .scalar(
            QStringLiteral(
                "SELECT count(*) FROM sqlite_master WHERE type = ? AND substr(name, 1, 7) <> ?"),
            {type, QStringLiteral("sqlite_")})
        .toInt();
}

// ---- init ----

void buildStore(const QString& path, const StoreRole& role, const QString& password, bool sample,
                const QDateTime& now) {
    removeLeftover(path);
    db::SqlCipherConnection store(path, password, db::SqlCipherConnection::Mode::CreateNew);
    db::Transaction transaction(store);
    for (const QString& sql : schemaStatements(role.kind)) store.execute(sql);
    if (sample) addSampleData(store, role, password, now);
    transaction.commit();
}

}  // namespace

StoreAdminResult initStores(const QString& folder, const QString& password, bool sample,
                            bool keepExisting) {
    StoreAdminResult result;
    if (password.isEmpty()) {
        result.error = QStringLiteral(
            "The store password is empty; a store without a password is not encrypted.");
        return result;
    }
    if (!QDir().mkpath(folder)) {
        result.error =
            QStringLiteral("The folder \"%1\" cannot be created.").arg(db::nativePath(folder));
        return result;
    }
    std::unique_ptr<StoreFolderLock> lock;
    try {
        lock = std::make_unique<StoreFolderLock>(folder, StoreFolderLock::Access::Write);
    } catch (const db::Error& error) {
        result.error = error.text() + QStringLiteral(" Nothing was created.");
        return result;
    }
    result.stores = surveyFolder(folder);
    result.existing = filesWithStatus(result.stores, StoreStatus::Ok);
    if (!keepExisting && !result.existing.isEmpty()) {
        result.error = QStringLiteral("Stores exist already in \"%1\"; nothing was created.")
                           .arg(db::nativePath(folder));
        return result;
    }

    const QDateTime now = QDateTime::currentDateTime();
    std::vector<Swap> swaps;
    try {
        for (StoreReport& report : result.stores) {
            if (report.status != StoreStatus::Missing) continue;
            swaps.push_back({report.path, report.path + kStagedSuffix});
            buildStore(swaps.back().staged, *storeRoleOf(report.file), password, sample, now);
        }
    } catch (const std::exception& error) {
        removeStaged(swaps);
        result.error = errorText(error);
        return result;
    }
    result.error = applySwaps(swaps);
    if (!result.error.isEmpty()) {
        removeStaged(swaps);
        return result;
    }
    for (StoreReport& report : result.stores)
        report.status =
            report.status == StoreStatus::Missing ? StoreStatus::Created : StoreStatus::Kept;
    result.ok = true;
    return result;
}

// ---- check ----

namespace {

void inspectStore(StoreReport& report, const QString& password) {
    if (report.status == StoreStatus::Missing) return;
    try {
        const db::ConnectionPtr store = db::open(StoreConnectionString(report.path, password));
        if (store->backend() != db::Backend::Store) {
            report.status = StoreStatus::Unreadable;
            report.detail = QStringLiteral("\"%1\" is not encrypted; it is not a QZ7 store.")
                                .arg(db::nativePath(report.path));
            return;
        }
        report.tables = countObjects(*store, QStringLiteral("table"));
        report.views = countObjects(*store, QStringLiteral("view"));
        report.status = StoreStatus::Ok;
    } catch (const db::Error& error) {
        report.status = StoreStatus::Unreadable;
        report.detail = error.text();
    }
}

}  // namespace

StoreAdminResult checkStores(const QString& folder, const QString& password) {
    StoreAdminResult result;
    result.stores = surveyFolder(folder);
    result.ok = true;
    for (StoreReport& report : result.stores) {
        inspectStore(report, password);
        result.ok = result.ok && report.status == StoreStatus::Ok;
    }
    return result;
}

// ---- rekey ----

namespace {

// What a store holds, to prove that a copy is complete: every object, and the rows of every table.
QStringList contentFingerprint(db::Connection& store) {
    QStringList fingerprint;
    const auto objects = store.rows(QStringLiteral("SELECT type, name FROM sqlite_master WHERE "
                                                   "substr(name, 1, 7) <> ? ORDER BY type, name"),
                                    {QStringLiteral("sqlite_")});
    for (const db::Row& object : objects) {
        QString entry = object.at(0).toString() + u' ' + object.at(1).toString();
        if (object.at(0).toString() == QLatin1String("table"))
            entry += u' ' + store
                                .scalar(QStringLiteral("SELECT count(*) FROM ") +
                                        store.quoteIdentifier(object.at(1).toString()))
                                .toString();
        fingerprint << entry;
    }
    return fingerprint;
}

// The copy gets the access bits of the store it replaces (an owner-only store stays owner-only).
void keepFileMode(const QString& from, const QString& to) {
    struct stat status {};
    const int copy = ::open(QFile::encodeName(to).constData(), O_RDONLY | O_CLOEXEC);
    const bool kept = copy >= 0 && ::stat(QFile::encodeName(from).constData(), &status) == 0 &&
                      ::fchmod(copy, status.st_mode & 07777) == 0;
    if (copy >= 0) ::close(copy);
    if (!kept) throw fileError(QStringLiteral("Cannot give the new copy the access rights of"), from);
}

// Writes a copy of the store under the new password, with the values enciphered by the store
// password enciphered anew, and proves that it opens and is complete. Gives the values that could
// not be carried over.
QStringList exportStore(const QString& path, const QString& staged, const QString& oldPassword,
                        const QString& newPassword) {
    removeLeftover(staged);
    db::SqlCipherConnection source(path, oldPassword);
    source.exportTo(staged, newPassword);
    keepFileMode(path, staged);
    const QStringList expected = contentFingerprint(source);
    db::SqlCipherConnection copy(staged, newPassword);
    db::Transaction transaction(copy);
    const QStringList unreadable =
        reencipherStorePasswordValues(copy, QFileInfo(path).fileName(), oldPassword, newPassword);
    transaction.commit();
    if (contentFingerprint(copy) != expected)
        throw db::Error(
            db::errc::kAccessError,
            QStringLiteral("The re-encrypted copy of \"%1\" does not hold the same content.")
                .arg(db::nativePath(path)),
            db::storeErrorSource(path));
    return unreadable;
}

// Records the new password where the programs read it, and proves it was written. Replacing
// qz7.ini is the moment the change takes effect: until then an interrupted change is undone.
void savePasswordSetting(const QString& folder, const QString& newPassword, RekeyResult& result) {
    if (settings::readSettings(folder).storePasswordFromEnvironment) {
        result.environmentOverrides = true;
        return;
    }
    writeStorePasswordSetting(folder, newPassword);
    if (settings::readSettings(folder).storePassword != newPassword)
        throw db::Error(db::errc::kAccessError,
                        QStringLiteral("The new password cannot be read back from \"%1\".")
                            .arg(db::nativePath(settings::settingsFilePath(folder))),
                        db::nativePath(settings::settingsFilePath(folder)));
    result.passwordSaved = true;
}

// Old copies that an earlier run (of a version without the journal) left aside: they may be the
// only copy of a store, so nothing may replace them.
QStringList parkedCopies(const QString& folder, const std::vector<StoreReport>& reports) {
    QStringList parked;
    for (const StoreReport& report : reports) {
        const QString backup = storePath(folder, report.file + kBackupSuffix);
        if (QFileInfo(backup).isFile()) parked << db::nativePath(backup);
    }
    return parked;
}

// Checks that nothing stands in the way of a change; the reason when something does.
QString rekeyObstacle(const QString& folder, RekeyResult& result) {
    result.stores = surveyFolder(folder);
    const QStringList parked = parkedCopies(folder, result.stores);
    if (!parked.isEmpty())
        return QStringLiteral(
                   "%1 may hold the only copy of a store, left by an earlier change of the "
                   "password; move it back to the store's name or away first. No store was "
                   "changed.")
            .arg(parked.join(QStringLiteral(", ")));
    result.unfinished = QFileInfo::exists(rekeyJournalPath(folder));
    if (result.unfinished)
        return QStringLiteral(
                   "An earlier change of the password in \"%1\" is not finished; no store was "
                   "changed.")
            .arg(db::nativePath(folder));
    result.missing = filesWithStatus(result.stores, StoreStatus::Missing);
    if (!result.missing.isEmpty())
        return QStringLiteral("Stores are missing from \"%1\"; no store was changed.")
            .arg(db::nativePath(folder));
    return {};
}

// Takes the change back after a failure; says so in the result, or why it could not.
void undoAfterFailure(const QString& folder, const RekeyPlan& plan, RekeyResult& result) {
    try {
        undoRekey(folder, plan);
        result.error += QStringLiteral(" Every store keeps its old password.");
    } catch (const db::Error& error) {
        result.unfinished = true;
        result.error += QStringLiteral(" The change could not be undone: %1").arg(error.text());
    }
}

}  // namespace

RekeyResult rekeyStores(const QString& folder, const QString& oldPassword,
                        const QString& newPassword) {
    RekeyResult result;
    if (newPassword.isEmpty()) {
        result.error = QStringLiteral(
            "The new password is empty; a store without a password is not encrypted.");
        return result;
    }
    QString holder;
    std::unique_ptr<FileLock> lock;
    try {
        lock = lockRekey(folder, holder, StoreFolderLock::kWaitMs);
    } catch (const db::Error& error) {
        result.error = error.text() + QStringLiteral(" No store was changed.");
        return result;
    }
    if (!lock) {
        result.error = QStringLiteral("The stores in \"%1\" are in use by %2; no store was changed.")
                           .arg(db::nativePath(folder), holder);
        return result;
    }
    result.error = rekeyObstacle(folder, result);
    if (!result.error.isEmpty()) return result;
    removeInterruptedWrites(folder);

    db::closeIdleConnections();  // no pooled connection may keep a file open that is about to be
                                 // replaced
    RekeyPlan plan;
    for (const StoreReport& report : result.stores) plan.files << QFileInfo(report.path).fileName();
    try {
        writeRekeyJournal(folder, plan);  // before any file is written, so that all can be undone
    } catch (const db::Error& error) {
        result.error = error.text() + QStringLiteral(" No store was changed.");
        return result;
    }
    try {
        for (const QString& file : plan.files) {
            const RekeyPaths paths = rekeyPaths(folder, file);
            result.unreadableValues << exportStore(paths.target, paths.staged, oldPassword, newPassword);
        }
        for (const QString& file : plan.files) swapIn(rekeyPaths(folder, file));
        savePasswordSetting(folder, newPassword, result);
    } catch (const std::exception& error) {
        result.error = errorText(error);
        undoAfterFailure(folder, plan, result);
        return result;
    }
    try {
        completeRekey(folder, plan);
    } catch (const db::Error& error) {
        // The stores and the settings agree already; only old copies are left to remove.
        result.unfinished = true;
        result.error = error.text();
        return result;
    }
    for (StoreReport& report : result.stores) report.status = StoreStatus::Rekeyed;
    result.ok = true;
    return result;
}

}  // namespace qz7::store
