#include "CatalogueStore.h"

#include "db/Open.h"
#include "store/StoreConnection.h"
#include "store/StoreFiles.h"

namespace qz7::publisher {

namespace {

// The previous catalogue goes first, views before tables, each list before its dependencies.
const char* const kEmptyStatements[] = {
    "DELETE from Viewlist",
    "DELETE from ViewDepend",
    "DELETE from Tablelist",
    "DELETE from TableDepend",
};

const QString kInsertTable = QStringLiteral(
    "INSERT INTO TableList (TableNo, TableDateCreated, TableName, TableKeyPrefix, TableKEYIDEN, "
    "TableSQLScript) VALUES (?, ?, ?, ?, ?, ?)");
const QString kInsertTableDepend =
    QStringLiteral("INSERT INTO TableDepend (TableName, TableDepend) VALUES (?, ?)");
const QString kInsertView = QStringLiteral(
    "INSERT INTO ViewList (ViewNo, ViewDateCreated, ViewName, ViewSQLScript, ViewDepend, "
    "ViewDependOn) VALUES (?, ?, ?, ?, ?, ?)");
const QString kInsertViewDepend =
    QStringLiteral("INSERT INTO ViewDepend (ViewName, ViewDepend) VALUES (?, ?)");

// A database that keeps no creation dates reports an invalid date; the field then stays null.
QVariant dateValue(const QDateTime& created) {
    return created.isValid() ? QVariant(created) : QVariant();
}

QVariant optionalText(const std::optional<QString>& text) {
    return text ? QVariant(*text) : QVariant();
}

}  // namespace

CatalogueStore::CatalogueStore(const QString& storeFolder)
    : connection_(db::open(
          store::StoreConnectionString(store::storePath(storeFolder, store::kCatalogueStore)))),
      lock_(storeFolder) {
    connection_->begin();
    try {
        for (const char* statement : kEmptyStatements)
            connection_->execute(QString::fromLatin1(statement));
    } catch (...) {
        // The destructor does not run for a half-built object, so the deletions are undone here.
        connection_->rollback();
        throw;
    }
}

CatalogueStore::~CatalogueStore() {
    if (committed_ || !connection_->inTransaction()) return;
    try {
        connection_->rollback();
    } catch (...) {
        // Already unwinding from the run's error; the pool drops a connection it cannot roll back.
    }
}

void CatalogueStore::addTable(int tableNo, const QDateTime& created, const QString& name,
                              const QString& keyPrefix, const QString& script) {
    connection_->execute(kInsertTable, {tableNo, dateValue(created), name, keyPrefix,
                                        QString(QLatin1String("")), script});
}

void CatalogueStore::addTableDepend(const QString& table, const QString& depend) {
    connection_->execute(kInsertTableDepend, {table, depend});
}

void CatalogueStore::addView(int viewNo, const QDateTime& created, const QString& name,
                             const QString& script, const std::optional<QString>& depend,
                             const std::optional<QString>& dependOn) {
    connection_->execute(kInsertView, {viewNo, dateValue(created), name, script,
                                       optionalText(depend), optionalText(dependOn)});
}

void CatalogueStore::addViewDepend(const QString& view, const QString& depend) {
    connection_->execute(kInsertViewDepend, {view, depend});
}

void CatalogueStore::commit() {
    connection_->commit();
    committed_ = true;
}

}  // namespace qz7::publisher
