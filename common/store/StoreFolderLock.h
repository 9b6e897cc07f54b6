#pragma once

#include <QString>
#include <memory>

#include "FileLock.h"

namespace qz7::store {

// The lock of the stores of one folder (qz7stores.lock beside them). Every program and command
// that writes to a folder's stores holds it shared while it does, so that they can run side by
// side; a change of the store password (and the finishing of one cut short) holds it alone, so
// that no write goes to a store file that is being replaced, and is lost with it.
class StoreFolderLock {
public:
    enum class Access { Write, Replace };

    // How long a newcomer waits for the holders to let go before it gives up.
    static constexpr int kWaitMs = 5000;

    // Takes the lock, waiting up to waitMs. Throws db::Error (kLockedByAnother) naming the folder
    // and the holding processes when they keep it beyond that, or naming the lock file when it
    // cannot be made; nothing is changed then.
    StoreFolderLock(const QString& folder, Access access, int waitMs = kWaitMs);

    // The lock of the folder of the store that connectionText opens, for writing; nothing when
    // the text opens no store file of the toolset (a server, another file).
    static std::unique_ptr<StoreFolderLock> forStoreOf(const QString& connectionText, int waitMs = kWaitMs);

    static QString lockFilePath(const QString& folder);

private:
    std::unique_ptr<FileLock> lock_;
};

}  // namespace qz7::store
