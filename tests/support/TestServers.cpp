/*
 * Gives tests databases of their own on real servers. The environment supplies an administrative
 * connection text for each server; a scratch database derives its own text from that by swapping
 * in a unique name, creates the database, and drops it when it is destroyed. PostgreSQL and MySQL
 * do this through SQL on the administrative connection, Firebird through the isql-fb tool, so the
 * helpers take both texts and use the one their server needs.
 */
#include "TestServers.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <stdexcept>

#include "db/ConnectionText.h"
#include "db/Open.h"
#include "db/TextLiteral.h"

namespace qz7::test {

namespace {

const QString kCatalog = QStringLiteral("Initial Catalog");
const QString kSource = QStringLiteral("Data Source");

// Lower-case letters and digits only, so the name needs no quoting on any server.
QString uniqueName() {
    // The process id keeps test programs running at the same time apart, and the random number,
    // below 100000000, separates the databases within one process.
    return QStringLiteral("qz7t_%1_%2")
        .arg(QCoreApplication::applicationPid())
        .arg(QRandomGenerator::global()->generate() % 100000000u);
}

// Firebird makes and drops databases only through a client tool; the password goes on stdin.
void isql(const QString& script) {
    QProcess process;
    process.start(QStringLiteral("isql-fb"), {QStringLiteral("-q")});
    if (!process.waitForStarted()) throw std::runtime_error("isql-fb cannot be started");
    process.write(script.toUtf8());
    // Closing the input gives isql-fb its end of file, so it finishes after the script instead of
    // waiting for more.
    process.closeWriteChannel();
    process.waitForFinished(60000);
    const QByteArray errors = process.readAllStandardError();
    // Output on the error channel counts as a failure even when the exit code is 0.
    if (process.exitCode() != 0 || !errors.trimmed().isEmpty())
        throw std::runtime_error("isql-fb failed: " + errors.toStdString());
}

// Starts with a blank because the callers append it straight after the quoted database name. Both
// values go through textLiteral, since they land inside a script as SQL literals.
QString firebirdLogin(const QString& text) {
    const db::ConnectionText parsed = db::ConnectionText::parse(text);
    return QStringLiteral(" USER %1 PASSWORD %2")
        .arg(db::textLiteral(parsed.valueOf({QStringLiteral("User ID")})),
             db::textLiteral(parsed.valueOf({QStringLiteral("Password")})));
}

QString firebirdDatabase(const QString& text) {
    return db::ConnectionText::parse(text).dataSource();
}

void create(Server server, const QString& adminText, const QString& name, const QString& text) {
    switch (server) {
        case Server::PostgreSql:
            // The new database does not exist yet, so the statement runs on the administrative
            // connection. PostgreSQL accepts an encoding that differs from the template's only
            // with template0.
            db::open(adminText)->execute(
                QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(name));
            break;
        case Server::MySql:
            db::open(adminText)->execute(
                QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4").arg(name));
            break;
        case Server::Firebird:
            isql(QStringLiteral("CREATE DATABASE %1%2 DEFAULT CHARACTER SET UTF8;\n")
                     .arg(db::textLiteral(firebirdDatabase(text)), firebirdLogin(text)));
            break;
    }
}

void drop(Server server, const QString& adminText, const QString& name, const QString& text) {
    switch (server) {
        case Server::PostgreSql:
            // FORCE ends sessions still connected to the database; without it one leftover
            // connection would make the drop fail.
            db::open(adminText)->execute(
                QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
            break;
        case Server::MySql:
            db::open(adminText)->execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
            break;
        case Server::Firebird:
            // The tool has to connect to the database it drops, because Firebird's DROP DATABASE
            // acts on the current one.
            isql(QStringLiteral("CONNECT %1%2;\nDROP DATABASE;\n")
                     .arg(db::textLiteral(firebirdDatabase(text)), firebirdLogin(text)));
            break;
    }
}

}  // namespace

const char* serverVariable(Server server) {
    switch (server) {
        case Server::PostgreSql:
            return "QZ7_TEST_PG";
        case Server::MySql:
            return "QZ7_TEST_MYSQL";
        case Server::Firebird:
            return "QZ7_TEST_FIREBIRD";
    }
    return "";
}

std::string serverName(Server server) {
    switch (server) {
        case Server::PostgreSql:
            return "PostgreSql";
        case Server::MySql:
            return "MySql";
        case Server::Firebird:
            return "Firebird";
    }
    return "";
}

QString serverText(Server server) {
    return qEnvironmentVariable(serverVariable(server));
}

QString requiredServerText(Server server) {
    const QString text = serverText(server);
    if (text.isEmpty())
        throw std::runtime_error(std::string(serverVariable(server)) +
                                 " is not set: start the servers with scripts/test-servers start "
                                 "and source its env file");
    return text;
}

QString withDatabase(Server server, const QString& text, const QString& database) {
    db::ConnectionText parsed = db::ConnectionText::parse(text);
    if (server == Server::Firebird) {
        const QString source = parsed.dataSource();
        // Splits at the first colon: "localhost:/srv/t/main.fdb" with the database "x" becomes
        // "localhost:/srv/t/x.fdb". Without a colon indexOf gives -1, so the prefix is empty and
        // the whole source is taken as the path.
        const QString folder = QFileInfo(source.mid(source.indexOf(u':') + 1)).path();
        parsed.set(kSource, source.left(source.indexOf(u':') + 1) + folder + u'/' + database +
                                QStringLiteral(".fdb"));
    } else {
        parsed.set(kCatalog, database);
    }
    return parsed.toString();
}

QString odbcText(Server server, const QString& text) {
    if (server == Server::Firebird)
        throw std::invalid_argument("no Firebird ODBC driver is installed for the tests");
    const db::ConnectionText native = db::ConnectionText::parse(text);
    // The data source is passed on as Server, so for PostgreSQL and MariaDB it must hold just the
    // host, with the port under its own key.
    return QStringLiteral("Provider=MSDASQL;Driver={%1};Server=%2;Port=%3;Database=%4;UID=%5;PWD=%6")
        .arg(server == Server::PostgreSql ? QStringLiteral("PostgreSQL Unicode")
                                          : QStringLiteral("MariaDB Unicode"),
             native.dataSource(), native.value(QStringLiteral("Port")), native.value(kCatalog),
             native.value(QStringLiteral("User ID")), native.value(QStringLiteral("Password")));
}

ScratchDatabase::ScratchDatabase(Server server) : server_(server), name_(uniqueName()) {
    // A missing variable throws here, before a database has been made. create() comes last because
    // it needs the finished text_.
    const QString admin = requiredServerText(server);
    text_ = withDatabase(server, admin, name_);
    create(server, admin, name_, text_);
}

ScratchDatabase::~ScratchDatabase() {
    try {
        // Uses serverText, which gives an empty text where requiredServerText would throw.
        // Exceptions are caught because one leaving a destructor would end the whole test program.
        drop(server_, serverText(server_), name_, text_);
    } catch (const std::exception&) {
        // A database left behind goes with the test servers' folder.
    }
}

void ScratchDatabase::run(const QStringList& statements) const {
    // One connection serves the whole list, so session settings made by an early statement still
    // hold for later ones.
    const db::ConnectionPtr connection = db::openUnpooled(text_);
    for (const QString& sql : statements) connection->execute(sql);
}

}  // namespace qz7::test
