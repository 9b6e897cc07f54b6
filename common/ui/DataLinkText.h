#pragma once

#include <QString>
#include <QVector>

namespace qz7::db {
class Error;
}

namespace qz7::ui {

// The kinds of data source the data-link prompt offers, in the order of its list.
enum class DataLinkProvider { File, PostgreSql, MySql, Firebird, SqlServer, Odbc };

// The boxes of the data-link prompt that a provider can use.
enum class DataLinkField { File, Server, Port, Database, User, Password, Dsn };

// What the user filled in; each provider reads only its own fields (dataLinkFieldsOf).
struct DataLinkFields {
    DataLinkProvider provider = DataLinkProvider::File;
    QString file;      // Access/Jet file, store or SQLite file
    QString server;    // host name or address
    QString port;      // empty: the provider's default
    QString database;  // database name; for Firebird the database file on the server
    QString user;
    QString password;
    QString dsn;  // ODBC data source name
};

// Every provider of the list, in order.
const QVector<DataLinkProvider>& dataLinkProviders();

// The name the list shows for a provider.
QString dataLinkProviderName(DataLinkProvider provider);

// The fields a provider needs, in the order the prompt shows them.
const QVector<DataLinkField>& dataLinkFieldsOf(DataLinkProvider provider);

// The field that names the data source of a provider, which a connection text cannot do
// without: the file, the server, the Firebird database file or the DSN.
DataLinkField dataLinkSourceField(DataLinkProvider provider);

// The connection text for the provider from its own fields, in the form db::open() reads. Empty
// fields are left out; values the text syntax would misread (';', a leading quote, outer
// blanks) are quoted. Server, port and DSN are trimmed, since blanks around them are never
// meant; passwords, paths and names are kept exactly as typed.
QString dataLinkText(const DataLinkFields& fields);

// The message for a failed data link: "Error #", the number, CR LF, the description, CR LF, the
// source. The connection layer keeps passwords out of its errors, so the message is safe to show.
QString dataLinkErrorMessage(const db::Error& error);

}  // namespace qz7::ui
