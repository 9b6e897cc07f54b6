/*
 * Builds the settings by overwriting: the build's default password first, then the ini file, then
 * the environment, so the order of the steps decides which source wins.
 */
#include "Qz7Settings.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include "BuildInfo.h"

namespace qz7::settings {

namespace {
const char* const kPasswordVariable = "QZ7_STORE_PASSWORD";
}  // namespace

QString settingsFilePath(const QString& programFolder) {
    return QDir(programFolder).filePath(QStringLiteral("qz7.ini"));
}

Qz7Settings readSettings(const QString& programFolder) {
    Qz7Settings read;
    read.storePassword = QString::fromUtf8(build::kDefaultStorePassword);
    const QString ini = settingsFilePath(programFolder);
    if (QFile::exists(ini)) {
        const QSettings file(ini, QSettings::IniFormat);
        const QVariant password = file.value(QStringLiteral("Stores/Password"));
        // A key present with an empty value still counts and replaces the default.
        if (password.isValid()) read.storePassword = password.toString();
        read.fileEncoding = file.value(QStringLiteral("Files/Encoding")).toString().trimmed();
    }
    // Presence decides, not content: a variable set to an empty text also overrides the file.
    read.storePasswordFromEnvironment = qEnvironmentVariableIsSet(kPasswordVariable);
    if (read.storePasswordFromEnvironment)
        read.storePassword = qEnvironmentVariable(kPasswordVariable);
    return read;
}

}  // namespace qz7::settings
