#include "ServerProviders.h"

#include "OdbcConnectString.h"
#include "ServerAddress.h"
#include "qtsql/QtSqlConnection.h"

namespace qz7::db {

namespace {

using Owned = std::unique_ptr<Connection>;

Owned openQtServer(const char* driver, Backend backend, const ServerAddress& address,
                   const ConnectionText& text) {
    QtSqlConnection::Settings settings;
    settings.driver = QLatin1String(driver);
    settings.host = address.host;
    settings.port = address.port;
    settings.databaseName = address.database;
    settings.user = serverUser(text);
    settings.password = serverPassword(text);
    return std::make_unique<QtSqlConnection>(settings, backend, serverLabel(address));
}

Owned openPostgres(const ConnectionText& text) {
    return openQtServer("QPSQL", Backend::PostgreSql, postgresAddress(text), text);
}

Owned openMysql(const ConnectionText& text) {
    return openQtServer("QMYSQL", Backend::MySql, mysqlAddress(text), text);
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

Owned openFirebird(const ConnectionText& text) {
    QtSqlConnection::Settings settings;
    settings.driver = QStringLiteral("QIBASE");
    settings.databaseName = firebirdDatabase(text);
    settings.user = serverUser(text);
    settings.password = serverPassword(text);
    settings.options = QStringLiteral("ISC_DPB_LC_CTYPE=UTF8");
    const QString role = firebirdRole(text);
    if (!role.isEmpty()) settings.options += QStringLiteral(";ISC_DPB_SQL_ROLE_NAME=") + role;
    return std::make_unique<QtSqlConnection>(settings, Backend::Firebird,
                                             shownLabel(settings.databaseName));
}

// The connection reports the server its ODBC driver reaches (QtSqlConnection::serverKind).
Owned openOdbc(const ConnectionText& text) {
    const OdbcTarget target = odbcTarget(text);
    QtSqlConnection::Settings settings;
    settings.driver = QStringLiteral("QODBC");
    settings.databaseName = target.connectString;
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
