/*
 * Holds the knowledge about each provider, free of widgets: which fields it uses, which of them
 * names its data source and which keys its connection text carries. The prompt asks the first two
 * to arrange and check its boxes, then passes all the fields to dataLinkText. These functions
 * switch on the provider separately, so a new provider has to be added to each of them and to the
 * list. Optional values go through put; Firebird and SQL Server first fold server and port into
 * the one Data Source value.
 */
#include "DataLinkText.h"

#include "db/ConnectionText.h"
#include "db/Error.h"

namespace qz7::ui {

namespace {

using Field = DataLinkField;
using Provider = DataLinkProvider;

// Adds key=value unless the value is empty: an absent key and an empty one mean the same to
// every backend, and the shorter text is the one the user expects to read.
void put(db::ConnectionText& text, const QString& key, const QString& value) {
    if (!value.isEmpty()) text.set(key, value);
}

// Firebird names host, port and file in one value: "host/port:file", "host:file" or, for a
// local database, just the file.
QString firebirdSource(const QString& server, const QString& port, const QString& file) {
    // With server "db1", port "3051" and file "/data/a.fdb" the result is "db1/3051:/data/a.fdb";
    // without the port it is "db1:/data/a.fdb".
    if (server.isEmpty() && port.isEmpty()) return file;
    // A port needs a host before it, so a port alone gives "localhost/3051:/data/a.fdb".
    const QString host = server.isEmpty() ? QStringLiteral("localhost") : server;
    return port.isEmpty() ? host + u':' + file : host + u'/' + port + u':' + file;
}

// SQL Server providers take the port after a comma in the server name.
QString sqlServerSource(const QString& server, const QString& port) {
    // With both empty this gives an empty value, and put then leaves Data Source out.
    if (port.isEmpty()) return server;
    // A port of "1433" without a server becomes "localhost,1433".
    return (server.isEmpty() ? QStringLiteral("localhost") : server) + u',' + port;
}

}  // namespace

// The prompt fills its list in this order, so the first entry is the one selected when it opens.
const QVector<DataLinkProvider>& dataLinkProviders() {
    static const QVector<Provider> providers{Provider::File,      Provider::PostgreSql,
                                             Provider::MySql,     Provider::Firebird,
                                             Provider::SqlServer, Provider::Odbc};
    return providers;
}

QString dataLinkProviderName(DataLinkProvider provider) {
    switch (provider) {
        case Provider::File:
            return QStringLiteral("Access/Jet database or store file");
        case Provider::PostgreSql:
            return QStringLiteral("PostgreSQL");
        case Provider::MySql:
            return QStringLiteral("MariaDB / MySQL");
        case Provider::Firebird:
            return QStringLiteral("Firebird / InterBase");
        case Provider::SqlServer:
            return QStringLiteral("SQL Server");
        case Provider::Odbc:
            return QStringLiteral("ODBC data source (DSN)");
    }
    return QString();
}

// The lists are static because callers hold them by reference. The prompt only asks whether a
// field is contained; the order of rows on screen comes from its addBox calls.
const QVector<DataLinkField>& dataLinkFieldsOf(DataLinkProvider provider) {
    static const QVector<Field> file{Field::File, Field::Password};
    static const QVector<Field> server{Field::Server, Field::Port, Field::Database, Field::User,
                                       Field::Password};
    static const QVector<Field> odbc{Field::Dsn, Field::User, Field::Password};
    switch (provider) {
        case Provider::File:
            return file;
        case Provider::Odbc:
            return odbc;
        case Provider::PostgreSql:
        case Provider::MySql:
        case Provider::Firebird:
        case Provider::SqlServer:
            return server;
    }
    return file;
}

// For Firebird this is the database, not the server: without a server the file alone still names a
// local database.
DataLinkField dataLinkSourceField(DataLinkProvider provider) {
    switch (provider) {
        case Provider::File:
            return Field::File;
        case Provider::Odbc:
            return Field::Dsn;
        case Provider::Firebird:
            return Field::Database;
        case Provider::PostgreSql:
        case Provider::MySql:
        case Provider::SqlServer:
            return Field::Server;
    }
    return Field::File;
}

// For PostgreSQL with server " db1 ", database "shop" and the rest empty, the keys are Provider,
// Data Source with "db1" and Initial Catalog with "shop"; Port, User ID and Password do not
// appear.
QString dataLinkText(const DataLinkFields& fields) {
    const QString server = fields.server.trimmed();
    const QString port = fields.port.trimmed();
    db::ConnectionText text;
    switch (fields.provider) {
        case Provider::File:
            text.set(QStringLiteral("Provider"), QStringLiteral("Microsoft.Jet.OLEDB.4.0"));
            put(text, QStringLiteral("Data Source"), fields.file);
            // Here the password belongs to the database file, so it has its own key and no user
            // goes with it.
            put(text, QStringLiteral("Jet OLEDB:Database Password"), fields.password);
            break;
        case Provider::PostgreSql:
        case Provider::MySql:
            text.set(QStringLiteral("Provider"), fields.provider == Provider::PostgreSql
                                                     ? QStringLiteral("PostgreSQL")
                                                     : QStringLiteral("MySQL"));
            put(text, QStringLiteral("Data Source"), server);
            put(text, QStringLiteral("Port"), port);
            put(text, QStringLiteral("Initial Catalog"), fields.database);
            put(text, QStringLiteral("User ID"), fields.user);
            put(text, QStringLiteral("Password"), fields.password);
            break;
        case Provider::Firebird:
            text.set(QStringLiteral("Provider"), QStringLiteral("Firebird"));
            // The database file is already part of Data Source, so no Initial Catalog or Port key
            // follows.
            put(text, QStringLiteral("Data Source"), firebirdSource(server, port, fields.database));
            put(text, QStringLiteral("User ID"), fields.user);
            put(text, QStringLiteral("Password"), fields.password);
            break;
        case Provider::SqlServer:
            text.set(QStringLiteral("Provider"), QStringLiteral("SQLOLEDB"));
            // The port travels inside the server name, hence no Port key as for PostgreSQL and
            // MySQL.
            put(text, QStringLiteral("Data Source"), sqlServerSource(server, port));
            put(text, QStringLiteral("Initial Catalog"), fields.database);
            put(text, QStringLiteral("User ID"), fields.user);
            put(text, QStringLiteral("Password"), fields.password);
            break;
        case Provider::Odbc:
            text.set(QStringLiteral("Provider"), QStringLiteral("MSDASQL"));
            put(text, QStringLiteral("DSN"), fields.dsn.trimmed());
            put(text, QStringLiteral("UID"), fields.user);
            put(text, QStringLiteral("PWD"), fields.password);
            break;
    }
    return text.toString();
}

QString dataLinkErrorMessage(const db::Error& error) {
    // The arg call with several strings fills all places in one pass, so a "%2" inside the error
    // text stays as it is.
    return QStringLiteral("Error #%1\r\n%2\r\n%3")
        .arg(QString::number(error.number()), error.text(), error.source());
}

}  // namespace qz7::ui
