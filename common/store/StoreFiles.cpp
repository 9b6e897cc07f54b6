/*
 * Lists the store files and resolves a folder and a store name to a path, so that a file spelt in
 * other letter case is still found where the file system tells case apart.
 */
#include "StoreFiles.h"
#include "db/NativePath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace qz7::store {

const QStringList& allStoreFiles() {
    // initStores, checkStores and rekeyStores all walk this list; initStores also dereferences
    // storeRoleOf() for a name, so each one needs a role.
    static const QStringList files{kSystemDatabase, kDeliveredSystemDatabase, kCatalogueStore, kCommandStore,
                                   kDeliveredCommandStore, kAlerterStore,   kConfigStore};
    return files;
}

QString programFolder() {
    // applicationDirPath() needs an application object; the loop below leaves a lone "/" whole.
    QString folder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    while (folder.size() > 1 && folder.endsWith(u'/')) folder.chop(1);
    return folder;
}

QString storeFolderProblem(const QString& folder) {
    const QFileInfo info(folder);
    const QString shown = db::nativePath(info.absoluteFilePath());
    if (!info.exists()) return QStringLiteral("The store folder \"%1\" does not exist.").arg(shown);
    if (!info.isDir()) return QStringLiteral("\"%1\" is not a folder.").arg(shown);
    return {};
}

QString storePath(const QString& folder, const QString& fileName) {
    const QDir dir(folder);
    const QString exact = dir.filePath(fileName);
    // An exact match wins over other spellings: "config.dat" is taken even beside "Config.dat".
    if (QFileInfo::exists(exact)) return exact;
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries)
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    // Nothing matched: initStores creates the missing store at this path.
    return exact;
}

}  // namespace qz7::store
