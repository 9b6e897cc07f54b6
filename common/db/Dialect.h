#pragma once

#include <QString>

namespace qz7::db {

// The database server behind a connection. None for the files (store, SQLite, Access) and for an
// ODBC source whose driver reports a server not named here.
enum class ServerKind { None, PostgreSql, MySql, Firebird, SqlServer, Sybase };

// How a dialect delimits a name: "name" (standard SQL), `name` (MySQL/MariaDB) or [name]
// (SQL Server, Sybase, Access).
enum class NameQuoting { DoubleQuotes, Backticks, Brackets };

// How statements take values: '?' (or ':name') placeholders that the driver binds, or none at
// all (an Access file is read without an SQL engine).
enum class ParameterStyle { Placeholders, None };

// What SQL written for a connection has to follow.
struct Dialect {
    NameQuoting quoting = NameQuoting::DoubleQuotes;
    ParameterStyle parameters = ParameterStyle::Placeholders;
};

// The dialect of a server; None (the SQLite files, an unknown ODBC server) speaks standard SQL.
Dialect dialectOf(ServerKind kind);

// The name between the quoting's marks, a closing mark inside it doubled.
QString quoteName(const QString& name, NameQuoting quoting);

}  // namespace qz7::db
