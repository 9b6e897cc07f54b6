/*
 * Holds a folder for one publish by taking two locks in order, the folder's store lock for writing
 * and then the catalogue store's lock file, and keeps both until the object is destroyed.
 */
#include "PublishLock.h"

#include "db/Error.h"
#include "db/NativePath.h"
#include "store/StoreFiles.h"

namespace qz7::publisher {

namespace {

// Long enough for a run that is committing to finish, short enough to answer at once.
constexpr int kWaitMs = 1000;

db::Error lockFailure(const QString& storeFolder, const QString& holder) {
    const QString store = store::storePath(storeFolder, store::kCatalogueStore);
    return db::Error(db::errc::kLockedByAnother,
                     QStringLiteral("Another publish is using the catalogue store \"%1\": %2; "
                                    "try again when it has finished.")
                         .arg(db::nativePath(store), holder),
                     db::nativePath(store));
}

}  // namespace

QString PublishLock::lockFilePath(const QString& storeFolder) {
    return store::storePath(storeFolder, store::kCatalogueStore) + QStringLiteral(".lock");
}

PublishLock::PublishLock(const QString& storeFolder)
    : folder_(storeFolder, store::StoreFolderLock::Access::Write) {
    QString holder;
    // Passes a wait of 1000 ms; a null result means the lock was not obtained, and holder then
    // goes into the message.
    lock_ = store::FileLock::take(lockFilePath(storeFolder), store::FileLock::Mode::Exclusive, kWaitMs, holder);
    // folder_ is already constructed here, so this throw destroys it although ~PublishLock does
    // not run.
    if (!lock_) throw lockFailure(storeFolder, holder);
}

// Members go in reverse order, so lock_ is destroyed before folder_.
PublishLock::~PublishLock() = default;

}  // namespace qz7::publisher
