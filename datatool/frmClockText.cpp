#include "frmClockText.h"

#include <QDateTime>
#include <QLocale>

namespace qz7::datatool {

QString nowText() {
    // The system's short date with the time to the second, so start and end of a run can be told
    // apart.
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    return locale.toString(now.date(), QLocale::ShortFormat) + u' ' +
           now.time().toString(QStringLiteral("HH:mm:ss"));
}

}  // namespace qz7::datatool
