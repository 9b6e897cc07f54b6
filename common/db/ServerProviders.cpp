#include "ServerProviders.h"

#include "FirebirdProbe.h"
#include "OdbcConnectString.h"
#include "ServerAddress.h"
#include "qtsql/QtSqlConnection.h"

namespace qz7::db {

namespace {

using Owned = std::unique_ptr<Connection>;

// The driver's own connect option bounds the login; without one a server that accepts the
// connection and never answers keeps the program waiting for good.
void limitLogin(QtSqlConnection::Settings& settings, const char* option,
                const ConnectionText& text) {
    settings.connectTimeout = connectTimeout(text);
    if (!settings.options.isEmpty()) settings.options += u';';
    settings.options += QLatin1String(option) + u'=' + QString::number(settings.connectTimeout);
}

Owned openQtServer(const char* driver, const char* timeoutOption, Backend backend,
                   const ServerAddress& address, const ConnectionText& text) {
    QtSqlConnection::Settings settings;
    settings.driver = QLatin1String(driver);
    settings.host = address.host;
    settings.port = address.port;
    settings.databaseName = address.database;
    settings.user = serverUser(text);
    settings.password = serverPassword(text);
    limitLogin(settings, timeoutOption, text);
    return std::make_unique<QtSqlConnection>(settings, backend, serverLabel(address));
}

// libpq applies the limit to each address of the host in turn.
Owned openPostgres(const ConnectionText& text) {
    return openQtServer("QPSQL", "connect_timeout", Backend::PostgreSql, postgresAddress(text),
                        text);
}

// MariaDB's client applies it to the connect and to the server's greeting.
Owned openMysql(const ConnectionText& text) {
    return openQtServer("QMYSQL", "MYSQL_OPT_CONNECT_TIMEOUT", Backend::MySql, mysqlAddress(text),
                        text);
}

// The Role as the driver's options take it. The driver splits its options at ';' and reads each
// part as KEY=VALUE, so a role holding ';' would set options of its own choosing (the character
// set, another role); '=' and control characters have no place in a role name either. Such a
// role is refused, and the message does not repeat it.
QString firebirdRole(const ConnectionText& text) {
    const QString role = text.value(QStringLiteral("Role")).trimmed();
    for (const QChar c : role)
        if (c == u';' || c == u'=' || c.category() == QChar::Other_Control)
            throw badConnectionText(
                text,
                QStringLiteral("gives a Role holding ';', '=' or a control character, which the "
                               "Firebird driver cannot take as one role name"));
    return role;
}

// QIBASE takes no connect timeout, so the server is asked for its answer first (FirebirdProbe).
Owned openFirebird(const ConnectionText& text) {
    QtSqlConnection::Settings settings;
    settings.driver = QStringLiteral("QIBASE");
    settings.databaseName = firebirdDatabase(text);
    settings.user = serverUser(text);
    settings.password = serverPassword(text);
    settings.options = QStringLiteral("ISC_DPB_LC_CTYPE=UTF8");
    const QString role = firebirdRole(text);
    if (!role.isEmpty()) settings.options += QStringLiteral(";ISC_DPB_SQL_ROLE_NAME=") + role;
    const QString label = shownLabel(settings.databaseName);
    requireFirebirdAnswer(settings.databaseName, connectTimeout(text), label);
    return std::make_unique<QtSqlConnection>(settings, Backend::Firebird, label);
}

// The connection reports the server its ODBC driver reaches (QtSqlConnection::serverKind).
// The login timeout holds for the drivers that honour it (FreeTDS, psqlODBC).
Owned openOdbc(const ConnectionText& text) {
    const OdbcTarget target = odbcTarget(text);
    QtSqlConnection::Settings settings;
    settings.driver = QStringLiteral("QODBC");
    settings.databaseName = target.connectString;
    limitLogin(settings, "SQL_ATTR_LOGIN_TIMEOUT", text);
    return std::make_unique<QtSqlConnection>(settings, Backend::Odbc, target.dataSource);
}

}  // namespace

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
