/*
 * Turns a folder, or a connection text that names a store in it, into a file lock on that folder's
 * stores. Access::Write asks for a shared lock and Access::Replace for an exclusive one. The
 * constructor either ends with lock_ set or throws, so an existing object has its lock.
 */
#include "StoreFolderLock.h"

#include <QDir>
#include <QFileInfo>

#include "StoreFiles.h"
#include "db/Error.h"
#include "db/NativePath.h"
#include "db/Open.h"

namespace qz7::store {

namespace {

const QString kLockName = QStringLiteral("qz7stores.lock");

bool isStoreFileName(const QString& fileName) {
    for (const QString& store : allStoreFiles())
        if (fileName.compare(store, Qt::CaseInsensitive) == 0) return true;
    return false;
}

}  // namespace

QString StoreFolderLock::lockFilePath(const QString& folder) {
    return QDir(folder).filePath(kLockName);
}

StoreFolderLock::StoreFolderLock(const QString& folder, Access access, int waitMs) {
    QString holder;
    lock_ = FileLock::take(lockFilePath(folder),
                           access == Access::Replace ? FileLock::Mode::Exclusive : FileLock::Mode::Shared, waitMs,
                           holder);
    if (lock_) return;
    const QString what = access == Access::Replace
                             ? QStringLiteral("The stores in \"%1\" are in use by %2; their password cannot be "
                                              "changed until it has finished.")
                             : QStringLiteral("The stores in \"%1\" are held by %2 (a change of the store "
                                              "password); try again when it has finished.");
    // Both values go into one arg call: a folder name that itself contains "%2" is then not filled
    // in with the holder.
    throw db::Error(db::errc::kLockedByAnother, what.arg(db::nativePath(folder), holder), db::nativePath(folder));
}

std::unique_ptr<StoreFolderLock> StoreFolderLock::forStoreOf(const QString& connectionText, int waitMs) {
    const QString file = db::sourceFile(connectionText);
    // Only the file name is compared, so a store name in any folder leads to that folder's lock.
    // Null means that no lock applies; a lock that cannot be had throws instead.
    if (file.isEmpty() || !isStoreFileName(QFileInfo(file).fileName())) return nullptr;
    return std::make_unique<StoreFolderLock>(QFileInfo(file).absolutePath(), Access::Write, waitMs);
}

}  // namespace qz7::store
