#pragma once

#include <QString>

#include "ConnectionText.h"

namespace qz7::db {

// What an ODBC open is given: the driver's connection string (with the password) and the text
// that names the source in messages (without it).
struct OdbcTarget {
    QString connectString;
    QString dataSource;
};

// The ODBC target of a text whose provider goes through ODBC: SQL Server and Sybase texts become
// FreeTDS strings, MSDASQL passes its ODBC attributes through. Throws db::Error when the text
// names no server or data source.
OdbcTarget odbcTarget(const ConnectionText& text);

}  // namespace qz7::db
