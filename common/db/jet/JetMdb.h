#pragma once

// libmdb's header for the Jet backend's own files only; glib's header must come first because
// mdbtools.h includes it inside extern "C".
#include <glib.h>
#include <mdbtools.h>

#include <memory>

#include "JetFile.h"

namespace qz7::db {

class JetPages;

struct JetFile::Handle {
    MdbHandle* mdb = nullptr;
    JetPages* pages = nullptr;  // libmdb's reads of the file, freed with its last handle
    ~Handle() {
        if (mdb) mdb_close(mdb);
    }
};

struct HandleClose {
    void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
};
using HandlePtr = std::unique_ptr<MdbHandle, HandleClose>;

struct TableDefFree {
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};
using TableDefPtr = std::unique_ptr<MdbTableDef, TableDefFree>;

// The table read with its columns and indexes, or null when the file has no such table.
TableDefPtr readJetTable(MdbHandle* mdb, JetPages* pages, const QString& table);

// A row reader over its own clone of the handle. Throws db::Error when the table is missing.
std::unique_ptr<JetRows> openJetRows(MdbHandle* mdb, JetPages* pages, const QString& path,
                                     const QString& table);

// The table's definition read from an open table.
JetTableDef jetTableDefinition(MdbTableDef* table);

MdbCatalogEntry* findJetTable(MdbHandle* mdb, const QString& name);

}  // namespace qz7::db
