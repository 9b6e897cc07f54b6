#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "db/Connection.h"
#include "publisher/PublishLock.h"

namespace qz7::publisher {

// The publisher's catalogue store QZ7DataTool.mdb during one run: opened, the folder's publish
// lock taken, a transaction begun and the previous catalogue deleted on construction; rows added by the walk; committed at the
// end. Destroying it without commit() rolls the run back, so the previous catalogue stays.
class CatalogueStore {
public:
    explicit CatalogueStore(const QString& storeFolder);
    ~CatalogueStore();

    void addTable(int tableNo, const QDateTime& created, const QString& name, const QString& keyPrefix,
                  const QString& script);
    void addTableDepend(const QString& table, const QString& depend);
    void addView(int viewNo, const QDateTime& created, const QString& name, const QString& script,
                 const std::optional<QString>& depend, const std::optional<QString>& dependOn);
    void addViewDepend(const QString& view, const QString& depend);

    db::Connection& connection() { return *connection_; }
    void commit();

private:
    db::ConnectionPtr connection_;
    PublishLock lock_;  // after the store opened, so a missing store is reported as such
    bool committed_ = false;
};

}  // namespace qz7::publisher
