#pragma once

#include <QString>
#include <memory>

#include "store/FileLock.h"

namespace qz7::alerter {

// One running copy of the program per user session. The first copy takes a lock file and keeps
// it while it runs; a later copy finds it taken. The lock is the system's (see FileLock.h): a copy
// that died without cleaning up (killed, crashed, or from before a reboot) holds nothing, and a
// file it left, whatever it holds, never keeps the next start from running.
class InstanceLock {
public:
    explicit InstanceLock(QString lockFilePath);

    // The lock of a program in the user's runtime folder (XDG_RUNTIME_DIR, which lives as long
    // as the user's session).
    static QString defaultPath(const QString& executableName);

    // Whether another copy holds the lock. When nobody does, this copy takes it and holds it
    // until it is destroyed; asking again once it holds the lock gives false.
    bool anotherInstanceRunning();

    bool holdsLock() const { return lock_ != nullptr; }
    const QString& path() const { return path_; }

private:
    QString path_;
    std::unique_ptr<store::FileLock> lock_;
};

}  // namespace qz7::alerter
