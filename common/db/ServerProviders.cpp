#include "ServerProviders.h"

#include <QSqlDriver>

#include "PasswordMask.h"
#include "qtsql/QtSqlConnection.h"

namespace qz7::db {

namespace {

using Owned = std::unique_ptr<Connection>;

const QStringList kHostKeys{QStringLiteral("Data Source"), QStringLiteral("Server"),
                            QStringLiteral("Host"), QStringLiteral("Address"),
                            QStringLiteral("Addr")};
const QStringList kDatabaseKeys{QStringLiteral("Initial Catalog"), QStringLiteral("Database"),
                                QStringLiteral("Catalog")};
const QStringList kUserKeys{QStringLiteral("User ID"), QStringLiteral("UID"),
                            QStringLiteral("User"), QStringLiteral("User Name"),
                            QStringLiteral("Username")};
const QStringList kPasswordKeys{QStringLiteral("Password"), QStringLiteral("PWD")};
const QString kLocation = QStringLiteral("Location");

struct Address {
    QString host;
    int port = -1;
    QString database;
};

Error badText(const ConnectionText& text, const QString& what) {
    return Error(errc::kBadConnectionText,
                 QStringLiteral("The connection text (provider %1) %2.")
                     .arg(maskedConnectionText(text.provider()), what),
                 QStringLiteral("Connection text"));
}

int portOf(const ConnectionText& text) {
    const QString value = text.value(QStringLiteral("Port")).trimmed();
    if (value.isEmpty()) return -1;
    bool ok = false;
    const int port = value.toInt(&ok);
    if (!ok || port <= 0 || port > 65535)
        throw badText(text, QStringLiteral("gives no valid Port"));
    return port;
}

Address requireHost(const ConnectionText& text, Address address) {
    address.host = address.host.trimmed();
    address.database = address.database.trimmed();
    if (address.host.isEmpty())
        throw badText(text, QStringLiteral("names no server (Data Source)"));
    if (address.port < 0) address.port = portOf(text);
    return address;
}

// A name for messages made of the text's values; one that runs into a password (its ';'
// forgotten: "Data Source=db1 Password=x") is shown masked.
QString shownLabel(const QString& label) {
    return maskedConnectionText(label);
}

// "host:port/database", the name of a server database in messages; never the password.
QString serverLabel(const Address& address) {
    QString label = address.host;
    if (address.port > 0) label += u':' + QString::number(address.port);
    return shownLabel(label + u'/' + address.database);
}

Owned openQtServer(const char* driver, Backend backend, const Address& address,
                   const ConnectionText& text, const QString& options = QString()) {
    QtSqlConnection::Settings settings;
    settings.driver = QLatin1String(driver);
    settings.host = address.host;
    settings.port = address.port;
    settings.databaseName = address.database;
    settings.user = text.valueOf(kUserKeys);
    settings.password = text.valueOf(kPasswordKeys);
    settings.options = options;
    return std::make_unique<QtSqlConnection>(settings, backend, serverLabel(address));
}

// The PostgreSQL OLE DB Provider names the database "Location"; PGNP and ours "Initial Catalog".
Owned openPostgres(const ConnectionText& text) {
    const Address address = requireHost(
        text, {text.valueOf(kHostKeys), -1, text.valueOf(kDatabaseKeys + QStringList{kLocation})});
    return openQtServer("QPSQL", Backend::PostgreSql, address, text);
}

// MySQLProv names the server "Location" and the database "Data Source"; without Location the
// keys mean what they mean for the other servers.
Owned openMysql(const ConnectionText& text) {
    const bool location = text.has(kLocation);
    const Address address =
        location ? Address{text.value(kLocation), -1,
                           text.valueOf(kDatabaseKeys + QStringList{QStringLiteral("Data Source")})}
                 : Address{text.valueOf(kHostKeys), -1, text.valueOf(kDatabaseKeys)};
    return openQtServer("QMYSQL", Backend::MySql, requireHost(text, address), text);
}

// A Windows drive ("C:") is no host.
bool startsWithDrive(const QString& path) {
    return path.size() >= 2 && path.at(0).isLetter() && path.at(1) == u':';
}

// Firebird names a database "host/port:path", "host:path" or a local path or alias. A Data Source
// that holds only a host takes the path from Initial Catalog / Database; Port goes after the host.
QString firebirdDatabase(const ConnectionText& text) {
    QString source = text.valueOf(kHostKeys).trimmed();
    const QString catalog = text.valueOf(kDatabaseKeys).trimmed();
    if (source.isEmpty() && catalog.isEmpty())
        throw badText(text, QStringLiteral("names no database (Data Source)"));
    const int colon = startsWithDrive(source) ? -1 : source.indexOf(u':');
    QString host = colon < 0 ? (catalog.isEmpty() ? QString() : source) : source.left(colon);
    QString path = colon < 0 ? (catalog.isEmpty() ? source : catalog) : source.mid(colon + 1);
    const int port = portOf(text);
    if (!host.isEmpty() && port > 0 && !host.contains(u'/')) host += u'/' + QString::number(port);
    return host.isEmpty() ? path : host + u':' + path;
}

// The Role as the driver's options take it. The driver splits its options at ';' and reads each
// part as KEY=VALUE, so a role holding ';' would set options of its own choosing (the character
// set, another role); '=' and control characters have no place in a role name either. Such a
// role is refused, and the message does not repeat it.
QString firebirdRole(const ConnectionText& text) {
    const QString role = text.value(QStringLiteral("Role")).trimmed();
    for (const QChar c : role)
        if (c == u';' || c == u'=' || c.category() == QChar::Other_Control)
            throw badText(text, QStringLiteral("gives a Role holding ';', '=' or a control character, which the "
                                               "Firebird driver cannot take as one role name"));
    return role;
}

Owned openFirebird(const ConnectionText& text) {
    QtSqlConnection::Settings settings;
    settings.driver = QStringLiteral("QIBASE");
    settings.databaseName = firebirdDatabase(text);
    settings.user = text.valueOf(kUserKeys);
    settings.password = text.valueOf(kPasswordKeys);
    settings.options = QStringLiteral("ISC_DPB_LC_CTYPE=UTF8");
    const QString role = firebirdRole(text);
    if (!role.isEmpty()) settings.options += QStringLiteral(";ISC_DPB_SQL_ROLE_NAME=") + role;
    return std::make_unique<QtSqlConnection>(settings, Backend::Firebird,
                                             shownLabel(settings.databaseName));
}

// QODBC reaches many kinds of servers; names are quoted the way the one behind the driver does.
class OdbcConnection : public QtSqlConnection {
public:
    using QtSqlConnection::QtSqlConnection;
    QString quoteIdentifier(const QString& name) const override {
        switch (database().driver()->dbmsType()) {
            case QSqlDriver::MSSqlServer:
            case QSqlDriver::Sybase:
                return u'[' + QString(name).replace(u']', QStringLiteral("]]")) + u']';
            case QSqlDriver::MySqlServer:
                return u'`' + QString(name).replace(u'`', QStringLiteral("``")) + u'`';
            default:
                return Connection::quoteIdentifier(name);
        }
    }
};

Owned openOdbc(const ConnectionText& text) {
    const OdbcTarget target = odbcTarget(text);
    QtSqlConnection::Settings settings;
    settings.driver = QStringLiteral("QODBC");
    settings.databaseName = target.connectString;
    return std::make_unique<OdbcConnection>(settings, Backend::Odbc, target.dataSource);
}

// An ODBC attribute value, in braces when it holds what would end or open one.
QString odbcValue(const QString& value) {
    if (value.startsWith(u'{') && value.endsWith(u'}')) return value;
    const bool plain = !value.contains(u';') && !value.contains(u'{') && !value.contains(u'}') &&
                       value.trimmed() == value;
    return plain ? value : u'{' + QString(value).replace(u'}', QStringLiteral("}}")) + u'}';
}

QString unbraced(const QString& value) {
    return value.startsWith(u'{') && value.endsWith(u'}') ? value.mid(1, value.size() - 2) : value;
}

// Attributes in order; a later value of the same key (without regard to case) replaces the earlier.
class OdbcAttributes {
public:
    void set(const QString& key, const QString& value) {
        if (value.isEmpty()) return;
        for (auto& item : items_)
            if (item.first.compare(key, Qt::CaseInsensitive) == 0) {
                item.second = value;
                return;
            }
        items_.append({key, value});
    }
    QString value(const QString& key) const {
        for (const auto& item : items_)
            if (item.first.compare(key, Qt::CaseInsensitive) == 0) return unbraced(item.second);
        return QString();
    }
    // No trailing ';': MariaDB's driver takes one as the start of an empty attribute.
    QString toString() const {
        QStringList parts;
        for (const auto& item : items_) parts << item.first + u'=' + odbcValue(item.second);
        return parts.join(u';');
    }

private:
    QList<QPair<QString, QString>> items_;
};

bool isSybaseProvider(const QString& provider) {
    return provider.startsWith(QLatin1String("ASEOLEDB"), Qt::CaseInsensitive) ||
           provider.startsWith(QLatin1String("Sybase."), Qt::CaseInsensitive);
}

bool isMsdasql(const QString& provider) {
    return provider.startsWith(QLatin1String("MSDASQL"), Qt::CaseInsensitive);
}

// "tcp:host\instance,port" (SQL Server) or "host:port" (Sybase): the host part and the port.
Address tdsAddress(const ConnectionText& text, bool sybase) {
    QString source = text.valueOf(kHostKeys).trimmed();
    if (source.startsWith(QLatin1String("tcp:"), Qt::CaseInsensitive)) source = source.mid(4);
    int split = source.lastIndexOf(u',');
    if (split < 0 && sybase) split = source.lastIndexOf(u':');
    Address address{source, -1, text.valueOf(kDatabaseKeys)};
    if (split > 0) {
        bool ok = false;
        address.port = source.mid(split + 1).trimmed().toInt(&ok);
        if (!ok) throw badText(text, QStringLiteral("gives no valid port in its Data Source"));
        address.host = source.left(split);
    }
    address = requireHost(text, address);
    if (address.port < 0 && sybase)
        address.port = 5000;  // ASE's usual port; FreeTDS has no default for TDS 5.0
    return address;
}

// SQL Server and Sybase providers go through FreeTDS's ODBC driver.
OdbcTarget tdsTarget(const ConnectionText& text) {
    const bool sybase = isSybaseProvider(text.provider());
    const Address address = tdsAddress(text, sybase);
    OdbcAttributes odbc;
    odbc.set(QStringLiteral("Driver"), text.value(QStringLiteral("Driver")).isEmpty()
                                           ? QStringLiteral("FreeTDS")
                                           : text.value(QStringLiteral("Driver")));
    odbc.set(QStringLiteral("Server"), address.host);
    if (address.port > 0) odbc.set(QStringLiteral("Port"), QString::number(address.port));
    odbc.set(QStringLiteral("Database"), address.database);
    odbc.set(QStringLiteral("UID"), text.valueOf(kUserKeys));
    odbc.set(QStringLiteral("PWD"), text.valueOf(kPasswordKeys));
    const QString version = text.value(QStringLiteral("TDS_Version"));
    odbc.set(
        QStringLiteral("TDS_Version"),
        version.isEmpty() ? (sybase ? QStringLiteral("5.0") : QStringLiteral("7.4")) : version);
    odbc.set(QStringLiteral("ClientCharset"), QStringLiteral("UTF-8"));
    return {odbc.toString(), serverLabel(address)};
}

// OLE DB's names for the ODBC attributes an MSDASQL text may carry.
QString odbcKeyFor(const QString& key) {
    static const QList<QPair<QString, QString>> names{
        {QStringLiteral("User ID"), QStringLiteral("UID")},
        {QStringLiteral("Password"), QStringLiteral("PWD")},
        {QStringLiteral("Initial Catalog"), QStringLiteral("Database")}};
    for (const auto& name : names)
        if (name.first.compare(key, Qt::CaseInsensitive) == 0) return name.second;
    return key;
}

// The ODBC string inside Extended Properties; its faults are placed within that value.
ConnectionText extendedProperties(const ConnectionText& text) {
    try {
        return ConnectionText::parse(text.value(QStringLiteral("Extended Properties")));
    } catch (const Error& error) {
        throw Error(error.number(), QStringLiteral("In Extended Properties: ") + error.text(),
                    error.source());
    }
}

// MSDASQL passes its ODBC attributes through: DSN= or Driver= texts, Data Source as the DSN,
// and an ODBC string inside Extended Properties.
OdbcTarget msdasqlTarget(const ConnectionText& text) {
    static const QStringList kOledbOnly{
        QStringLiteral("Provider"), QStringLiteral("Persist Security Info"),
        QStringLiteral("Extended Properties"), QStringLiteral("Data Source")};
    OdbcAttributes odbc;
    const ConnectionText extended = extendedProperties(text);
    for (const auto& item : extended.items()) odbc.set(odbcKeyFor(item.first), item.second);
    for (const auto& item : text.items())
        if (!kOledbOnly.contains(item.first, Qt::CaseInsensitive))
            odbc.set(odbcKeyFor(item.first), item.second);
    if (odbc.value(QStringLiteral("DSN")).isEmpty() &&
        odbc.value(QStringLiteral("Driver")).isEmpty())
        odbc.set(QStringLiteral("DSN"), text.dataSource().trimmed());
    const QString dsn = odbc.value(QStringLiteral("DSN"));
    const QString driver = odbc.value(QStringLiteral("Driver"));
    if (dsn.isEmpty() && driver.isEmpty())
        throw badText(text, QStringLiteral("names no DSN, Driver or Data Source"));
    const QString server = odbc.value(QStringLiteral("Server"));
    const QString where = server.isEmpty() ? odbc.value(QStringLiteral("Database"))
                                           : server + u'/' + odbc.value(QStringLiteral("Database"));
    const QString label = dsn.isEmpty() ? driver : QStringLiteral("DSN ") + dsn;
    return {odbc.toString(), shownLabel(where.isEmpty() ? label : label + u' ' + where)};
}

}  // namespace

OdbcTarget odbcTarget(const ConnectionText& text) {
    return isMsdasql(text.provider()) ? msdasqlTarget(text) : tdsTarget(text);
}

const std::vector<ServerProvider>& serverProviders() {
    static const std::vector<ServerProvider> table{
        {"PostgreSQL OLE DB Provider", openPostgres},
        {"PGNP.1", openPostgres},
        {"PGNP", openPostgres},
        {"PostgreSQL", openPostgres},
        {"MySQLProv", openMysql},
        {"MySQL", openMysql},
        {"MariaDB", openMysql},
        {"LCPI.IBProvider.3", openFirebird},
        {"LCPI.IBProvider", openFirebird},
        {"IBProvider", openFirebird},
        {"Firebird", openFirebird},
        {"InterBase", openFirebird},
        {"SQLOLEDB", openOdbc},
        {"SQLOLEDB.1", openOdbc},
        {"SQLNCLI", openOdbc},
        {"SQLNCLI10", openOdbc},
        {"SQLNCLI11", openOdbc},
        {"MSOLEDBSQL", openOdbc},
        {"SQLServer", openOdbc},
        {"ASEOLEDB", openOdbc},
        {"Sybase.ASEOLEDBProvider", openOdbc},
        {"MSDASQL", openOdbc},
        {"MSDASQL.1", openOdbc},
    };
    return table;
}

}  // namespace qz7::db
