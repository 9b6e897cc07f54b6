#include "OptionValues.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qz7::cli {

namespace {

const QString kStandardInput = QStringLiteral("-");

// The text without its trailing line breaks, and without the byte order mark Windows editors
// put in front.
QString withoutLineEnd(QString text) {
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
    if (arg != fileFormOf(option)) return given;
    return readFile(arg, given);
}

std::optional<QString> OptionValues::takePassword(const QStringList& args, int& i) {
    const QString option = args.at(i);
    const bool given = i + 1 < args.size() && args.at(i + 1) != kStandardInput &&
                       !args.at(i + 1).startsWith(QLatin1String("--"));
    if (given) return args.at(++i);
    if (i + 1 < args.size() && args.at(i + 1) == kStandardInput) ++i;
    if (!claimInput(option)) return std::nullopt;
    const QString line = in_.readLine();
    if (line.isNull())
        return fail(QStringLiteral("%1: standard input holds no password").arg(option));
    return line;
}

std::optional<QString> OptionValues::readFile(const QString& option, const QString& file) {
    QString text;
    QString shown = QStringLiteral("standard input");
    if (file == kStandardInput) {
        if (!claimInput(option)) return std::nullopt;
        text = in_.readAll();
    } else {
        shown = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
        QFile source(file);
        if (!source.open(QIODevice::ReadOnly))
            return fail(
                QStringLiteral("%1: cannot read %2: %3").arg(option, shown, source.errorString()));
        text = QString::fromUtf8(source.readAll());
    }
    text = withoutLineEnd(text);
    if (text.isEmpty()) return fail(QStringLiteral("%1: %2 holds no text").arg(option, shown));
    return text;
}

bool OptionValues::claimInput(const QString& option) {
    if (!inputTakenBy_.isEmpty()) {
        fail(
            QStringLiteral("%1 and %2 cannot both read standard input").arg(inputTakenBy_, option));
        return false;
    }
    inputTakenBy_ = option;
    return true;
}

std::nullopt_t OptionValues::fail(const QString& complaint) {
    complaint_ = complaint;
    return std::nullopt;
}

}  // namespace qz7::cli
