#pragma once

#include <QStringList>
#include <optional>

#include "db/Connection.h"

namespace qz7::catalogue {

// Whether serverColumnNames() can look tables up on the connection: it reaches a server whose
// catalogue is read here (PostgreSQL, MySQL, Firebird, SQL Server; through ODBC as well).
bool hasServerColumnLookup(const db::Connection& connection);

// The column names of a server table or view in declared order, or nothing when there is none of
// that name. The name is looked up in the server's catalogue, exactly first, then without regard
// to case (PostgreSQL and Firebird fold unquoted names, so "Customer" finds customer or
// CUSTOMER); a failed lookup never breaks the connection's open transaction.
// Call only when hasServerColumnLookup() holds.
std::optional<QStringList> serverColumnNames(db::Connection& connection, const QString& table);

// A server table as the lookup above finds it: its name as the server stores it (to quote it in
// statements) and its columns in declared order.
struct ServerTable {
    QString name;
    QStringList columns;
};
std::optional<ServerTable> serverTable(db::Connection& connection, const QString& table);

}  // namespace qz7::catalogue
