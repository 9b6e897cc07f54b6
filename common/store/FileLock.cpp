#include "FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QStringList>
#include <QThread>
#include <cerrno>
#include <cstring>

#include "db/Error.h"
#include "db/NativePath.h"

namespace qz7::store {

namespace {

constexpr int kPollMs = 50;

QString reasonText(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
        case EROFS:
            return QStringLiteral("the folder is not writable");
        case ENOENT:
        case ENOTDIR:
            return QStringLiteral("the folder is missing");
        case EISDIR:
            return QStringLiteral("a folder stands in its place");
        default:
            return QString::fromLocal8Bit(std::strerror(error));
    }
}

[[noreturn]] void cannotMake(const QString& path, int error) {
    throw db::Error(db::errc::kReadOnlySource,
                    QStringLiteral("The lock file \"%1\" cannot be made: %2.").arg(db::nativePath(path), reasonText(error)),
                    db::nativePath(path));
}

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The descriptor of the lock file, made when missing. A file that cannot be opened (no rights, a
// link in its place) and that no live process holds is a leftover: it is replaced.
int openLockFile(const QString& path) {
    const QByteArray name = encoded(path);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int descriptor = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (descriptor >= 0) return descriptor;
        const int error = errno;
        struct stat status {};
        const bool leftover = (error == EACCES || error == ELOOP || error == EPERM) &&
                              ::lstat(name.constData(), &status) == 0 && !S_ISDIR(status.st_mode) &&
                              FileLock::holders(path).isEmpty();
        if (!leftover || ::unlink(name.constData()) != 0) cannotMake(path, error);
    }
    cannotMake(path, EACCES);
}

// The sole holder writes its process id and program name into the file, for people who look;
// the lock itself never depends on what the file holds.
void describeHolder(int descriptor) {
    const QByteArray text = QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                            QCoreApplication::applicationName().toUtf8() + '\n';
    if (::ftruncate(descriptor, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(descriptor, text.constData(), size_t(text.size()), 0);
    }
}

// The name of a process as the system keeps it (never its command line, which may hold secrets).
QString processName(const QString& pid) {
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly)) return {};
    return QString::fromLocal8Bit(comm.readAll()).trimmed();
}

}  // namespace

FileLock::FileLock(QString path, Mode mode, int descriptor)
    : path_(std::move(path)), mode_(mode), descriptor_(descriptor) {}

FileLock::~FileLock() {
    // The last holder removes the file, so that no lock file stays behind. Only a holder that has
    // the lock alone knows it is the last; it removes the file before letting go, so a newcomer
    // that opened it meanwhile finds it gone once it gets the lock, and tries again.
    const bool alone = mode_ == Mode::Exclusive || ::flock(descriptor_, LOCK_EX | LOCK_NB) == 0;
    struct stat held {}, named {};
    if (alone && ::fstat(descriptor_, &held) == 0 && ::stat(encoded(path_).constData(), &named) == 0 &&
        sameFile(held, named))
        ::unlink(encoded(path_).constData());
    ::close(descriptor_);
}

std::unique_ptr<FileLock> FileLock::take(const QString& path, Mode mode, int waitMs, QString& holder) {
    const int operation = (mode == Mode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        const int descriptor = openLockFile(path);
        if (::flock(descriptor, operation) == 0) {
            // The lock holds only if the file is still the one at path: a holder may have removed
            // it between the open and the lock.
            struct stat opened {}, named {};
            if (::fstat(descriptor, &opened) == 0 && ::stat(encoded(path).constData(), &named) == 0 &&
                sameFile(opened, named)) {
                if (mode == Mode::Exclusive) describeHolder(descriptor);
                return std::unique_ptr<FileLock>(new FileLock(path, mode, descriptor));
            }
            ::close(descriptor);
            continue;
        }
        const int error = errno;
        ::close(descriptor);
        if (error != EWOULDBLOCK && error != EINTR) cannotMake(path, error);
        if (deadline.hasExpired()) {
            holder = holders(path);
            if (holder.isEmpty()) holder = QStringLiteral("another process");
            return nullptr;
        }
        QThread::msleep(kPollMs);
    }
}

QString FileLock::holders(const QString& path) {
    struct stat status {};
    if (::stat(encoded(path).constData(), &status) != 0) return {};
    const QString device = QStringLiteral("%1:%2:%3")
                               .arg(major(status.st_dev), 2, 16, QLatin1Char('0'))
                               .arg(minor(status.st_dev), 2, 16, QLatin1Char('0'))
                               .arg(status.st_ino);
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly)) return {};
    QStringList named;
    // "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF"; waiters are marked "->" and hold nothing.
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QStringList fields = QString::fromLatin1(line).split(u' ', Qt::SkipEmptyParts);
        if (fields.size() < 6 || fields.at(1) == QLatin1String("->") || fields.at(5) != device) continue;
        const QString pid = fields.at(4);
        const QString name = processName(pid);
        const QString text = name.isEmpty() ? QStringLiteral("process %1").arg(pid)
                                            : QStringLiteral("%1 (process %2)").arg(name, pid);
        if (!named.contains(text)) named << text;
    }
    return named.join(QStringLiteral(", "));
}

}  // namespace qz7::store
