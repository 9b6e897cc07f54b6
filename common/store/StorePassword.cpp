#include "StorePassword.h"

#include <QFile>
#include <QSettings>

#include "BuildInfo.h"
#include "OwnerOnlyFile.h"
#include "db/Error.h"
#include "db/NativePath.h"
#include "settings/Qz7Settings.h"

namespace qz7::store {

namespace {
QString& current() {
    static QString password = QString::fromUtf8(build::kDefaultStorePassword);
    return password;
}

[[noreturn]] void settingsError(const QString& ini, const QString& reason) {
    throw db::Error(
        db::errc::kAccessError,
        QStringLiteral("Cannot write the settings \"%1\": %2").arg(db::nativePath(ini), reason),
        db::nativePath(ini));
}

// The settings as they are now, so that a new password keeps every other setting.
QByteArray currentSettings(const QString& ini) {
    if (!QFile::exists(ini)) return {};
    QFile file(ini);
    if (!file.open(QIODevice::ReadOnly)) settingsError(ini, file.errorString());
    return file.readAll();
}
}  // namespace

void setStorePassword(const QString& password) { current() = password; }
QString StorePassword() { return current(); }

void writeStorePasswordSetting(const QString& programFolder, const QString& password) {
    const QString ini = settings::settingsFilePath(programFolder);
    // QSettings makes its files readable by everyone; here it only ever works inside the private
    // folder of replaceOwnerOnly, on a copy that was created owner-only.
    replaceOwnerOnly(ini, [&](const QString& scratch) {
        writeNewOwnerOnly(scratch, currentSettings(ini));
        QSettings written(scratch, QSettings::IniFormat);
        written.setValue(QStringLiteral("Stores/Password"), password);
        written.sync();
        if (written.status() != QSettings::NoError)
            settingsError(ini, QStringLiteral("the new settings cannot be written"));
    });
}

}  // namespace qz7::store
