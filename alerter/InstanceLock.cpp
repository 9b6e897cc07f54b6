#include "InstanceLock.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace qz7::alerter {

InstanceLock::InstanceLock(QString lockFilePath) : path_(std::move(lockFilePath)), lock_(path_) {
    // The lock is held for days: never judge it stale by its age, only by its owner being gone.
    lock_.setStaleLockTime(0);
}

QString InstanceLock::defaultPath(const QString& executableName) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    return QDir(folder).filePath(executableName + QStringLiteral(".lock"));
}

bool InstanceLock::anotherInstanceRunning() {
    if (lock_.isLocked()) return false;
    QDir().mkpath(QFileInfo(path_).absolutePath());
    if (lock_.tryLock(0)) return false;
    // Only a lock held by a live process means another copy; a lock file that cannot be made
    // at all (no such folder, no rights) must not keep the program from starting.
    return lock_.error() == QLockFile::LockFailedError;
}

}  // namespace qz7::alerter
