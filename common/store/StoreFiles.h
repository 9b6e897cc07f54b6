#pragma once

#include <QString>
#include <QStringList>

namespace qz7::store {

// The local store files of the toolset, as the programs name them.
inline const QString kSystemDatabase = QStringLiteral("QZ7database.mdb");
inline const QString kDeliveredSystemDatabase = QStringLiteral("NQZ7database.mdb");
inline const QString kCatalogueStore = QStringLiteral("QZ7DataTool.mdb");
inline const QString kCommandStore = QStringLiteral("QZ7Command.dat");
inline const QString kDeliveredCommandStore = QStringLiteral("NQZ7command.dat");
inline const QString kAlerterStore = QStringLiteral("QZ7Alerter.dat");
inline const QString kConfigStore = QStringLiteral("config.dat");

// A store's new copy is written under its name plus kStagedSuffix and renamed into place; while a
// change of the password replaces a store, its old file waits under its name plus kBackupSuffix.
inline const QString kStagedSuffix = QStringLiteral(".qz7new");
inline const QString kBackupSuffix = QStringLiteral(".qz7old");

// Every store file, in the order `qz7 store` reports them.
const QStringList& allStoreFiles();

// The folder of the running program's executable, without a trailing separator.
QString programFolder();

// What is wrong with folder as a store folder, said in full: it does not exist, or it is no
// folder; empty when it is a folder.
QString storeFolderProblem(const QString& folder);

// The path of a store in a folder: an existing file whose name matches without regard to letter
// case, else the folder and the name as given (which then does not exist).
QString storePath(const QString& folder, const QString& fileName);

}  // namespace qz7::store
