#include "InstanceLock.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "db/Error.h"

namespace qz7::alerter {

InstanceLock::InstanceLock(QString lockFilePath) : path_(std::move(lockFilePath)) {}

QString InstanceLock::defaultPath(const QString& executableName) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    return QDir(folder).filePath(executableName + QStringLiteral(".lock"));
}

bool InstanceLock::anotherInstanceRunning() {
    if (lock_) return false;
    QDir().mkpath(QFileInfo(path_).absolutePath());
    QString holder;
    try {
        lock_ = store::FileLock::take(path_, store::FileLock::Mode::Exclusive, 0, holder);
    } catch (const db::Error&) {
        // A lock file that cannot be made at all (no such folder, no rights) must not keep the
        // program from starting.
        return false;
    }
    return !lock_;
}

}  // namespace qz7::alerter
