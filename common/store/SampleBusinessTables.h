#pragma once

#include "db/Connection.h"

namespace qz7::store {

// Creates and fills the sample ERP business tables and views of a system database: customers,
// suppliers, items, sales, purchasing and the general ledger, with single-column and composite
// foreign keys, self-references, indexes and views that read views. The delivered copy has one
// table and one column that the copy in use lacks, and the copy in use one table of its own.
void addSampleBusinessTables(db::Connection& store, bool delivered);

}  // namespace qz7::store
