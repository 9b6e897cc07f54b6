#pragma once

#include "ServerCatalogue.h"

namespace qz7::catalogue {

// The catalogue of a PostgreSQL database: the tables and views of the current schema (the first
// schema of the search_path that exists, normally public), read from pg_catalog in four queries.
// Needs PostgreSQL 12 or later. Works over QPSQL and over ODBC.
class PostgresCatalogue : public ServerCatalogue {
public:
    explicit PostgresCatalogue(db::ConnectionPtr connection)
        : ServerCatalogue(std::move(connection)) {}

    // (table, column) rows of the tables and views whose name equals the bound parameter without
    // regard to case, each table's columns in declared order; a table without columns gives one
    // row with a null column.
    static QString matchingColumnsSql();

protected:
    CatalogueRows readRows(db::Connection& connection) override;
    QString firstRowSql(const QString& quotedView) const override;
};

}  // namespace qz7::catalogue
