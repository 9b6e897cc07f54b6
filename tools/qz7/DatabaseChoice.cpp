#include "DatabaseChoice.h"

#include <QFileInfo>

#include "store/StoreConnection.h"
#include "store/StoreFiles.h"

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
    return given.isEmpty() ? store::programFolder() : QFileInfo(given).absoluteFilePath();
}

}  // namespace qz7::cli
