#pragma once

#include <QStringList>
#include <memory>
#include <optional>

#include "SchemaCatalogue.h"

namespace qz7::catalogue {

// The database server behind a connection, as far as a catalogue reader exists for it. ODBC
// connections are judged by the server their driver reports.
enum class ServerKind { None, PostgreSql, MySql, Firebird, SqlServer };

ServerKind serverKind(const db::Connection& connection);

// The reader for a server connection; null when the connection reaches no server with a reader.
std::unique_ptr<SchemaCatalogue> openServerCatalogue(const db::ConnectionPtr& connection);

// The column names of a server table or view in declared order, or nothing when there is none of
// that name. The name is looked up in the server's catalogue, exactly first, then without regard
// to case (PostgreSQL and Firebird fold unquoted names, so "Customer" finds customer or
// CUSTOMER); a failed lookup never breaks the connection's open transaction.
// Call only when serverKind() is not None.
std::optional<QStringList> serverColumnNames(db::Connection& connection, const QString& table);

}  // namespace qz7::catalogue
