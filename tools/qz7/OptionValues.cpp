/*
 * Fetches option values from the command line, a named file or standard input. The file form goes
 * through take and readFile, which choose the source and apply the same limits to both; passwords
 * go through takePassword. Each read of standard input must first succeed in claimInput, so two
 * options cannot share it. A failure stores its complaint and comes back as nullopt, which the
 * caller must test before using the value.
 */
#include "OptionValues.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "db/FileKind.h"

namespace qz7::cli {

namespace {

const QString kStandardInput = QStringLiteral("-");

// The text without its trailing line breaks, and without the byte order mark Windows editors
// put in front.
QString withoutLineEnd(QString text) {
    // Only the ends are touched: a leading mark and then "abc\r\n" become "abc", while blanks and
    // inner line breaks stay.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    while (text.endsWith(u'\n') || text.endsWith(u'\r')) text.chop(1);
    return text;
}

}  // namespace

QString OptionValues::fileFormOf(const QString& option) {
    return option + QStringLiteral("-file");
}

bool OptionValues::names(const QString& arg, const QString& option, bool hasFileForm) {
    return arg == option || (hasFileForm && arg == fileFormOf(option));
}

std::optional<QString> OptionValues::take(const QString& arg, const QString& option,
                                          const QString& given) {
    // The plain form returns its argument untouched, so "--connection -" means the text "-" and
    // not standard input.
    if (arg != fileFormOf(option)) return given;
    return readFile(arg, given);
}

std::optional<QString> OptionValues::takePassword(const QStringList& args, int& i) {
    const QString option = args.at(i);
    // An argument starting with "--" is taken as the next option, so a password that begins that
    // way has to come through standard input.
    const bool given = i + 1 < args.size() && args.at(i + 1) != kStandardInput &&
                       !args.at(i + 1).startsWith(QLatin1String("--"));
    if (given) return args.at(++i);
    if (i + 1 < args.size() && args.at(i + 1) == kStandardInput) ++i;
    if (!claimInput(option)) return std::nullopt;
    // Asking for one character above the limit tells a line of exactly 65536, which is accepted,
    // from a longer one without reading all of it.
    const QString line = in_.readLine(kLongestValue + 1);
    // Null means the input has ended. A blank line is empty but not null, and counts as an empty
    // password.
    if (line.isNull())
        return fail(QStringLiteral("%1: standard input holds no password").arg(option));
    if (line.size() > kLongestValue)
        return fail(QStringLiteral("%1: the line on standard input is longer than 64 KiB; it "
                                   "holds no password")
                        .arg(option));
    return line;
}

std::optional<QString> OptionValues::readFile(const QString& option, const QString& file) {
    const bool input = file == kStandardInput;
    const QString shown = input ? QStringLiteral("standard input")
                                : QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
    const std::optional<QByteArray> bytes = input ? readInput(option) : readNamedFile(option, file);
    if (!bytes) return std::nullopt;
    // The limit counts bytes before decoding, and both readers fetch up to one byte more so that
    // excess shows here.
    if (bytes->size() > kLongestValue)
        return fail(QStringLiteral("%1: %2 holds more than 64 KiB; a connection text is shorter")
                        .arg(option, shown));
    const QString text = withoutLineEnd(QString::fromUtf8(*bytes));
    if (text.isEmpty()) return fail(QStringLiteral("%1: %2 holds no text").arg(option, shown));
    if (!input) filesRead_.append({option, QFileInfo(file).absoluteFilePath()});
    return text;
}

// Opened without waiting (a FIFO would wait for a writer), then judged by what was opened.
std::optional<QByteArray> OptionValues::readNamedFile(const QString& option, const QString& path) {
    const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return fail(QStringLiteral("%1: cannot read %2: %3")
                        .arg(option, shown, QString::fromLocal8Bit(std::strerror(errno))));
    QFile file;
    // The QFile now owns the descriptor, so each return below closes it.
    file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return fail(QStringLiteral("%1: %2 is %3, not a file; give a file or - for standard input")
                        .arg(option, shown, db::fileTypeName(st.st_mode)));
    return file.read(kLongestValue + 1);
}

std::optional<QByteArray> OptionValues::readInput(const QString& option) {
    if (!claimInput(option)) return std::nullopt;
    // Reading the device bypasses the stream's own buffer, so nothing may have been read through
    // in_ before this.
    if (QIODevice* device = in_.device()) return device->read(kLongestValue + 1);
    return in_.read(kLongestValue + 1).toUtf8();  // a stream on a text, as the tests give
}

bool OptionValues::claimInput(const QString& option) {
    if (!inputTakenBy_.isEmpty()) {
        fail(
            QStringLiteral("%1 and %2 cannot both read standard input").arg(inputTakenBy_, option));
        return false;
    }
    // The claim stays even if the read then fails, and repeating the same option is refused too.
    inputTakenBy_ = option;
    return true;
}

std::nullopt_t OptionValues::fail(const QString& complaint) {
    complaint_ = complaint;
    return std::nullopt;
}

}  // namespace qz7::cli
