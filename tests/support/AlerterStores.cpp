/*
 * Builds the alerter's stores with a small fixed data set and lets tests write and read them
 * through plain SQL. createAlerterStores must run first on a folder, since the helpers open stores
 * there by name. Each helper asks for its own connection through openStore, so no connection is
 * passed between calls. Task rows go in through addTask and runInStore and come back through
 * taskValue and taskCount.
 */
#include "AlerterStores.h"

#include <QDir>

#include "TestSupport.h"
#include "db/Open.h"
#include "crypto/TextCipher.h"
#include "store/StoreConnection.h"
#include "store/StoreFiles.h"
#include "store/StorePassword.h"
#include "store/StoreSchema.h"

namespace qz7::test {

namespace {

db::ConnectionPtr openStore(const QString& folder, const QString& store) {
    return db::open(store::storeConnectionText(folder, store));
}

}  // namespace

void createAlerterStores(const QString& folder) {
    const QString password = store::StorePassword();
    // The INSERT is appended after the schema statements because its table must exist by then.
    createStore(QDir(folder).filePath(store::kConfigStore), password,
                store::schemaStatements(store::StoreKind::Config) +
                    QStringList{QStringLiteral("INSERT INTO QZ7TDataSource (TDTSID, TDTSName) VALUES "
                                               "(1, 'Siam Trading Co., Ltd.'), "
                                               "(2, 'บริษัท เชียงใหม่ฟู้ดส์ จำกัด'), (3, 'Bangkok Parts')")});
    // The group's alias PUR is repeated in the command's TCmdTCmGAlias, which ties the command to
    // its group; change both together.
    createStore(QDir(folder).filePath(store::kCommandStore), password,
                store::schemaStatements(store::StoreKind::CommandStore) +
                    QStringList{QStringLiteral("INSERT INTO QZ7TCommandGroup (TCmGAlias, TCmGName, TCmGShell) "
                                               "VALUES ('PUR', 'Purchasing', '%1')")
                                    .arg(QLatin1String(kErpClientFile)),
                                QStringLiteral("INSERT INTO QZ7TCommand (TCmdID, TCmdAlias, TCmdName, TCmdTCmGAlias) "
                                               "VALUES (2, 'PURPOAPPROVE', 'Purchase Order Approval', 'PUR')")});
    createStore(QDir(folder).filePath(store::kAlerterStore), password,
                store::schemaStatements(store::StoreKind::Alerter));
}

void addTask(const QString& folder, const QVariantMap& columns) {
    QStringList names;
    QVariantList values;
    // Names and values are filled in the same pass, so the n-th placeholder belongs to the n-th
    // column.
    for (auto it = columns.begin(); it != columns.end(); ++it) {
        names << it.key();
        values << (it.key() == QLatin1String("TALTUserPassword")
                       ? QVariant(crypto::encipherText(it.value().toString(), store::StorePassword()))
                       : it.value());
    }
    // One question mark is made per column: TALTID and TALTUserPassword give
    // "(TALTID,TALTUserPassword) VALUES (?,?)". Column names become part of the SQL text, while
    // values are bound.
    runInStore(folder, store::kAlerterStore,
               QStringLiteral("INSERT INTO QZ7TAlerterTask (%1) VALUES (%2)")
                   .arg(names.join(u','), QStringList(names.size(), QStringLiteral("?")).join(u',')),
               values);
}

void runInStore(const QString& folder, const QString& store, const QString& sql, const QVariantList& values) {
    openStore(folder, store)->execute(sql, values);
}

QVariant taskValue(const QString& folder, int id, const QString& column) {
    // A column name cannot be a bound parameter, so it is put into the text; the id is bound.
    return openStore(folder, store::kAlerterStore)
        ->scalar(QStringLiteral("SELECT %1 FROM QZ7TAlerterTask WHERE TALTID = ?").arg(column), {id});
}

int taskCount(const QString& folder) {
    return openStore(folder, store::kAlerterStore)->scalar(QStringLiteral("SELECT COUNT(*) FROM QZ7TAlerterTask")).toInt();
}

}  // namespace qz7::test
