#pragma once

#include <QString>
#include <QStringList>

namespace qz7::db {
class Connection;
}

namespace qz7::store {

// Values that the stores keep enciphered with the store password itself (the alerter tasks' ERP
// passwords). A change of the store password must carry them over, or they could no longer be read.

// Deciphers every such value of the store named storeFile (as the toolset spells it) held in
// connection with oldPassword and enciphers it again with newPassword, inside the caller's
// transaction. A value that does not decipher with oldPassword is left as it was and listed
// ("task 3 of QZ7Alerter.dat"), so that whoever changes the password can say it must be entered
// again. Throws db::Error when the store cannot be read or written.
QStringList reencipherStorePasswordValues(db::Connection& connection, const QString& storeFile,
                                          const QString& oldPassword, const QString& newPassword);

}  // namespace qz7::store
