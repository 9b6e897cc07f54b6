/*
 * Chooses the folders for stores and read-only resources, and sets up the store folder on an
 * installed program's first start. One test steers it all: whether the marker file exists under
 * ../share/qz7, seen from the program folder. The test is repeated at each call, as nothing is
 * cached here.
 */
#include "StoreFolder.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "StoreAdmin.h"
#include "StoreFiles.h"
#include "db/NativePath.h"
#include "settings/Qz7Settings.h"

namespace qz7::store {

namespace {

// The installed layout: PREFIX/bin/PROGRAM beside PREFIX/share/qz7, which the package marks.
QString installedShare() {
    return QDir(programFolder()).absoluteFilePath(QStringLiteral("../share/qz7"));
}

QString userDataFolder() {
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME counts as unset: with the value "data" the result is
    // ~/.local/share/qz7, not a folder that depends on the working directory.
    if (data.isEmpty() || QDir::isRelativePath(data)) data = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(data + QStringLiteral("/qz7"));
}

bool makeOwnerOnlyFolder(const QString& folder) {
    // Only the parents are made here, with default permissions; the last level is left to mkdir so
    // that it starts out as 0700.
    if (!QDir().mkpath(QFileInfo(folder).absolutePath())) return false;
    return ::mkdir(QFile::encodeName(folder).constData(), 0700) == 0 || QFileInfo(folder).isDir();
}

}  // namespace

bool runsInstalled() {
    return QFileInfo::exists(QDir(installedShare()).filePath(QStringLiteral("installed")));
}

QString resourceFolder() {
    return runsInstalled() ? QDir::cleanPath(installedShare()) : programFolder();
}

QString storeFolder() {
    return runsInstalled() ? userDataFolder() : programFolder();
}

QString readyStoreFolder(QString& error) {
    const QString folder = storeFolder();
    if (!runsInstalled() || QFileInfo(folder).isDir()) return folder;
    if (!makeOwnerOnlyFolder(folder)) {
        error = QStringLiteral("The store folder \"%1\" cannot be made.").arg(db::nativePath(folder));
        return {};
    }
    const StoreAdminResult made = initStores(folder, settings::readSettings(folder).storePassword, true, true);
    if (!made.ok) {
        error = made.error;
        QDir(folder).removeRecursively();
        return {};
    }
    return folder;
}

}  // namespace qz7::store
