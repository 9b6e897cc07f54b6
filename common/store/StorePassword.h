#pragma once

#include <QString>

namespace qz7::store {

// The store password as the process uses it. A program sets it once at start from its settings
// (settings::readSettings); every store open and every default-store button reads it from here.
void setStorePassword(const QString& password);
QString StorePassword();

// Writes the password into qz7.ini (settings::settingsFilePath), keeping its other settings. The
// file is readable by its owner only from its first byte and replaced in one step; throws
// db::Error naming it on any failure.
void writeStorePasswordSetting(const QString& programFolder, const QString& password);

}  // namespace qz7::store
