/*
 * Builds the program's name and version texts from the executable's path and the build constants.
 */
#include "AlerterIdentity.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "BuildInfo.h"
#include "runtime/SharedUtility.h"

namespace qz7::alerter {

QString executableName() {
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    // Without an application path, the fixed name keeps names derived from this one from being
    // empty.
    return name.isEmpty() ? QStringLiteral("QZ7Alerter") : name;
}

QString mainTitle(int buildNumberA, int buildNumberB) {
    // Major 1, A 7, revision 3 and B 12 give " ZEB Alerter V.1.7.3.12".
    return QStringLiteral(" ZEB Alerter V.%1.%2.%3.%4")
        .arg(build::kAlerterMajor)
        .arg(buildNumberA)
        .arg(build::kAlerterRevision)
        .arg(buildNumberB);
}

QString mainTitle() {
    return mainTitle(runtime::SharedUtility::BuildNumberA(), runtime::SharedUtility::BuildNumberB());
}

QString versionText() {
    return QStringLiteral("%1.%2.%3").arg(build::kAlerterMajor).arg(build::kAlerterMinor).arg(build::kAlerterRevision);
}

}  // namespace qz7::alerter
