#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace qz7::publisher {

// Only one publish at a time fills the catalogue store of a folder. A second one would wait on
// the store's own lock and fail after seconds with a bare "database is locked"; this lock says
// at once who holds the store. It is a file beside the store (QZ7DataTool.mdb.lock) naming the
// holder's process; the lock of a process that is gone (killed, crashed) is taken over.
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
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace qz7::publisher
