#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace qz7::store {

// What a store file holds. The delivered copies (NQZ7...) share the layout of the stores in use.
enum class StoreKind { SystemDatabase, CommandStore, Catalogue, Alerter, Config };

struct StoreRole {
    StoreKind kind;
    bool
        delivered;  // NQZ7database.mdb and NQZ7command.dat: the source side of a system-data update
};

// The role of a store file, by name without regard to letter case; empty for a name that is no
// store.
std::optional<StoreRole> storeRoleOf(const QString& fileName);

// The statements that create the tables, indexes and views of a store of that kind, in order.
const QStringList& schemaStatements(StoreKind kind);

}  // namespace qz7::store
