#include "frmConventions.h"

#include <QDateTime>
#include <QLocale>
#include <QPlainTextEdit>

#include "BuildInfo.h"

namespace qz7::datatool {

namespace {
QString versionText() {
    return QStringLiteral("%1.%2.%3")
        .arg(build::kDataToolMajor)
        .arg(build::kDataToolMinor)
        .arg(build::kDataToolRevision);
}
}  // namespace

QString programTitle() {
    return QStringLiteral("QZ7 Database Tool");
}

QString mainCaption() {
    return programTitle() + QStringLiteral(" V.") + versionText();
}

QString toolCaption(const QString& caption) {
    return caption + QStringLiteral("- V.") + versionText();
}

QString nowText() {
    // The system's short date with the time to the second, so start and end of a run can be told
    // apart.
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    return locale.toString(now.date(), QLocale::ShortFormat) + u' ' +
           now.time().toString(QStringLiteral("HH:mm:ss"));
}

QString boxText(const QPlainTextEdit& box) {
    return box.toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

void setBoxText(QPlainTextEdit& box, const QString& text) {
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box.setPlainText(lines);
}

}  // namespace qz7::datatool
