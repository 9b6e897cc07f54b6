/*
 * Derives the connection texts of the three stores from the program folder alone, so one call
 * replaces them together and they always refer to the same folder.
 */
#include "KeptConnections.h"

#include "store/StoreConnection.h"
#include "store/StoreFiles.h"

namespace qz7::alerter {

KeptConnections buildKeptConnections(const QString& programFolder) {
    KeptConnections kept;
    kept.AlerterConnection = store::storeConnectionText(programFolder, store::kAlerterStore);
    kept.CommandConnection = store::storeConnectionText(programFolder, store::kCommandStore);
    kept.ConfigConnection = store::storeConnectionText(programFolder, QStringLiteral("Config.dat"));
    return kept;
}

}  // namespace qz7::alerter
