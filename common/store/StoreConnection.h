#pragma once

#include <QString>

namespace qz7::store {

// "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<path>;Jet OLEDB:Database Password=<password>;"
// with the path in the platform's native form. Only builds text; never fails.
QString StoreConnectionString(const QString& path);
QString StoreConnectionString(const QString& path, const QString& password);

// The connection text of a named store in a folder, the name resolved without regard to case.
QString storeConnectionText(const QString& folder, const QString& fileName);

}  // namespace qz7::store
