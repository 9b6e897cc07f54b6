/*
 * Reads a server's host, port, database, login and login timeout out of a parsed connection text,
 * without contacting the server. Each provider family has its own address function, because the
 * same key can mean different things to them. The PostgreSQL, MySQL and TDS ones gather raw values
 * and finish in requireHost, which trims them, insists on a host and falls back to the Port key;
 * the Firebird one builds a single database string instead. Unusable values are thrown as
 * badConnectionText, and its messages and the labels pass through maskedConnectionText.
 */
#include "ServerAddress.h"

#include "PasswordMask.h"

namespace qz7::db {

namespace {

// The keys each part goes by in the texts of the different providers; the first one present wins.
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
constexpr int kDefaultConnectTimeout = 15;
constexpr int kLongestConnectTimeout = 86400;  // a day; more is no timeout but a typing error

// A missing or blank Port gives -1, while 0 is refused like text or 65536, so -1 can only mean
// that no port was given.
int portOf(const ConnectionText& text) {
    const QString value = text.value(QStringLiteral("Port")).trimmed();
    if (value.isEmpty()) return -1;
    bool ok = false;
    const int port = value.toInt(&ok);
    if (!ok || port <= 0 || port > 65535)
        throw badConnectionText(text, QStringLiteral("gives no valid Port"));
    return port;
}

ServerAddress requireHost(const ConnectionText& text, ServerAddress address) {
    address.host = address.host.trimmed();
    address.database = address.database.trimmed();
    if (address.host.isEmpty())
        throw badConnectionText(text, QStringLiteral("names no server (Data Source)"));
    // A port already taken from the Data Source wins, and the Port key is then not read at all.
    if (address.port < 0) address.port = portOf(text);
    return address;
}

// A Windows drive ("C:") is no host.
bool startsWithDrive(const QString& path) {
    // Without this test "C:\data\a.fdb" would be split into host "C" and a path. The price is that
    // a host name of one letter before the colon is read as a drive.
    return path.size() >= 2 && path.at(0).isLetter() && path.at(1) == u':';
}

}  // namespace

QString serverUser(const ConnectionText& text) {
    return text.valueOf(kUserKeys);
}

QString serverPassword(const ConnectionText& text) {
    return text.valueOf(kPasswordKeys);
}

const QStringList& connectTimeoutKeys() {
    static const QStringList keys{QStringLiteral("Connect Timeout"),
                                  QStringLiteral("Connection Timeout")};
    return keys;
}

int connectTimeout(const ConnectionText& text) {
    const QString value = text.valueOf(connectTimeoutKeys()).trimmed();
    if (value.isEmpty()) return kDefaultConnectTimeout;
    bool ok = false;
    const int seconds = value.toInt(&ok);
    if (!ok || seconds < 0 || seconds > kLongestConnectTimeout)
        throw badConnectionText(
            text, QStringLiteral("gives no valid Connect Timeout (whole seconds, 0 to %1)")
                      .arg(kLongestConnectTimeout));
    return seconds;
}

Error badConnectionText(const ConnectionText& text, const QString& what) {
    return Error(errc::kBadConnectionText,
                 QStringLiteral("The connection text (provider %1) %2.")
                     .arg(maskedConnectionText(text.provider()), what),
                 QStringLiteral("Connection text"));
}

ServerAddress postgresAddress(const ConnectionText& text) {
    // Location comes last, so it names the database only when none of the usual database keys
    // does.
    return requireHost(
        text, {text.valueOf(kHostKeys), -1, text.valueOf(kDatabaseKeys + QStringList{kLocation})});
}

ServerAddress mysqlAddress(const ConnectionText& text) {
    const bool location = text.has(kLocation);
    const ServerAddress address =
        location ? ServerAddress{text.value(kLocation), -1,
                                 text.valueOf(kDatabaseKeys +
                                              QStringList{QStringLiteral("Data Source")})}
                 : ServerAddress{text.valueOf(kHostKeys), -1, text.valueOf(kDatabaseKeys)};
    return requireHost(text, address);
}

// A Data Source that holds only a host takes the path from Initial Catalog / Database; Port goes
// after the host.
QString firebirdDatabase(const ConnectionText& text) {
    QString source = text.valueOf(kHostKeys).trimmed();
    const QString catalog = text.valueOf(kDatabaseKeys).trimmed();
    if (source.isEmpty() && catalog.isEmpty())
        throw badConnectionText(text, QStringLiteral("names no database (Data Source)"));
    // The first colon splits, so "srv:C:\data\a.fdb" gives host "srv" and keeps the drive in the
    // path.
    const int colon = startsWithDrive(source) ? -1 : source.indexOf(u':');
    // With no colon, the source is the host only if a catalog supplies the path; alone, as in
    // "employee", it is itself the path or alias.
    QString host = colon < 0 ? (catalog.isEmpty() ? QString() : source) : source.left(colon);
    QString path = colon < 0 ? (catalog.isEmpty() ? source : catalog) : source.mid(colon + 1);
    const int port = portOf(text);
    // A host holding '/' already carries its port: "srv/3051:/data/a.fdb" stays as it is, while
    // "srv" with Port=3051 becomes "srv/3051".
    if (!host.isEmpty() && port > 0 && !host.contains(u'/')) host += u'/' + QString::number(port);
    return host.isEmpty() ? path : host + u':' + path;
}

ServerAddress tdsAddress(const ConnectionText& text, bool sybase) {
    QString source = text.valueOf(kHostKeys).trimmed();
    // The prefix must go before the separators are searched, or Sybase's colon search would split
    // "tcp:db1" and take "db1" for the port.
    if (source.startsWith(QLatin1String("tcp:"), Qt::CaseInsensitive)) source = source.mid(4);
    // A comma is preferred to a colon, and a named instance stays with the host:
    // "tcp:db1\SALES,1433" gives host "db1\SALES" and port 1433.
    int split = source.lastIndexOf(u',');
    if (split < 0 && sybase) split = source.lastIndexOf(u':');
    ServerAddress address{source, -1, text.valueOf(kDatabaseKeys)};
    if (split > 0) {
        bool ok = false;
        address.port = source.mid(split + 1).trimmed().toInt(&ok);
        if (!ok)
            throw badConnectionText(text, QStringLiteral("gives no valid port in its Data Source"));
        address.host = source.left(split);
    }
    address = requireHost(text, address);
    // This has to follow requireHost, so that the Port key is tried before the default. For SQL
    // Server the port stays -1 when none is given.
    if (address.port < 0 && sybase)
        address.port = 5000;  // ASE's usual port; FreeTDS has no default for TDS 5.0
    return address;
}

QString serverLabel(const ServerAddress& address) {
    QString label = address.host;
    if (address.port > 0) label += u':' + QString::number(address.port);
    return shownLabel(label + u'/' + address.database);
}

QString shownLabel(const QString& label) {
    return maskedConnectionText(label);
}

}  // namespace qz7::db
