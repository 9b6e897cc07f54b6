/*
 * Maps paths in the readable folders to paths in a private temporary folder and back, and makes a
 * copy when the browser asks for it. serve() turns the requested copy path into its original,
 * which is opened once and then checked and read through that one descriptor. folders_ and
 * copyFolders_ run in parallel, so an index found in one picks the partner in the other. The mutex
 * keeps requests on different threads from writing copies or the table of sources at the same
 * time.
 */
#include "CheckedCopies.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSaveFile>

namespace qz7::dashboard {

namespace {

// Resolves "." and ".." in the text alone; links stay as named.
QString cleaned(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// "player", "Support"; a name already taken gets its place in the list.
QStringList copyFolderNames(const QStringList& folders) {
    QStringList names;
    for (const QString& folder : folders) {
        const QString name = QFileInfo(folder).fileName();
        // The suffix is the number of names so far: folders "a/docs" and "b/docs" give "docs" and
        // "docs-1".
        names << (names.contains(name) ? QStringLiteral("%1-%2").arg(name).arg(names.size())
                                       : name);
    }
    return names;
}

// Made at once, so their paths are final (the temporary folder's own path may hold links).
QStringList madeCopyFolders(const QTemporaryDir& root, const QStringList& folders) {
    if (!root.isValid()) return {};
    QStringList paths;
    const QString base = QFileInfo(root.path()).canonicalFilePath();
    for (const QString& name : copyFolderNames(folders)) {
        QDir().mkpath(base + u'/' + name);
        paths << base + u'/' + name;
    }
    return paths;
}

QStringList cleanedAll(const QStringList& paths) {
    QStringList all;
    for (const QString& path : paths) all << cleaned(path);
    return all;
}

// The path inside folder, or a null text when path is not folder or inside it.
QString relativeIn(const QString& folder, const QString& path) {
    // Empty but not null: the folder itself is a match, and callers tell it from "outside" by
    // isNull().
    if (path == folder) return QStringLiteral("");
    if (!path.startsWith(folder + u'/')) return {};
    // For folder "/a/docs" and path "/a/docs/x.swf" this gives "/x.swf"; the slash it keeps lets
    // callers append it straight to the partner folder.
    return path.mid(folder.size());
}

// Closes the descriptor it was given.
class OpenFile {
public:
    // The kind of file is known only after opening, so the open itself must be harmless:
    // O_NONBLOCK keeps it from waiting on a pipe without a writer, and O_NOCTTY keeps a terminal
    // from becoming the controlling one.
    explicit OpenFile(const QString& path)
        : fd_(::open(QFile::encodeName(path).constData(),
                     O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)) {}
    ~OpenFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return fd_; }

    // Where the opened file lies now, every link resolved: the kernel's own answer.
    QString realPath() const {
        return QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd_));
    }

private:
    int fd_;
};

qint64 nanoseconds(const timespec& time) {
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

bool copyBytes(int fd, const QString& copy) {
    if (!QDir().mkpath(QFileInfo(copy).path())) return false;
    // QSaveFile puts the data under the final name only in commit(), so an early return leaves no
    // half-written copy there.
    QSaveFile out(copy);
    if (!out.open(QIODevice::WriteOnly)) return false;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0 || out.write(buffer, got) != got) return false;
    }
    return out.commit();
}

}  // namespace

bool CheckedCopies::Source::operator==(const Source& o) const {
    return device == o.device && inode == o.inode && size == o.size && modified == o.modified &&
           changed == o.changed;
}

// Members are initialised in the order the class declares them, and this relies on it:
// copyFolders_ needs root_ and folders_, and copies_ resolves folders that must already exist on
// disk.
CheckedCopies::CheckedCopies(const QStringList& folders)
    : folders_(cleanedAll(folders)),
      copyFolders_(madeCopyFolders(root_, folders_)),
      originals_(folders),
      copies_(copyFolders_) {}

QString CheckedCopies::copyPath(const QString& path) const {
    const QString file = cleaned(path);
    for (qsizetype i = 0; i < copyFolders_.size(); ++i) {
        const QString relative = relativeIn(folders_.at(i), file);
        if (!relative.isNull()) return copyFolders_.at(i) + relative;
    }
    return path;
}

QString CheckedCopies::originalOf(const QString& copy) const {
    for (qsizetype i = 0; i < copyFolders_.size(); ++i) {
        const QString relative = relativeIn(copyFolders_.at(i), copy);
        // Unlike in copyPath(), the folder itself is no match here, since only something inside it
        // can be served.
        if (!relative.isEmpty()) return folders_.at(i) + relative;
    }
    return {};
}

bool CheckedCopies::serve(const QUrl& url) {
    if (!isValid() || !copies_.allows(url)) return false;
    if (!url.isLocalFile()) return true;  // a data URL
    const QString copy = QDir::cleanPath(url.toLocalFile());
    const QString original = originalOf(copy);
    QMutexLocker lock(&mutex_);
    return !original.isEmpty() && refresh(original, copy);
}

bool CheckedCopies::refresh(const QString& original, const QString& copy) {
    const OpenFile file(original);
    // Any failed open counts as a missing file: the old copy is removed and the request goes on to
    // find nothing.
    if (file.fd() < 0) return forget(copy, true);
    struct stat st {};
    if (::fstat(file.fd(), &st) != 0 || !S_ISREG(st.st_mode) || !originals_.holds(file.realPath()))
        return forget(copy, false);
    const Source source{quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
                        nanoseconds(st.st_mtim), nanoseconds(st.st_ctim)};
    const auto made = sources_.constFind(copy);
    // The copy is reused only if all five recorded values match and it is still on disk.
    if (made != sources_.cend() && *made == source && QFileInfo::exists(copy)) return true;
    if (!copyBytes(file.fd(), copy)) return forget(copy, false);
    sources_.insert(copy, source);
    return true;
}

// Drops the record and the copy together, so the next request has to copy anew, and returns
// allowed so that callers can end with one statement.
bool CheckedCopies::forget(const QString& copy, bool allowed) {
    sources_.remove(copy);
    QFile::remove(copy);
    return allowed;
}

}  // namespace qz7::dashboard
