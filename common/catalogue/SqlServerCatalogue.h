#pragma once

#include "ServerCatalogue.h"

namespace qz7::catalogue {

// The catalogue of a SQL Server database reached through ODBC (FreeTDS): the tables and views of
// the user's default schema, read from the sys catalogue views in four queries. SQL Server 2005
// or later; Sybase ASE has no sys views and no reader.
class SqlServerCatalogue : public ServerCatalogue {
public:
    explicit SqlServerCatalogue(db::ConnectionPtr connection)
        : ServerCatalogue(std::move(connection)) {}

    // (table, column) rows of the tables and views whose name equals the bound parameter without
    // regard to case, each table's columns in declared order.
    static QString matchingColumnsSql();

protected:
    CatalogueRows readRows(db::Connection& connection) override;
    QString firstRowSql(const QString& quotedView) const override;
};

}  // namespace qz7::catalogue
