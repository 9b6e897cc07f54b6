#pragma once

#include "ServerCatalogue.h"

namespace qz7::catalogue {

// The catalogue of a MySQL or MariaDB database: the tables and views of the current database,
// read from information_schema in four queries. Works over QMYSQL and over ODBC.
class MysqlCatalogue : public ServerCatalogue {
public:
    explicit MysqlCatalogue(db::ConnectionPtr connection)
        : ServerCatalogue(std::move(connection)) {}

    // (table, column) rows of the tables and views whose name equals the bound parameter without
    // regard to case, each table's columns in declared order.
    static QString matchingColumnsSql();

protected:
    CatalogueRows readRows(db::Connection& connection) override;
    QString firstRowSql(const QString& quotedView) const override;
};

}  // namespace qz7::catalogue
