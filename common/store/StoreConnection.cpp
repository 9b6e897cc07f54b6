#include "StoreConnection.h"

#include <QDir>

#include "StoreFiles.h"
#include "db/ConnectionText.h"
#include "StorePassword.h"

namespace qz7::store {

QString StoreConnectionString(const QString& path, const QString& password) {
    // Plain values are written exactly as they are; only a value that the text's own syntax would
    // misread (a ';', a leading quote) is quoted.
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
           db::ConnectionText::quoteValue(QDir::toNativeSeparators(path)) +
           QStringLiteral(";Jet OLEDB:Database Password=") + db::ConnectionText::quoteValue(password) +
           QStringLiteral(";");
}

QString StoreConnectionString(const QString& path) { return StoreConnectionString(path, StorePassword()); }

QString storeConnectionText(const QString& folder, const QString& fileName) {
    return StoreConnectionString(storePath(folder, fileName));
}

}  // namespace qz7::store
