#pragma once

#include <QString>

namespace qz7::alerter {

// The application title: the service's display name and the title of every message box.
inline const QString kApplicationTitle = QStringLiteral("ZEB Alerter");

// The main window's design-time caption, replaced at start-up.
inline const QString kDesignCaption = QStringLiteral(" ZEB Alerter");

// The running program's file name without extension (QZ7Alerter as shipped): the service name
// and the name of the single-instance lock.
QString executableName();

// " ZEB Alerter V.<major>.<buildNumberA>.<revision>.<buildNumberB>".
QString mainTitle(int buildNumberA, int buildNumberB);

// The title with the build numbers of SharedUtility.
QString mainTitle();

// "<major>.<minor>.<revision>", as the About window shows the version.
QString versionText();

}  // namespace qz7::alerter
