#pragma once

#include <QString>

namespace qz7::settings {

// The settings of the toolset: qz7.ini beside the programs, read by readSettings alone. A program
// reads them once at start and passes them (or the parts it needs) to what it runs; a setting a
// later window adds becomes a member here, read in the same place.
struct Qz7Settings {
    // QZ7_STORE_PASSWORD in the environment, else [Stores] Password=, else the build's default.
    QString storePassword;
    bool storePasswordFromEnvironment = false;  // the environment named it; qz7.ini does not count
    // [Files] Encoding=: the code page text files are written in; empty for the system's.
    QString fileEncoding;
};

// The settings file beside the programs.
QString settingsFilePath(const QString& programFolder);

// The settings of qz7.ini in programFolder, each at its default when the file or its key is
// missing.
Qz7Settings readSettings(const QString& programFolder);

}  // namespace qz7::settings
