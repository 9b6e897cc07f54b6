#include "OdbcConnectString.h"

#include <QList>
#include <QPair>

#include "ServerAddress.h"

namespace qz7::db {

namespace {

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

// SQL Server and Sybase providers go through FreeTDS's ODBC driver.
OdbcTarget tdsTarget(const ConnectionText& text) {
    const bool sybase = isSybaseProvider(text.provider());
    const ServerAddress address = tdsAddress(text, sybase);
    OdbcAttributes odbc;
    odbc.set(QStringLiteral("Driver"), text.value(QStringLiteral("Driver")).isEmpty()
                                           ? QStringLiteral("FreeTDS")
                                           : text.value(QStringLiteral("Driver")));
    odbc.set(QStringLiteral("Server"), address.host);
    if (address.port > 0) odbc.set(QStringLiteral("Port"), QString::number(address.port));
    odbc.set(QStringLiteral("Database"), address.database);
    odbc.set(QStringLiteral("UID"), serverUser(text));
    odbc.set(QStringLiteral("PWD"), serverPassword(text));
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
    static const QStringList kOledbOnly =
        QStringList{QStringLiteral("Provider"), QStringLiteral("Persist Security Info"),
                    QStringLiteral("Extended Properties"), QStringLiteral("Data Source")} +
        connectTimeoutKeys();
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
        throw badConnectionText(text, QStringLiteral("names no DSN, Driver or Data Source"));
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

}  // namespace qz7::db
