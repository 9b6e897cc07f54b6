/*
 * Tells what lies at a path, first by its file type and then, for a regular file, by its first
 * bytes and its size, and words the error for kinds that are refused. The type is checked before
 * anything is opened, so sniffing does not open a device or a FIFO. fileKindError receives only
 * the path and the kind and looks at the file again for its details, which therefore describe the
 * moment the error is built.
 */
#include "FileKind.h"

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "NativePath.h"
#include "PasswordMask.h"

namespace qz7::db {

namespace {

constexpr qint64 kSmallestPage = 512;

// A Data Source that runs into a password ("a.mdb Jet OLEDB:Database Password=x", its ';'
// forgotten) is shown masked.
QString maskedPath(const QString& path) {
    return maskedConnectionText(nativePath(path));
}

// Links are followed, so the target is judged. Callers read errno after a false result, so nothing
// that may change it belongs in between.
bool statOf(const QString& path, struct stat& st) {
    return ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

QString specialKind(const QString& path) {
    struct stat st {};
    // The general wording serves when the path can no longer be examined.
    return statOf(path, st) ? fileTypeName(st.st_mode) : QStringLiteral("a special file");
}

QString readError(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString() : file.errorString();
}

FileKind kindOfContent(const QString& path, qint64 size) {
    QFile file(path);
    // Opening comes before the size test, so an empty file without read permission is Unreadable,
    // not Empty.
    if (!file.open(QIODevice::ReadOnly)) return FileKind::Unreadable;
    if (size == 0) return FileKind::Empty;
    const QByteArray head = file.read(32);
    if (head.startsWith(QByteArrayLiteral("SQLite format 3"))) return FileKind::Sqlite;
    // The Jet signature lies behind the first four bytes. A file too short to hold it yields a
    // shorter piece, which simply does not match.
    const QByteArray engine = head.mid(4, 15);
    if (engine == QByteArrayLiteral("Standard Jet DB") ||
        engine == QByteArrayLiteral("Standard ACE DB"))
        return FileKind::Jet;
    // Only the size is left to judge by once both signatures have failed: 4096 bytes give
    // Encrypted, while 5000 leave a remainder of 392 and give Unknown.
    return size % kSmallestPage == 0 ? FileKind::Encrypted : FileKind::Unknown;
}

}  // namespace

QString fileTypeName(unsigned mode) {
    if (S_ISDIR(mode)) return QStringLiteral("a folder");
    if (S_ISCHR(mode)) return QStringLiteral("a character device");
    if (S_ISBLK(mode)) return QStringLiteral("a block device");
    if (S_ISFIFO(mode)) return QStringLiteral("a FIFO (named pipe)");
    if (S_ISSOCK(mode)) return QStringLiteral("a socket");
    return QStringLiteral("a special file");
}

FileKind sniffFile(const QString& path) {
    struct stat st {};
    // ENOTDIR means that a file stands where the path needs a folder, so nothing can exist there.
    // Other failures, such as a folder that may not be searched, do not prove absence and count as
    // Unreadable.
    if (!statOf(path, st))
        return errno == ENOENT || errno == ENOTDIR ? FileKind::Missing : FileKind::Unreadable;
    if (S_ISDIR(st.st_mode)) return FileKind::Directory;
    if (!S_ISREG(st.st_mode)) return FileKind::Special;
    return kindOfContent(path, st.st_size);
}

Error fileKindError(const QString& path, FileKind kind) {
    const QString file = maskedPath(path);
    switch (kind) {
        case FileKind::Missing: {
            // absolutePath completes a relative path from the current folder, so the message shows
            // where the file was looked for.
            const QFileInfo info(path);
            return Error(errc::kFileMissing,
                         QStringLiteral("The file \"%1\" does not exist in the folder \"%2\".")
                             .arg(maskedConnectionText(info.fileName()),
                                  maskedPath(info.absolutePath())),
                         file);
        }
        case FileKind::Directory:
            return Error(errc::kNotADatabase,
                         QStringLiteral("\"%1\" is a folder, not a database file.").arg(file),
                         file);
        case FileKind::Special:
            return Error(errc::kNotADatabase,
                         QStringLiteral("\"%1\" is %2, not a database file; it was not opened.")
                             .arg(file, specialKind(path)),
                         file);
        case FileKind::Unreadable: {
            struct stat st {};
            // When stat fails its errno gives the reason; otherwise the file is opened again to
            // get Qt's wording.
            const QString why =
                statOf(path, st) ? readError(path) : QString::fromLocal8Bit(std::strerror(errno));
            return Error(errc::kFileMissing,
                         QStringLiteral("The file \"%1\" cannot be read: %2.").arg(file, why),
                         file);
        }
        default:
            return Error(
                errc::kNotADatabase,
                QStringLiteral(
                    "\"%1\" is not a database file: it is neither an Access/Jet file, nor an "
                    "SQLite database, nor a QZ7 store.")
                    .arg(file),
                file);
    }
}

}  // namespace qz7::db
