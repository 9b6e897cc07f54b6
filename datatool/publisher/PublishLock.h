#pragma once

#include <QString>
#include <memory>

#include "store/FileLock.h"
#include "store/StoreFolderLock.h"

namespace qz7::publisher {

// Only one publish at a time fills the catalogue store of a folder. A second one would wait on
// the store's own lock and fail after seconds with a bare "database is locked"; this lock says
// at once who holds the store. It is a file beside the store (QZ7DataTool.mdb.lock), locked while
// the publish runs; the process that holds it is asked of the system, and a lock is never left
// behind by a process that is gone. A publish also holds the folder's store lock for writing, so
// that no change of the store password replaces the store under it.
class PublishLock {
public:
    // Throws db::Error naming the catalogue store when another publish holds it, or naming the
    // lock file when it cannot be made.
    explicit PublishLock(const QString& storeFolder);
    ~PublishLock();

    PublishLock(const PublishLock&) = delete;
    PublishLock& operator=(const PublishLock&) = delete;

    // The lock file of the catalogue store in the folder.
    static QString lockFilePath(const QString& storeFolder);

private:
    store::StoreFolderLock folder_;
    std::unique_ptr<store::FileLock> lock_;
};

}  // namespace qz7::publisher
