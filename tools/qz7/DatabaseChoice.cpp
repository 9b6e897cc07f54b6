#include "DatabaseChoice.h"

#include <QFileInfo>

#include "store/StoreConnection.h"
#include "store/StoreFiles.h"
#include "store/StoreFolder.h"

namespace qz7::cli {

QString requireOneDatabase(const DatabaseChoice& choice, const QString& textOption,
                           const QString& storeOption) {
    if (choice.connection.isEmpty() != choice.store.isEmpty()) return {};
    return QStringLiteral("give one of %1-file FILE, %1 TEXT or %2 FILE").arg(textOption, storeOption);
}

QString connectionTextOf(const DatabaseChoice& choice, const QString& storeFolder) {
    if (choice.store.isEmpty()) return choice.connection;
    return store::StoreConnectionString(store::storePath(storeFolder, choice.store));
}

QString folderOrProgram(const QString& given) {
    if (!given.isEmpty()) return QFileInfo(given).absoluteFilePath();
    // An installed program's first run makes the user's store folder; when that fails, the
    // commands report the stores they cannot find there.
    QString error;
    const QString ready = store::readyStoreFolder(error);
    return ready.isEmpty() ? store::storeFolder() : ready;
}

}  // namespace qz7::cli
