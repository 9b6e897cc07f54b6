#include "PublishOutputs.h"

#include "PublishLock.h"

#include <QFileInfo>

#include "db/NativePath.h"
#include "db/Open.h"
#include "runtime/FileIdentity.h"
#include "runtime/TextFileWriter.h"
#include "settings/Qz7Settings.h"
#include "store/StoreFiles.h"
#include "store/StoreFolderLock.h"

namespace qz7::publisher {

namespace {

// A file the publish reads or keeps, that no output may replace.
struct KeptFile {
    QString path;
    QString role;
    // A file of the store folder under its name in any letter case counts as it: stores are
    // looked up that way, so such a file would be taken for the store.
    bool byName = false;
};

KeptFile folderFile(const QString& folder, const QString& folderRole, const QString& name,
                    const QString& what) {
    return {store::storePath(folder, name),
            QStringLiteral("%1 %2 of %3").arg(what, name, folderRole), true};
}

// Every store of a folder but its catalogue store, and its settings file.
QList<KeptFile> folderStores(const QString& folder, const QString& folderRole) {
    QList<KeptFile> kept;
    for (const QString& name : store::allStoreFiles())
        if (name != store::kCatalogueStore)
            kept << folderFile(folder, folderRole, name, QStringLiteral("the store"));
    kept << KeptFile{settings::settingsFilePath(folder),
                     QStringLiteral("the settings file of %1").arg(folderRole), true};
    return kept;
}

// What an output may not replace: a store output is itself a store, so only the source, the
// files the command line came from and the catalogue store the run fills are kept from it.
QList<KeptFile> keptFiles(const QString& connectionText, const QString& storeFolder,
                          bool storeOutput, const OtherInputs& other) {
    QList<KeptFile> kept;
    const QString source = db::sourceFile(connectionText);
    if (!source.isEmpty()) kept << KeptFile{source, QStringLiteral("the source of the publish")};
    for (const PublishOutput& file : other.files) kept << KeptFile{file.path, file.role};
    const QString storeRole = QStringLiteral("the store folder");
    kept << folderFile(storeFolder, storeRole, store::kCatalogueStore,
                       QStringLiteral("the catalogue store"));
    // The locks of the run itself: written over, they would be a file the next run takes as a lock.
    kept << KeptFile{store::StoreFolderLock::lockFilePath(storeFolder),
                     QStringLiteral("the stores' lock file of the store folder"), true}
         << KeptFile{PublishLock::lockFilePath(storeFolder),
                     QStringLiteral("the catalogue store's lock file of the store folder"), true};
    if (storeOutput) return kept;
    kept << folderStores(storeFolder, storeRole);
    const QString program = other.programFolder;
    if (!program.isEmpty() && !runtime::sameFile(program, storeFolder)) {
        const QString programRole = QStringLiteral("the program folder");
        kept << folderFile(program, programRole, store::kCatalogueStore,
                           QStringLiteral("the catalogue store"))
             << folderStores(program, programRole);
    }
    return kept;
}

bool replaces(const QString& output, const KeptFile& kept) {
    if (runtime::sameFile(output, kept.path)) return true;
    if (!kept.byName) return false;
    const QFileInfo written(runtime::writtenPath(output));
    const QFileInfo keptFile(kept.path);
    return written.fileName().compare(keptFile.fileName(), Qt::CaseInsensitive) == 0 &&
           runtime::sameFile(written.absolutePath(), keptFile.absolutePath());
}

runtime::TextFileError conflict(const PublishOutput& output, const QString& role,
                                const QString& path) {
    return {db::errc::kAccessError, output.path,
            QStringLiteral("%1 would take the place of %2 \"%3\"; choose another file")
                .arg(output.role, role, db::nativePath(path))};
}

void refuseConflicts(const QString& connectionText, const QString& storeFolder,
                     const QList<PublishOutput>& outputs, const OtherInputs& other) {
    for (qsizetype i = 0; i < outputs.size(); ++i) {
        const PublishOutput& output = outputs.at(i);
        for (const KeptFile& kept : keptFiles(connectionText, storeFolder, output.store, other))
            if (replaces(output.path, kept)) throw conflict(output, kept.role, kept.path);
        for (qsizetype j = 0; j < i; ++j)
            if (runtime::sameFile(output.path, outputs.at(j).path))
                throw conflict(output, outputs.at(j).role, outputs.at(j).path);
    }
}

void requireWritable(const PublishOutput& output) {
    if (output.store && !QFileInfo(runtime::writtenPath(output.path)).isFile())
        throw runtime::TextFileError(
            db::errc::kFileNotFound, output.path,
            QStringLiteral("%1 does not exist; its table register is filled, not made")
                .arg(output.role));
    runtime::requireReplaceable(output.path);
}

}  // namespace

void checkPublishOutputs(const QString& connectionText, const QString& storeFolder,
                         const QList<PublishOutput>& outputs, const OtherInputs& other) {
    refuseConflicts(connectionText, storeFolder, outputs, other);
    for (const PublishOutput& output : outputs) requireWritable(output);
}

}  // namespace qz7::publisher
