#include "PublishOutputs.h"

#include <QFileInfo>

#include "db/NativePath.h"
#include "db/Open.h"
#include "runtime/FileIdentity.h"
#include "runtime/TextFileWriter.h"
#include "settings/Qz7Settings.h"
#include "store/StoreFiles.h"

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

KeptFile folderFile(const QString& storeFolder, const QString& name, const QString& what) {
    return {store::storePath(storeFolder, name),
            QStringLiteral("%1 %2 of the store folder").arg(what, name), true};
}

// What an output may not replace: a store output is itself a store, so only the source and the
// catalogue store the run fills are kept from it.
QList<KeptFile> keptFiles(const QString& connectionText, const QString& storeFolder,
                          bool storeOutput) {
    QList<KeptFile> kept;
    const QString source = db::sourceFile(connectionText);
    if (!source.isEmpty()) kept << KeptFile{source, QStringLiteral("the source of the publish")};
    kept << folderFile(storeFolder, store::kCatalogueStore, QStringLiteral("the catalogue store"));
    if (storeOutput) return kept;
    for (const QString& name : store::allStoreFiles())
        if (name != store::kCatalogueStore)
            kept << folderFile(storeFolder, name, QStringLiteral("the store"));
    kept << KeptFile{settings::settingsFilePath(storeFolder),
                     QStringLiteral("the settings file of the store folder"), true};
    return kept;
}

bool replaces(const QString& output, const KeptFile& kept, const QString& storeFolder) {
    if (runtime::sameFile(output, kept.path)) return true;
    if (!kept.byName) return false;
    const QFileInfo written(runtime::writtenPath(output));
    return written.fileName().compare(QFileInfo(kept.path).fileName(), Qt::CaseInsensitive) == 0 &&
           runtime::sameFile(written.absolutePath(), storeFolder);
}

runtime::TextFileError conflict(const PublishOutput& output, const QString& role,
                                const QString& path) {
    return {db::errc::kAccessError, output.path,
            QStringLiteral("%1 would take the place of %2 \"%3\"; choose another file")
                .arg(output.role, role, db::nativePath(path))};
}

void refuseConflicts(const QString& connectionText, const QString& storeFolder,
                     const QList<PublishOutput>& outputs) {
    for (qsizetype i = 0; i < outputs.size(); ++i) {
        const PublishOutput& output = outputs.at(i);
        for (const KeptFile& kept : keptFiles(connectionText, storeFolder, output.store))
            if (replaces(output.path, kept, storeFolder))
                throw conflict(output, kept.role, kept.path);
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
                         const QList<PublishOutput>& outputs) {
    refuseConflicts(connectionText, storeFolder, outputs);
    for (const PublishOutput& output : outputs) requireWritable(output);
}

}  // namespace qz7::publisher
