#include <gtest/gtest.h>

#include "AccessFixtures.h"
#include "TestServers.h"
#include "db/Open.h"
#include "db/jet/JetFile.h"

using namespace qz7;
using db::NameQuoting;
using db::ParameterStyle;
using db::ServerKind;
using test::Server;
using test::TempFolder;

namespace {

// Holds every dialect's closing mark, so a quoting that does not double its own mark shows.
const QString kAwkwardName = QStringLiteral("a\"b`c]d");

TEST(Dialect, EachServerQuotesNamesItsOwnWay) {
    struct Case {
        ServerKind kind;
        const char* quoted;
    };
    const Case cases[] = {
        {ServerKind::None, "\"a\"\"b`c]d\""},     {ServerKind::PostgreSql, "\"a\"\"b`c]d\""},
        {ServerKind::Firebird, "\"a\"\"b`c]d\""}, {ServerKind::MySql, "`a\"b``c]d`"},
        {ServerKind::SqlServer, "[a\"b`c]]d]"},   {ServerKind::Sybase, "[a\"b`c]]d]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        const db::Dialect dialect = db::dialectOf(c.kind);
        EXPECT_EQ(db::quoteName(kAwkwardName, dialect.quoting), QString::fromUtf8(c.quoted));
        EXPECT_EQ(dialect.parameters, ParameterStyle::Placeholders);
    }
}

// A table named with every closing mark is made, filled and read through quoteIdentifier.
void expectQuotedNamesWork(db::Connection& connection) {
    const QString table = connection.quoteIdentifier(kAwkwardName);
    connection.execute(QStringLiteral("CREATE TABLE %1 (%2 INTEGER)").arg(table, table));
    connection.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(table, table), {7});
    EXPECT_EQ(connection.scalar(QStringLiteral("SELECT %1 FROM %2").arg(table, table)).toInt(), 7);
}

TEST(Dialect, StoresAndSqliteFilesSpeakStandardSql) {
    TempFolder folder;
    const QString store = folder.file(QStringLiteral("store.mdb"));
    const QString sqlite = folder.file(QStringLiteral("plain.sqlite"));
    test::createStore(store, QStringLiteral("pw"), {QStringLiteral("CREATE TABLE Other (x)")});
    test::createSqliteFile(sqlite, {});
    for (const QString& text : {QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;"
                                               "Jet OLEDB:Database Password=pw")
                                    .arg(store),
                                QStringLiteral("Provider=SQLite;Data Source=%1").arg(sqlite)}) {
        SCOPED_TRACE(text.toStdString());
        const db::ConnectionPtr connection = db::openUnpooled(text);
        EXPECT_EQ(connection->serverKind(), ServerKind::None);
        EXPECT_EQ(connection->dialect().quoting, NameQuoting::DoubleQuotes);
        EXPECT_EQ(connection->dialect().parameters, ParameterStyle::Placeholders);
        EXPECT_EQ(connection->jetFile(), nullptr);
        expectQuotedNamesWork(*connection);
    }
}

// The Jet reader reaches the file through the connection, and its names go in brackets.
TEST(Dialect, AnAccessFileHandsOutItsFileAndQuotesInBrackets) {
    TempFolder folder;
    QZ7_ACCESS_FIXTURE(path, folder, "nwind.mdb");
    const db::ConnectionPtr connection = db::open(test::jetConnectionText(path));
    EXPECT_EQ(connection->serverKind(), ServerKind::None);
    EXPECT_EQ(connection->dialect().quoting, NameQuoting::Brackets);
    EXPECT_EQ(connection->dialect().parameters, ParameterStyle::None);
    ASSERT_NE(connection->jetFile(), nullptr);
    EXPECT_TRUE(connection->jetFile()->userTables().contains(QStringLiteral("Order Details")));
    auto rows =
        connection->query(QStringLiteral("SELECT * FROM %1")
                              .arg(connection->quoteIdentifier(QStringLiteral("Order Details"))));
    EXPECT_TRUE(rows->next());
}

// Every driver reports the server it reaches, ODBC included, and a name quoted its way is taken
// as that name (double quotes on MySQL would make a text, brackets on PostgreSQL an error).
// MariaDB's own ODBC driver is left out: it names its server "MariaDB", which Qt's ODBC driver
// does not know, so such a source is taken for an unknown server.
TEST(Dialect, ServersSayWhatTheyAreThroughEveryDriver) {
    struct Case {
        Server server;
        bool odbc;
        ServerKind kind;
        NameQuoting quoting;
    };
    const Case cases[] = {
        {Server::PostgreSql, false, ServerKind::PostgreSql, NameQuoting::DoubleQuotes},
        {Server::PostgreSql, true, ServerKind::PostgreSql, NameQuoting::DoubleQuotes},
        {Server::MySql, false, ServerKind::MySql, NameQuoting::Backticks},
        {Server::Firebird, false, ServerKind::Firebird, NameQuoting::DoubleQuotes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(test::serverName(c.server) + (c.odbc ? " through ODBC" : ""));
        const QString native = test::requiredServerText(c.server);
        const db::ConnectionPtr connection =
            db::open(c.odbc ? test::odbcText(c.server, native) : native);
        EXPECT_EQ(connection->backend() == db::Backend::Odbc, c.odbc);
        EXPECT_EQ(connection->serverKind(), c.kind);
        EXPECT_EQ(connection->dialect().quoting, c.quoting);
        const QString from =
            c.server == Server::Firebird ? QStringLiteral(" FROM RDB$DATABASE") : QString();
        const QString name = connection->quoteIdentifier(kAwkwardName);
        auto cursor = connection->query(
            QStringLiteral("SELECT %1 FROM (SELECT 7 AS %1%2) t").arg(name, from));
        ASSERT_TRUE(cursor->next());
        EXPECT_EQ(cursor->value(0).toInt(), 7);
        EXPECT_EQ(cursor->columnName(0), kAwkwardName);
    }
}

}  // namespace
