#pragma once

#include "ServerCatalogue.h"

namespace qz7::catalogue {

// The catalogue of a Firebird database: its user tables and views, read from the RDB$ system
// tables in four queries. Needs Firebird 3 or later (identity columns); Firebird keeps no
// creation dates.
class FirebirdCatalogue : public ServerCatalogue {
public:
    explicit FirebirdCatalogue(db::ConnectionPtr connection)
        : ServerCatalogue(std::move(connection)) {}

    // (table, column) rows of the tables and views whose name equals the bound parameter without
    // regard to case, each table's columns in declared order. Names come padded with blanks.
    static QString matchingColumnsSql();

protected:
    CatalogueRows readRows(db::Connection& connection) override;
    QString firstRowSql(const QString& quotedView) const override;
};

}  // namespace qz7::catalogue
