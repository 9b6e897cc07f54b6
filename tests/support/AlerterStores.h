#pragma once

#include <QString>
#include <QVariantMap>

namespace qz7::test {

// The three stores the alerter opens, created in folder with their real tables and keyed with the
// process's store password:
// - config.dat: companies 1 "Siam Trading Co., Ltd.", 2 "บริษัท เชียงใหม่ฟู้ดส์ จำกัด", 3 "Bangkok Parts";
// - QZ7Command.dat: group PUR whose program is kErpClientFile, and the command PURPOAPPROVE
//   "Purchase Order Approval" in it;
// - QZ7Alerter.dat: no task.
void createAlerterStores(const QString& folder);

// The ERP client's file name in the command register.
inline const char* const kErpClientFile = "QZ7Purchase.exe";

// Adds a task row with the given columns (TALTID and any others; TALTUserPassword as typed, it is
// enciphered with the store password here).
void addTask(const QString& folder, const QVariantMap& columns);

// Runs one statement in a store of folder (keyed with the store password).
void runInStore(const QString& folder, const QString& store, const QString& sql, const QVariantList& values = {});

// One column of a task, as the store holds it; null when there is no such task.
QVariant taskValue(const QString& folder, int id, const QString& column);

// Number of rows of QZ7TAlerterTask.
int taskCount(const QString& folder);

}  // namespace qz7::test
