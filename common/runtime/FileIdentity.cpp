/*
 * Tells where a write to a path lands and whether two paths reach one file. sameFile asks the file
 * system first through identityOf, and compares the results of writtenPath only when neither path
 * can be examined.
 */
#include "FileIdentity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <optional>

namespace qz7::runtime {

namespace {

constexpr int kMaxLinks = 40;  // the kernel's own limit on links in one path

struct Identity {
    dev_t device;
    ino_t inode;
};

std::optional<Identity> identityOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return Identity{st.st_dev, st.st_ino};
}

}  // namespace

QString writtenPath(const QString& path) {
    QFileInfo info(path);
    // Going link by link keeps the target's name even when nothing exists there; a loop of links
    // ends after kMaxLinks steps.
    for (int depth = 0; depth < kMaxLinks && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? info.absolutePath() : folder) + u'/' + info.fileName();
}

bool sameFile(const QString& first, const QString& second) {
    const auto a = identityOf(first);
    const auto b = identityOf(second);
    if (a && b) return a->device == b->device && a->inode == b->inode;
    // When only one path can be examined, they count as different files.
    return !a && !b && writtenPath(first) == writtenPath(second);
}

void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;  // the rename itself succeeded; only its durability is less certain
    ::fsync(fd);
    ::close(fd);
}

}  // namespace qz7::runtime
