/*
 * Converts an Access/Jet file into a new encrypted store that appears at its destination only when
 * complete. Source and destination are checked first; then the store is built inside a temporary
 * folder next to the destination, in one transaction, and moved into place after it has been
 * closed. Within the build, each table is created and filled in turn, then come the indexes, and
 * last the views, which read those tables. A table or index that fails ends the import, whereas a
 * view SQLite refuses is only recorded with its reason.
 */
#include "JetImport.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <memory>

#include "JetImportSql.h"
#include "JetViewTranslation.h"
#include "catalogue/JetCatalogue.h"
#include "db/NativePath.h"
#include "db/Open.h"
#include "db/jet/JetConnection.h"
#include "db/sqlcipher/SqlCipherConnection.h"
#include "runtime/FileIdentity.h"

namespace qz7::import {

namespace {

using catalogue::Column;
using catalogue::Entry;

// QTemporaryDir replaces the six X with random letters, so "a.db" gives a folder such as
// "a.db.qz7new-kTbWqz".
const QString kWorkFolderSuffix = QStringLiteral(".qz7new-XXXXXX");
constexpr int kUpdateCascade = 0x100;  // grbit bits of MSysRelationships
constexpr int kDeleteCascade = 0x1000;

db::Error importError(int number, const QString& text, const QString& path) {
    return db::Error(number, text, db::nativePath(path));
}

// Paths that are missing, unreadable or no regular file keep the message for their kind; any other
// content is reported as not being an Access/Jet file.
void requireJetSource(const QString& path) {
    switch (const db::FileKind kind = db::sniffFile(path)) {
        case db::FileKind::Jet:
            return;
        case db::FileKind::Missing:
        case db::FileKind::Directory:
        case db::FileKind::Special:
        case db::FileKind::Unreadable:
            throw db::fileKindError(path, kind);
        default:
            throw importError(
                db::errc::kNotADatabase,
                QStringLiteral("\"%1\" is not an Access/Jet file.").arg(db::nativePath(path)),
                path);
    }
}

// Turns down an unusable destination before the source is opened. A file may still appear there
// during the import, so the final move checks again.
void requireFreeDestination(const QString& path, const QString& storePassword) {
    // The link test catches a link whose target is missing, for which exists() says no.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        throw importError(
            db::errc::kFileExists,
            QStringLiteral("\"%1\" exists already; a store is imported only into a new file.")
                .arg(db::nativePath(path)),
            path);
    if (!QFileInfo(QFileInfo(path).absolutePath()).isDir())
        throw importError(
            db::errc::kFileMissing,
            QStringLiteral("The folder of \"%1\" does not exist.").arg(db::nativePath(path)), path);
    if (storePassword.isEmpty())
        throw importError(
            db::errc::kNotSupported,
            QStringLiteral(
                "The store password is empty; a store without a password is not encrypted."),
            path);
}

// A folder of a unique name beside the destination that only this user may enter: the new store
// and its journal are built inside it, where no link can be planted under their names.
std::unique_ptr<QTemporaryDir> workFolder(const QString& destination) {
    // Placed beside the destination so that both are normally on one file system, which rename and
    // link require. The object deletes the folder with its contents when it is destroyed, so a
    // failed import leaves no half-built store.
    auto folder = std::make_unique<QTemporaryDir>(destination + kWorkFolderSuffix);
    if (!folder->isValid())
        throw importError(db::errc::kAccessError,
                          QStringLiteral("No working folder can be made beside \"%1\": %2.")
                              .arg(db::nativePath(destination), folder->errorString()),
                          destination);
    return folder;
}

// Renames without ever replacing: a file that appeared at the destination meanwhile stays.
int renameNoReplace(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // These two codes mean that the flag or the call is not supported; any other, such as EEXIST
    // for a name already taken, is the real answer.
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without the flag: a new link fails the same way when the name is taken.
    if (::link(from.constData(), to.constData()) != 0) return errno;
    ::unlink(from.constData());
    // Between link and unlink both names lead to the same file. A failed unlink is not reported,
    // since the store already stands under its final name.
    return 0;
}

void moveIntoPlace(const QString& staged, const QString& destination) {
    const int error = renameNoReplace(QFile::encodeName(staged), QFile::encodeName(destination));
    if (error != 0)
        throw importError(
            db::errc::kAccessError,
            QStringLiteral("The new store cannot be moved to \"%1\": %2.")
                .arg(db::nativePath(destination), QString::fromLocal8Bit(std::strerror(error))),
            destination);
    runtime::syncFolder(QFileInfo(destination).absolutePath());
}

// What each relationship does on update and delete, by its name.
QHash<QString, CascadeRules> cascadeRules(db::JetConnection& source) {
    QHash<QString, CascadeRules> rules;
    // A source without the table yields no rules, and the import goes on.
    if (source.file().tableName(QStringLiteral("MSysRelationships")).isEmpty()) return rules;
    auto rows = source.query(QStringLiteral("SELECT * FROM MSysRelationships"));
    while (rows->next()) {
        // Each bit is tested by itself: 0x1100 cascades on update and delete, 0x100 on update
        // only. A name found on several rows keeps the rules of the last one.
        const int grbit = rows->value(QStringLiteral("grbit")).toInt();
        rules.insert(rows->value(QStringLiteral("szRelationship")).toString(),
                     {(grbit & kUpdateCascade) != 0, (grbit & kDeleteCascade) != 0});
    }
    return rules;
}

// The order is that of the catalogue's column rows; a row whose name the table entry does not know
// is left out.
QList<Column> declaredColumns(catalogue::SchemaCatalogue& catalogue, const Entry& table) {
    QList<Column> declared;
    for (const catalogue::ColumnRow& row : catalogue.columnRows(table.name))
        if (const Column* column = table.column(row.columnName)) declared << *column;
    return declared;
}

// Names and values both come from the same cursor by position, so they line up whatever order the
// source returns. The count covers rows inserted, and is 0 for an empty table.
qint64 copyRows(db::Connection& source, db::Connection& store, const Entry& table) {
    auto rows =
        source.query(QStringLiteral("SELECT * FROM %1").arg(source.quoteIdentifier(table.name)));
    QStringList names;
    QStringList marks;
    for (const QString& name : rows->columnNames()) {
        names << sqliteName(name);
        marks << QStringLiteral("?");
    }
    // Two columns give "(?, ?)". The text stays the same for the whole table, so the store
    // prepares it once and only binds new values for each row.
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(sqliteName(table.name), names.join(QStringLiteral(", ")),
                                    marks.join(QStringLiteral(", ")));
    qint64 count = 0;
    while (rows->next()) {
        QVariantList values;
        for (int i = 0; i < rows->columnCount(); ++i) values << rows->value(i);
        store.execute(insert, db::Params(values));
        ++count;
    }
    return count;
}

// Creates the view and proves SQLite can run it; a refused view is dropped again.
bool tryView(db::Connection& store, const QString& name, const QString& query, QString& reason) {
    try {
        store.execute(QStringLiteral("CREATE VIEW %1 AS\n%2").arg(sqliteName(name), query));
        // CREATE VIEW succeeds even if a table it reads is missing; the error comes on use. LIMIT
        // 0 makes SQLite compile the whole view without returning rows.
        store.query(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(sqliteName(name)))->next();
        return true;
    } catch (const db::Error& e) {
        reason = e.text();
        // Either statement above may have failed, hence IF EXISTS. Dropping frees the name for
        // another try in a later pass.
        store.execute(QStringLiteral("DROP VIEW IF EXISTS %1").arg(sqliteName(name)));
        return false;
    }
}

// Views are tried in passes, so a view that reads a later one gets in once that one has.
void writeViews(catalogue::SchemaCatalogue& catalogue, db::Connection& store,
                JetImportResult& result) {
    // The reason is overwritten at each failed try, so a view that never gets in reports its last
    // error.
    struct Pending {
        QString name;
        QString query;
        QString reason;
    };
    std::vector<Pending> pending;
    for (const Entry& entry : catalogue.entries())
        if (entry.type == QLatin1String("VIEW"))
            pending.push_back(
                {entry.name, sqliteViewQuery(catalogue.viewText(entry.name)), QString()});
    // If A reads B and comes first, pass one refuses A and takes B, and pass two takes A. A pass
    // that takes nothing ends the loop, so views that depend on each other cannot keep it running.
    for (bool progress = true; progress && !pending.empty();) {
        progress = false;
        for (auto it = pending.begin(); it != pending.end();) {
            if (!tryView(store, it->name, it->query, it->reason)) {
                ++it;
                continue;
            }
            // Added in the order of creation, so a view stands after the views it reads.
            result.views << it->name;
            it = pending.erase(it);
            progress = true;
        }
    }
    for (const Pending& view : pending) result.skippedViews.push_back({view.name, view.reason});
}

void writeStore(db::JetConnection& source, catalogue::SchemaCatalogue& catalogue,
                db::Connection& store, JetImportResult& result) {
    const QHash<QString, CascadeRules> cascades = cascadeRules(source);
    for (const Entry& entry : catalogue.entries()) {
        if (entry.type != QLatin1String("TABLE")) continue;
        try {
            store.execute(createTableStatement(entry, declaredColumns(catalogue, entry), cascades));
            result.tables.push_back({entry.name, copyRows(source, store, entry)});
        } catch (const db::Error& e) {
            // Wrapped only to name the table; number and source stay those of the first error.
            throw db::Error(
                e.number(),
                QStringLiteral("The table \"%1\" cannot be imported: %2").arg(entry.name, e.text()),
                e.source());
        }
    }
    // Created after the rows are in, so each index is built once over a full table and not updated
    // at every insert.
    for (const IndexStatement& index : createIndexStatements(catalogue.entries()))
        store.execute(index.sql);
    writeViews(catalogue, store, result);
}

}  // namespace

JetImportResult importJetFile(const QString& sourcePath, const QString& sourcePassword,
                              const QString& destinationPath, const QString& storePassword) {
    requireJetSource(sourcePath);
    requireFreeDestination(destinationPath, storePassword);
    // Shared with the catalogue, which reads the structure over the same connection that supplies
    // the rows.
    auto source = std::make_shared<db::JetConnection>(sourcePath, sourcePassword);
    catalogue::JetCatalogue catalogue(source);

    // Must live until the move is done, because destroying it deletes the folder the store is
    // built in.
    const std::unique_ptr<QTemporaryDir> work = workFolder(destinationPath);
    const QString staged = work->filePath(QFileInfo(destinationPath).fileName());
    JetImportResult result;
    {
        // The block closes the store before the move: the transaction object, declared later, is
        // destroyed first and the connection after it.
        db::SqlCipherConnection store(staged, storePassword,
                                      db::SqlCipherConnection::Mode::CreateNew);
        // One transaction spans the whole build, which also spares a separate commit for each
        // inserted row.
        db::Transaction transaction(store);
        writeStore(*source, catalogue, store, result);
        transaction.commit();
    }
    moveIntoPlace(staged, destinationPath);
    return result;
}

}  // namespace qz7::import
