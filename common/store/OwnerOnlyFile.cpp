/*
 * Writes files that only their owner may read, either as new files or as replacements of existing
 * ones. A replacement is filled by the caller inside a private folder beside the target, has its
 * permissions set and read back, and is then renamed over the target. Failed steps of a write
 * leave through fail() as db::Error. A process killed midway leaves its private folder behind, so
 * the lookup of leftovers builds its wildcard from the same name pattern that made the folder.
 */
#include "OwnerOnlyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "db/Error.h"
#include "db/NativePath.h"

namespace qz7::store {

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                             QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                             QFileDevice::WriteOther | QFileDevice::ExeOther;

[[noreturn]] void fail(const QString& what, const QString& path, const QString& reason) {
    throw db::Error(db::errc::kAccessError,
                    QStringLiteral("%1 \"%2\": %3").arg(what, db::nativePath(path), reason),
                    db::nativePath(path));
}

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Closes the descriptor on every path out of writeNewOwnerOnly.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// write() may take fewer bytes than asked: of 10 bytes with 4 taken, the next round sends the
// remaining 6 from offset 4. The descriptor stays with the caller.
void writeAll(int fd, const QByteArray& bytes, const QString& path) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        // A signal that arrives before any byte is taken moves nothing, so the same range is sent
        // again.
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) fail(QStringLiteral("Cannot write"), path, systemReason(errno));
        data += written;
        left -= written;
    }
}

// The private folder of a replacement: ".NAME-" and six random characters beside the target.
QString scratchPattern(const QFileInfo& target) {
    return QStringLiteral(".") + target.fileName() + QStringLiteral("-XXXXXX");
}

}  // namespace

QStringList scratchLeftovers(const QString& target) {
    const QFileInfo info(target);
    const QDir folder = info.absoluteDir();
    const QString wildcard = QString(scratchPattern(info)).replace(u'X', u'?');
    QStringList paths;
    // The names start with a dot, so without QDir::Hidden the listing would pass over them.
    for (const QString& name : folder.entryList({wildcard}, QDir::Dirs | QDir::Hidden))
        paths << folder.filePath(name);
    return paths;
}

void removeScratchLeftovers(const QString& target) {
    for (const QString& path : scratchLeftovers(target)) QDir(path).removeRecursively();
}

void writeNewOwnerOnly(const QString& path, const QByteArray& bytes) {
    const QByteArray name = QFile::encodeName(path);
    // O_EXCL turns a file or link already at path into an error instead of writing into it.
    Descriptor file{::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                           S_IRUSR | S_IWUSR)};
    if (file.fd < 0) fail(QStringLiteral("Cannot create"), path, systemReason(errno));
    // The mode of open() passes through the umask, which could only take bits away; set it exactly.
    if (::fchmod(file.fd, S_IRUSR | S_IWUSR) != 0)
        fail(QStringLiteral("Cannot make readable by its owner only"), path, systemReason(errno));
    writeAll(file.fd, bytes, path);
    // Synced before returning, so that a caller that renames the file afterwards does not publish
    // a name whose bytes are still only in memory.
    if (::fsync(file.fd) != 0) fail(QStringLiteral("Cannot write"), path, systemReason(errno));
}

void replaceOwnerOnly(const QString& target, const std::function<void(const QString&)>& write) {
    // A symbolic link keeps pointing where its owner put it: the file it names is replaced.
    const QFileInfo named(target);
    // A link that leads nowhere has an empty canonical path; the link's own path is used then, and
    // the rename replaces the link itself.
    const QFileInfo info(named.isSymLink() && !named.canonicalFilePath().isEmpty()
                             ? named.canonicalFilePath()
                             : named.absoluteFilePath());
    // QTemporaryDir creates its folder with owner-only access; nothing in it is reachable by
    // others.
    QTemporaryDir scratchFolder(info.absoluteDir().filePath(scratchPattern(info)));
    if (!scratchFolder.isValid())
        fail(QStringLiteral("Cannot write beside"), target, scratchFolder.errorString());
    // A file system may not honour the mode asked for, so it is read back before write puts any
    // content there.
    if (QFile::permissions(scratchFolder.path()) & kOthers)
        fail(QStringLiteral("Cannot make a private folder beside"), target,
             QStringLiteral("other users could enter it"));
    // Being in a folder beside the target keeps both names on one file system, which rename()
    // needs.
    const QString scratch = scratchFolder.filePath(info.fileName());
    write(scratch);
    // The callback may have created the file with wider permissions; the folder shields it until
    // they are narrowed here, before the rename takes it out.
    if (!QFile::setPermissions(scratch, kOwnerOnly))
        fail(QStringLiteral("Cannot make readable by its owner only"), target, systemReason(errno));
    if (QFile::permissions(scratch) & kOthers)
        fail(QStringLiteral("Cannot make readable by its owner only"), target,
             QStringLiteral("other users keep access"));
    if (std::rename(QFile::encodeName(scratch).constData(),
                    QFile::encodeName(info.absoluteFilePath()).constData()) != 0)
        fail(QStringLiteral("Cannot replace"), target, systemReason(errno));
}

}  // namespace qz7::store
