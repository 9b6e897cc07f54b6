#pragma once

#include <QString>

namespace qz7::store {

// Where the store password comes from: QZ7_STORE_PASSWORD in the environment, else
// [Stores] Password= in qz7.ini beside the programs, else the build's default.
QString readStorePassword(const QString& programFolder);

// The setting as the process uses it. Programs load it once at start with loadStorePassword();
// every store open and every default-store button reads it from here.
void loadStorePassword(const QString& programFolder);
void setStorePassword(const QString& password);
QString StorePassword();

// The settings file beside the programs.
QString settingsFilePath(const QString& programFolder);

// Writes the password into qz7.ini, keeping its other settings. The file is readable by its owner
// only from its first byte and replaced in one step; throws db::Error naming it on any failure.
void writeStorePasswordSetting(const QString& programFolder, const QString& password);

}  // namespace qz7::store
