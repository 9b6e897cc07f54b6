/*
 * Rewrites the export marks and order of a store's table register from a list of tables. The file
 * kind is checked first, then the store is opened and one transaction clears the old marks and
 * updates or inserts a row per table. An exception on the way skips the commit.
 */
#include "TableRegisterExport.h"

#include "db/NativePath.h"
#include "db/Open.h"
#include "store/StoreConnection.h"
#include "db/StoreImportHint.h"

namespace qz7::publisher {

namespace {

void refuseJetFile(const QString& storePath) {
    if (db::sniffFile(storePath) != db::FileKind::Jet) return;
    const QString path = db::nativePath(storePath);
    throw db::Error(
        db::errc::kReadOnlySource,
        QStringLiteral(
            "\"%1\" is an Access/Jet file, which can only be read here; convert it into a "
            "store with %2 first, then export into the converted store.")
            .arg(path, db::storeImportCommand()),
        path);
}

// The register's own spelling of the table's alias (aliases match without regard to case), or
// nothing when the table is not registered.
QVariant registeredAlias(db::Connection& store, const QString& table) {
    return store.scalar(QStringLiteral("SELECT TTblAlias FROM QZ7TTable WHERE TTblAlias = ?"),
                        {table});
}

void registerTable(db::Connection& store, const QString& table, const QString& keyPrefix,
                   int sort) {
    const QVariant alias = registeredAlias(store, table);
    // A null alias means that no row matched, so the table is inserted below. A name listed twice
    // finds its own first row here and updates it, so the later position wins.
    if (!alias.isNull()) {
        store.execute(
            QStringLiteral("UPDATE QZ7TTable SET TTblType = 0, TTblKeyPrefix = ?, TTblSort = ?, "
                           "TTblFlag2 = 1 WHERE TTblAlias = ?"),
            {keyPrefix, sort, alias});
        return;
    }
    store.execute(
        QStringLiteral(
            "INSERT INTO QZ7TTable (TTblType, TTblAlias, TTblName, TTblName2, TTblKeyPrefix, "
            "TTblSort, TTblFlag2) VALUES (0, ?, ?, ?, ?, ?, 1)"),
        {table, table, table, keyPrefix, sort});
}

}  // namespace

void exportTableRegister(const QString& storePath, const QStringList& tables,
                         const QStringList& keyPrefixes) {
    refuseJetFile(storePath);
    const db::ConnectionPtr store = db::open(store::StoreConnectionString(storePath));
    db::Transaction transaction(*store);
    // This has to run before the loop: afterwards it would wipe the marks just set.
    store->execute(QStringLiteral("UPDATE  QZ7TTable set TTblFlag2=0"));
    // A missing prefix becomes an empty string, as value(i) tolerates a short list; index 0 is
    // stored as place 1.
    for (int i = 0; i < tables.size(); ++i)
        registerTable(*store, tables.at(i), keyPrefixes.value(i), i + 1);
    transaction.commit();
}

}  // namespace qz7::publisher
