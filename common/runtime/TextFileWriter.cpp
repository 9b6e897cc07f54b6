#include "TextFileWriter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringEncoder>
#include <cerrno>
#include <cstring>

#include "db/LineBreak.h"
#include "db/NativePath.h"
#include "runtime/FileIdentity.h"

namespace qz7::runtime {

namespace {

using db::kCrLf;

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
            return {db::errc::kPathNotFound, path, QStringLiteral("the folder does not exist")};
        case ENOTDIR:
            return {db::errc::kPathNotFound, path,
                    QStringLiteral("a part of its folder path is not a folder")};
        case EACCES:
        case EPERM:
            return {db::errc::kPermissionDenied, path, QStringLiteral("permission denied")};
        case EROFS:
            return {db::errc::kPermissionDenied, path,
                    QStringLiteral("the file system is read-only")};
        case ENOSPC:
        case EDQUOT:
            return {db::errc::kDiskFull, path, QStringLiteral("the disk is full")};
        default:
            return {db::errc::kAccessError, path, QString::fromLocal8Bit(std::strerror(error))};
    }
}

// Why a folder cannot take a new file, as an errno; 0 when it can.
int folderProblem(const QByteArray& folder) {
    struct stat st {};
    if (::stat(folder.constData(), &st) != 0) return errno;
    if (!S_ISDIR(st.st_mode)) return ENOTDIR;
    return ::access(folder.constData(), W_OK | X_OK) == 0 ? 0 : errno;
}

// A file nobody may write counts as read-only even for the superuser, whom access() lets pass.
bool isReadOnly(const QByteArray& file, const struct stat& st) {
    return (st.st_mode & 0222) == 0 || ::access(file.constData(), W_OK) != 0;
}

// The error of a QSaveFile step: by errno when the file's message is the one errno stands for.
TextFileError saveFailure(const QString& path, const QSaveFile& file, int error) {
    if (error != 0 && file.errorString() == QString::fromLocal8Bit(std::strerror(error)))
        return fileFailure(path, error);
    return {db::errc::kAccessError, path, file.errorString()};
}

// Writes the bytes under a unique temporary name beside the file (never following a link
// planted there), syncs them and renames them over it: the file is either the old one or the
// whole new one. A link at path keeps pointing at the replaced file.
void replaceAtomically(const QString& path, const QByteArray& bytes) {
    requireReplaceable(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw saveFailure(path, file, errno);
    if (file.write(bytes) != bytes.size()) throw saveFailure(path, file, errno);
    if (!file.commit()) throw saveFailure(path, file, errno);
    syncFolder(QFileInfo(writtenPath(path)).absolutePath());
}

QString fullPath(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

}  // namespace

TextFileError::TextFileError(int number, const QString& path, const QString& reason)
    : db::Error(number,
                QStringLiteral("Cannot write \"%1\": %2.").arg(db::nativePath(path), reason),
                db::nativePath(path)),
      path_(db::nativePath(path)),
      reason_(reason) {}

void requireReplaceable(const QString& path) {
    const QString target = writtenPath(path);
    if (const int error = folderProblem(QFile::encodeName(QFileInfo(target).absolutePath())))
        throw fileFailure(path, error);
    const QByteArray file = QFile::encodeName(target);
    struct stat st {};
    if (::stat(file.constData(), &st) != 0) return;  // a new file
    if (S_ISDIR(st.st_mode))
        throw TextFileError(db::errc::kAccessError, path, QStringLiteral("it is a folder"));
    if (!S_ISREG(st.st_mode))
        throw TextFileError(db::errc::kAccessError, path,
                            QStringLiteral("it is a device, pipe or socket, not a file"));
    if (isReadOnly(file, st))
        throw TextFileError(db::errc::kPermissionDenied, path,
                            QStringLiteral("the file is read-only; it is not replaced"));
}

TextFileWriter::TextFileWriter(QString encoding) : encoding_(std::move(encoding).trimmed()) {}

QByteArray TextFileWriter::encode(const QString& text, const QString& path) const {
    QStringEncoder encoder = encoderFor(encoding_);
    if (!encoder.isValid())
        throw TextFileError(
            db::errc::kBadArgument, path,
            QStringLiteral("the encoding \"%1\" set by [Files] Encoding= in qz7.ini is not known")
                .arg(encoding_));
    // In pieces: encoding a whole script at once reserves the worst case of every character (three
    // bytes in UTF-8) twice over. The encoder carries what a piece ends with into the next.
    constexpr qsizetype kPiece = 1 << 16;
    QByteArray bytes;
    for (qsizetype at = 0; at < text.size(); at += kPiece) bytes += encoder.encode(QStringView(text).mid(at, kPiece));
    // Never replaced silently: a character without a code would come out as '?'.
    if (encoder.hasError())
        throw TextFileError(db::errc::kBadArgument, path,
                            QStringLiteral("the character %1 cannot be written in %2")
                                .arg(describeCharacter(firstUnencodable(text, encoding_)),
                                     encodingDisplayName(encoding_)));
    return bytes;
}

void TextFileWriter::write(const QString& path, const QString& text) const {
    if (path.isEmpty())
        throw TextFileError(db::errc::kBadFileName, path, QStringLiteral("no file name was given"));
    const QString target = fullPath(path);
    replaceAtomically(target, encode(text, target));
}

void TextFileWriter::writeLine(const QString& path, const QString& text) const {
    write(path, text + kCrLf);
}

}  // namespace qz7::runtime
