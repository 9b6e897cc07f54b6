#include "TextFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringEncoder>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "store/StorePassword.h"

namespace qz7::runtime {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool isSystemEncoding(const QString& name) {
    return name.isEmpty() || name.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0;
}

QString encodingDisplayName(const QString& name) {
    return isSystemEncoding(name) ? QStringLiteral("the system's encoding")
                                  : QStringLiteral("the encoding ") + name;
}

// A file of a Unicode encoding that does not name its byte order starts with a byte-order mark,
// so that readers can tell the order.
QStringConverter::Flags flagsFor(const QByteArray& name) {
    const auto known = QStringConverter::encodingForName(name.constData());
    const bool needsBom =
        known && (*known == QStringConverter::Utf16 || *known == QStringConverter::Utf32);
    return needsBom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default;
}

// Unknown names give an invalid encoder.
QStringEncoder encoderFor(const QString& name) {
    if (isSystemEncoding(name)) return QStringEncoder(QStringConverter::System);
    const QByteArray latin = name.toLatin1();
    return QStringEncoder(latin.constData(), flagsFor(latin));
}

// The first character (a whole surrogate pair when it is one) the encoding has no code for.
QString firstUnencodable(const QString& text, const QString& encoding) {
    QStringEncoder encoder = encoderFor(encoding);
    for (qsizetype i = 0; i < text.size();) {
        const bool pair =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const QString character = text.mid(i, pair ? 2 : 1);
        const QByteArray bytes =
            encoder.encode(character);  // the conversion runs when the bytes are taken
        if (encoder.hasError()) return character;
        i += character.size();
    }
    return {};
}

QString describeCharacter(const QString& character) {
    const QString code = QString::number(character.toUcs4().value(0), 16).toUpper();
    return QStringLiteral("\"%1\" (U+%2)").arg(character, code.rightJustified(4, u'0'));
}

// The error a failed system call's errno stands for.
TextFileError fileFailure(const QString& path, int error) {
    switch (error) {
        case ENOENT:
            return {fileerr::kPathNotFound, path, QStringLiteral("the folder does not exist")};
        case ENOTDIR:
            return {fileerr::kPathNotFound, path,
                    QStringLiteral("a part of its folder path is not a folder")};
        case EACCES:
        case EPERM:
            return {fileerr::kPermissionDenied, path, QStringLiteral("permission denied")};
        case EROFS:
            return {fileerr::kPermissionDenied, path,
                    QStringLiteral("the file system is read-only")};
        case ENOSPC:
        case EDQUOT:
            return {fileerr::kDiskFull, path, QStringLiteral("the disk is full")};
        default:
            return {fileerr::kAccessError, path, QString::fromLocal8Bit(std::strerror(error))};
    }
}

// The permissions of the file being replaced, so the new file keeps them.
std::optional<mode_t> existingMode(const QByteArray& path) {
    struct stat st {};
    if (::stat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return st.st_mode & 07777;
}

int writeAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += written;
        left -= written;
    }
    return 0;
}

// Writes the bytes into a new file at path and flushes them to the disk. Gives 0 or the errno of
// the failure; a file it created is removed again on failure.
int writeDurably(const QByteArray& path, const QByteArray& bytes, std::optional<mode_t> mode) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    int error = writeAll(fd, bytes);
    if (!error && mode) ::fchmod(fd, *mode);  // the default permissions will do when this fails
    if (!error && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    if (error) ::unlink(path.constData());
    return error;
}

// The rename itself reaches the disk only with its folder.
void syncFolder(const QByteArray& path) {
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(path)).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Writes path.tmp and renames it over path: the file is either the old one or the whole new one.
void replaceAtomically(const QString& path, const QByteArray& bytes) {
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temporary = target + ".tmp";
    int error = writeDurably(temporary, bytes, existingMode(target));
    if (!error && std::rename(temporary.constData(), target.constData()) != 0) {
        error = errno;
        ::unlink(temporary.constData());
    }
    if (error) throw fileFailure(path, error);
    syncFolder(target);
}

QString fullPath(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

}  // namespace

TextFileError::TextFileError(int number, const QString& path, const QString& reason)
    : db::Error(
          number,
          QStringLiteral("Cannot write \"%1\": %2.").arg(QDir::toNativeSeparators(path), reason),
          QDir::toNativeSeparators(path)),
      path_(QDir::toNativeSeparators(path)),
      reason_(reason) {}

TextFileWriter::TextFileWriter(QString encoding) : encoding_(std::move(encoding).trimmed()) {}

TextFileWriter TextFileWriter::configured(const QString& programFolder) {
    return TextFileWriter(configuredTextEncoding(programFolder));
}

QByteArray TextFileWriter::encode(const QString& text, const QString& path) const {
    QStringEncoder encoder = encoderFor(encoding_);
    if (!encoder.isValid())
        throw TextFileError(
            fileerr::kBadArgument, path,
            QStringLiteral("the encoding \"%1\" set by [Files] Encoding= in qz7.ini is not known")
                .arg(encoding_));
    QByteArray bytes = encoder.encode(text);
    // Never replaced silently: a character without a code would come out as '?'.
    if (encoder.hasError())
        throw TextFileError(fileerr::kBadArgument, path,
                            QStringLiteral("the character %1 cannot be written in %2")
                                .arg(describeCharacter(firstUnencodable(text, encoding_)),
                                     encodingDisplayName(encoding_)));
    return bytes;
}

void TextFileWriter::write(const QString& path, const QString& text) const {
    if (path.isEmpty())
        throw TextFileError(fileerr::kBadFileName, path, QStringLiteral("no file name was given"));
    const QString target = fullPath(path);
    replaceAtomically(target, encode(text, target));
}

void TextFileWriter::writeLine(const QString& path, const QString& text) const {
    write(path, text + kCrLf);
}

QString configuredTextEncoding(const QString& programFolder) {
    const QString ini = store::settingsFilePath(programFolder);
    if (!QFile::exists(ini)) return {};
    return QSettings(ini, QSettings::IniFormat)
        .value(QStringLiteral("Files/Encoding"))
        .toString()
        .trimmed();
}

}  // namespace qz7::runtime
