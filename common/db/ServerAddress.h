#pragma once

#include <QString>

#include "ConnectionText.h"
#include "Error.h"

namespace qz7::db {

// Where a text points on a server: its host, port (-1 when the text names none) and database.
struct ServerAddress {
    QString host;
    int port = -1;
    QString database;
};

// The login of a server text under any of the providers' spellings (docs/connections.md): User
// ID, UID, User, User Name or Username; Password or PWD.
QString serverUser(const ConnectionText& text);
QString serverPassword(const ConnectionText& text);

// The seconds a server may take to answer a login, from Connect Timeout (or Connection Timeout):
// 15 when the text gives none, the data-link prompt's default; 0 waits without end, as it does
// for every OLE DB and ODBC provider. Throws for anything but a whole number of seconds.
int connectTimeout(const ConnectionText& text);
// The keys the timeout goes by, which no driver is given as they stand.
const QStringList& connectTimeoutKeys();

// A text that names no usable server: the message says what is missing, with the provider.
Error badConnectionText(const ConnectionText& text, const QString& what);

// The PostgreSQL OLE DB Provider names the database "Location"; PGNP and ours "Initial Catalog".
ServerAddress postgresAddress(const ConnectionText& text);
// MySQLProv names the server "Location" and the database "Data Source"; without Location the
// keys mean what they mean for the other servers.
ServerAddress mysqlAddress(const ConnectionText& text);
// Firebird's database as its client takes it: "host/port:path", "host:path", or a local path
// or alias.
QString firebirdDatabase(const ConnectionText& text);
// SQL Server's "tcp:host\instance,port" or Sybase's "host:port" (port 5000 when none is given).
ServerAddress tdsAddress(const ConnectionText& text, bool sybase);

// "host:port/database", the name of a server database in messages; never the password.
QString serverLabel(const ServerAddress& address);
// A name for messages made of the text's values; one that runs into a password (its ';'
// forgotten: "Data Source=db1 Password=x") is shown masked.
QString shownLabel(const QString& label);

}  // namespace qz7::db
