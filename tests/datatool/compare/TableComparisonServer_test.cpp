// The comparison against a PostgreSQL server (scripts/test-servers): names as the server matches
// them, a store against a server database, and what happens when To changes during a run.
#include <gtest/gtest.h>

#include <functional>

#include "TestServers.h"
#include "TestSupport.h"
#include "compare/CompareLines.h"
#include "compare/TableComparison.h"
#include "db/ConnectionText.h"
#include "db/Open.h"
#include "store/StoreConnection.h"

using namespace qz7;
using compare::CompareError;
using compare::Side;
using test::ScratchDatabase;
using test::Server;

namespace {

class Collector : public compare::CompareSink {
public:
    void clearLines() override { lines.clear(); }
    void addLine(const QString& line) override { lines << line; }
    void pump() override {
        if (onPump) onPump();
    }
    QStringList lines;
    std::function<void()> onPump;
};

// Connections the server holds to one database, the asking one left out.
int connectionsTo(const ScratchDatabase& database) {
    return db::open(test::requiredServerText(Server::PostgreSql))
        ->scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = ?"),
                 {database.name()})
        .toInt();
}

class TableComparisonServer : public ::testing::Test {
protected:
    void TearDown() override { db::closeIdleConnections(); }

    QStringList run(const QString& from, const QString& to) {
        compare::runTableComparison({from, to, true}, sink);
        return sink.lines;
    }
    QString storeText(const QStringList& statements) {
        const QString path = folder.file(QStringLiteral("QZ7database.mdb"));
        test::createStore(path, QStringLiteral("server-pass"), statements);
        return store::StoreConnectionString(path, QStringLiteral("server-pass"));
    }

    test::TempFolder folder;
    Collector sink;
};

// PostgreSQL keeps the letter case of quoted names; a name is found exactly, else without
// regard to case, as the server's own lookup of an unquoted name would find it.
TEST_F(TableComparisonServer, MixedCaseNamesMatchAsTheServerMatchesThem) {
    ScratchDatabase from(Server::PostgreSql);
    ScratchDatabase to(Server::PostgreSql);
    from.run({"CREATE TABLE \"Stock\" (a int, b int)", "CREATE TABLE \"Item\" (a int)",
              "CREATE TABLE \"Lot\" (a int)", "CREATE VIEW \"VStock\" AS SELECT a FROM \"Stock\""});
    to.run({"CREATE TABLE stock (a int, b int, c int)", "CREATE TABLE \"Item\" (a int)",
            "CREATE TABLE item (a int, b int)", "CREATE TABLE \"LOTS\" (a int)"});
    EXPECT_EQ(compare::sortedLines(run(from.connectionText(), to.connectionText())),
              (QStringList{"0 - Lot -  Table Not Found.", "1 - LOTS -  No Longer use Table",
                           "2 - Stock New Fields / Exist Fields = 2 / 3"}));
}

TEST_F(TableComparisonServer, StoreAgainstAServerDatabase) {
    ScratchDatabase to(Server::PostgreSql);
    to.run({"CREATE TABLE qz7tcustomer (tcuscode varchar(20), tcusname varchar(100))",
            "CREATE TABLE qz7tlegacy (x int)",
            "CREATE VIEW qz7vcustomer AS SELECT tcuscode FROM qz7tcustomer"});
    const QString from =
        storeText({"CREATE TABLE QZ7TCustomer (TCusCode TEXT, TCusName TEXT, TCusPhone TEXT)",
                   "CREATE TABLE QZ7TItem (TItmCode TEXT)",
                   "CREATE VIEW QZ7VItem AS SELECT TItmCode FROM QZ7TItem"});
    EXPECT_EQ(
        compare::sortedLines(run(from, to.connectionText())),
        (QStringList{"0 - QZ7TItem -  Table Not Found.", "1 - qz7tlegacy -  No Longer use Table",
                     "2 - QZ7TCustomer New Fields / Exist Fields = 3 / 2"}));
}

// The run holds one connection to each database, not one per table it asks about.
TEST_F(TableComparisonServer, OneConnectionPerDatabaseDuringARun) {
    ScratchDatabase from(Server::PostgreSql);
    ScratchDatabase to(Server::PostgreSql);
    QStringList tables;
    for (int i = 0; i < 12; ++i) tables << QStringLiteral("CREATE TABLE t%1 (a int)").arg(i);
    from.run(tables);
    to.run(tables.mid(3));
    QList<std::pair<int, int>> held;
    sink.onPump = [&] { held.append({connectionsTo(from), connectionsTo(to)}); };
    EXPECT_EQ(run(from.connectionText(), to.connectionText()).size(), 3);
    ASSERT_EQ(held.size(), 12 + 9);
    for (const auto& [fromConnections, toConnections] : held) {
        EXPECT_EQ(fromConnections, 1);
        EXPECT_EQ(toConnections, 1);
    }
    EXPECT_EQ(connectionsTo(from), 0);
    EXPECT_EQ(connectionsTo(to), 0);
}

// A To table dropped while the run goes on: the run compares with the catalogue it read at its
// start, so its lines describe To as it was then.
TEST_F(TableComparisonServer, ToTableDroppedDuringTheRun) {
    ScratchDatabase to(Server::PostgreSql);
    to.run({"CREATE TABLE a (x int, y int)", "CREATE TABLE b (x int)", "CREATE TABLE c (x int)"});
    const QString from =
        storeText({"CREATE TABLE a (x)", "CREATE TABLE b (x)", "CREATE TABLE d (x)"});
    int pumps = 0;
    sink.onPump = [&] {
        if (++pumps == 1) to.run({"DROP TABLE c", "DROP TABLE b"});
    };
    EXPECT_EQ(run(from, to.connectionText()),
              (QStringList{"2 - a New Fields / Exist Fields = 1 / 2", "0 - d -  Table Not Found.",
                           "1 - c -  No Longer use Table"}));
    EXPECT_EQ(pumps, 6);
}

// To's server ends the run's connection half-way: the run stops with To named and keeps the
// lines found before.
TEST_F(TableComparisonServer, ToConnectionLostDuringTheRun) {
    ScratchDatabase to(Server::PostgreSql);
    to.run({"CREATE TABLE a (x int, y int)", "CREATE TABLE b (x int)"});
    const QString from =
        storeText({"CREATE TABLE a (x)", "CREATE TABLE b (x)", "CREATE TABLE c (x)"});
    sink.onPump = [&] {
        if (!sink.lines.isEmpty() && connectionsTo(to) > 0)
            db::open(test::requiredServerText(Server::PostgreSql))
                ->scalar(QStringLiteral("SELECT count(pg_terminate_backend(pid)) FROM "
                                        "pg_stat_activity WHERE datname = ?"),
                         {to.name()});
    };
    try {
        run(from, to.connectionText());
        FAIL() << "the run ended without an error";
    } catch (const CompareError& error) {
        EXPECT_EQ(error.side(), Side::To);
        EXPECT_TRUE(error.text().startsWith("To database: ")) << error.text().toStdString();
        EXPECT_FALSE(error.text().contains(
            db::ConnectionText::parse(to.connectionText()).value(QStringLiteral("Password"))));
    }
    EXPECT_EQ(sink.lines, QStringList{"2 - a New Fields / Exist Fields = 1 / 2"});
}

}  // namespace
