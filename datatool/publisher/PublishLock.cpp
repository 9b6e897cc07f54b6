#include "PublishLock.h"

#include <QLockFile>

#include "db/Error.h"
#include "db/NativePath.h"
#include "store/StoreFiles.h"

namespace qz7::publisher {

namespace {

// Long enough for a run that is committing to finish, short enough to answer at once.
constexpr int kWaitMs = 1000;

QString holderText(const QLockFile& lock) {
    qint64 pid = 0;
    QString host;
    QString program;
    if (!lock.getLockInfo(&pid, &host, &program)) return {};
    return QStringLiteral(" (%1, process %2 on %3)").arg(program).arg(pid).arg(host);
}

db::Error lockFailure(const QLockFile& lock, const QString& storeFolder) {
    const QString store = store::storePath(storeFolder, store::kCatalogueStore);
    if (lock.error() == QLockFile::LockFailedError)
        return db::Error(db::errc::kLockedByAnother,
                         QStringLiteral("Another publish is using the catalogue store \"%1\"%2; "
                                        "try again when it has finished.")
                             .arg(db::nativePath(store), holderText(lock)),
                         db::nativePath(store));
    const QString lockFile = db::nativePath(PublishLock::lockFilePath(storeFolder));
    const QString why = lock.error() == QLockFile::PermissionError
                            ? QStringLiteral("the folder is not writable")
                            : QStringLiteral("the folder is missing or cannot be written");
    return db::Error(db::errc::kReadOnlySource,
                     QStringLiteral("The lock file \"%1\" of the catalogue store cannot be made: %2.")
                         .arg(lockFile, why),
                     lockFile);
}

}  // namespace

QString PublishLock::lockFilePath(const QString& storeFolder) {
    return store::storePath(storeFolder, store::kCatalogueStore) + QStringLiteral(".lock");
}

PublishLock::PublishLock(const QString& storeFolder)
    : lock_(std::make_unique<QLockFile>(lockFilePath(storeFolder))) {
    // A publish may run for hours: only a holder that is gone makes a lock stale, never its age.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(kWaitMs)) throw lockFailure(*lock_, storeFolder);
}

PublishLock::~PublishLock() = default;  // QLockFile removes its file

}  // namespace qz7::publisher
