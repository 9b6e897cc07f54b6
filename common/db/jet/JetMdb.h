#pragma once

// libmdb's header for the Jet backend's own files only; glib's header must come first because
// mdbtools.h includes it inside extern "C".
#include <glib.h>
#include <mdbtools.h>

#include <memory>

#include "JetFile.h"

namespace qz7::db {

struct JetFile::Handle {
    MdbHandle* mdb = nullptr;
    ~Handle() {
        if (mdb) mdb_close(mdb);
    }
};

// A row reader over its own clone of the handle. Throws db::Error when the table is missing.
std::unique_ptr<JetRows> openJetRows(MdbHandle* mdb, const QString& path, const QString& table);

// The table's definition read from an open table.
JetTableDef jetTableDefinition(MdbTableDef* table);

MdbCatalogEntry* findJetTable(MdbHandle* mdb, const QString& name);

}  // namespace qz7::db
