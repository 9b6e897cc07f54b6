#include "StorePassword.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include "BuildInfo.h"

namespace qz7::store {

namespace {
QString& current() {
    static QString password = QString::fromUtf8(build::kDefaultStorePassword);
    return password;
}
}  // namespace

QString settingsFilePath(const QString& programFolder) { return QDir(programFolder).filePath(QStringLiteral("qz7.ini")); }

QString readStorePassword(const QString& programFolder) {
    if (qEnvironmentVariableIsSet("QZ7_STORE_PASSWORD")) return qEnvironmentVariable("QZ7_STORE_PASSWORD");
    const QString ini = settingsFilePath(programFolder);
    if (QFile::exists(ini)) {
        QSettings settings(ini, QSettings::IniFormat);
        const QVariant value = settings.value(QStringLiteral("Stores/Password"));
        if (value.isValid()) return value.toString();
    }
    return QString::fromUtf8(build::kDefaultStorePassword);
}

void loadStorePassword(const QString& programFolder) { current() = readStorePassword(programFolder); }
void setStorePassword(const QString& password) { current() = password; }
QString StorePassword() { return current(); }

void writeStorePasswordSetting(const QString& programFolder, const QString& password) {
    const QString ini = settingsFilePath(programFolder);
    {
        QSettings settings(ini, QSettings::IniFormat);
        settings.setValue(QStringLiteral("Stores/Password"), password);
        settings.sync();
    }
    QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner);
}

}  // namespace qz7::store
