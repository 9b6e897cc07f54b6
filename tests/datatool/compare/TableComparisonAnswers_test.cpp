// The run reads each catalogue once and answers GetFieldCount from it where it can. These tests
// pin that it finds exactly what the plain procedure finds, where every question is a
// GetFieldCount on its own connection: names that differ in letter case, tables that share a
// name with a view, on every kind of source the catalogue reads.
#include <gtest/gtest.h>

#include "AccessFixtures.h"
#include "SalesSchema.h"
#include "TestServers.h"
#include "TestSupport.h"
#include "catalogue/SchemaCatalogue.h"
#include "compare/CompareLines.h"
#include "compare/TableComparison.h"
#include "db/Open.h"
#include "import/JetImport.h"
#include "runtime/DataHelper.h"
#include "store/StoreConnection.h"

using namespace qz7;
using runtime::DataHelper;
using test::Server;

namespace {

const QString kPassword = QStringLiteral("answers-pass");

// The comparison step by step as the compare window's procedure gives it.
QStringList plainProcedure(const QString& from, const QString& to) {
    QStringList lines;
    const auto a = catalogue::openCatalogue(db::open(from));
    for (const catalogue::Entry& table : a->entries()) {
        if (table.type != QLatin1String("TABLE")) continue;
        const qint16 n = DataHelper::GetFieldCount(table.name, to, 0);
        if (n == -1)
            lines << compare::tableNotFoundLine(table.name);
        else if (table.columns.size() != n)
            lines << compare::fieldCountLine(table.name, table.columns.size(), n);
    }
    const auto b = catalogue::openCatalogue(db::open(to));
    for (const catalogue::Entry& table : b->entries())
        if (table.type == QLatin1String("TABLE") &&
            DataHelper::GetFieldCount(table.name, from, 0) == -1)
            lines << compare::noLongerUsedLine(table.name);
    return lines;
}

class Collector : public compare::CompareSink {
public:
    void clearLines() override { lines.clear(); }
    void addLine(const QString& line) override { lines << line; }
    QStringList lines;
};

QStringList run(const QString& from, const QString& to) {
    Collector sink;
    compare::runTableComparison({from, to, true}, sink);
    return sink.lines;
}

// Both directions give the lines of the plain procedure, in the same order, and some lines.
void expectSameAnswers(const QString& one, const QString& other) {
    for (const auto& [from, to] : {std::pair{one, other}, std::pair{other, one}}) {
        const QStringList expected = plainProcedure(from, to);
        EXPECT_FALSE(expected.isEmpty());
        EXPECT_EQ(run(from, to), expected) << expected.join(u'\n').toStdString();
    }
}

// Tables named like the sales schema's in other letter case, a table named like a view, a view
// named like a table, and a table of its own.
const QStringList kLookAlikes{
    "CREATE TABLE zone (a, b)",         "CREATE TABLE Customer (a)",
    "CREATE TABLE orderhead (a, b, c)", "CREATE TABLE \"Cust's Note\" (x)",
    "CREATE TABLE vcustomer (a)",       "CREATE VIEW OrderLine AS SELECT 1 AS x",
    "CREATE TABLE Extra (a)",
};

class AnswersOnServers : public ::testing::TestWithParam<Server> {
protected:
    void TearDown() override { db::closeIdleConnections(); }
    test::TempFolder folder;
};

TEST_P(AnswersOnServers, StoreAndServerDatabase) {
    test::ScratchDatabase server(GetParam());
    server.run(test::salesSchema(GetParam()));
    const QString path = folder.file(QStringLiteral("QZ7database.mdb"));
    test::createStore(path, kPassword, kLookAlikes);
    expectSameAnswers(store::StoreConnectionString(path, kPassword), server.connectionText());
}

INSTANTIATE_TEST_SUITE_P(Servers, AnswersOnServers,
                         ::testing::Values(Server::PostgreSql, Server::MySql, Server::Firebird),
                         [](const auto& info) { return test::serverName(info.param); });

TEST(AnswersOnFiles, AccessFileAndStore) {
    test::TempFolder folder;
    QZ7_ACCESS_FIXTURE(source, folder, "nwind.mdb");
    const QString path = folder.file(QStringLiteral("QZ7database.mdb"));
    import::importJetFile(source, QString(), path, kPassword);
    {
        // The store drifts from the file: a table dropped, one renamed in other letter case, a
        // column added, a table and a view of its own.
        const db::ConnectionPtr store =
            db::openUnpooled(store::StoreConnectionString(path, kPassword));
        for (const char* sql :
             {"DROP TABLE Shippers", "ALTER TABLE Categories RENAME TO CATEGORIES_x",
              "ALTER TABLE CATEGORIES_x RENAME TO CATEGORIES",
              "ALTER TABLE Suppliers ADD COLUMN Rating INTEGER", "CREATE TABLE Extra (a)",
              "CREATE VIEW Orders2 AS SELECT 1 AS x"})
            store->execute(QString::fromUtf8(sql));
    }
    expectSameAnswers(test::jetConnectionText(source),
                      store::StoreConnectionString(path, kPassword));
    db::closeIdleConnections();
}

TEST(AnswersOnFiles, SqliteFiles) {
    test::TempFolder folder;
    const QString one = folder.file(QStringLiteral("one.db"));
    const QString other = folder.file(QStringLiteral("other.db"));
    test::createSqliteFile(
        one, {"CREATE TABLE Zone (a)", "CREATE TABLE Customer (a, b)", "CREATE TABLE OrderHead (a)",
              "CREATE TABLE OrderLine (a, b)", "CREATE VIEW VCustomer AS SELECT a FROM Customer"});
    test::createSqliteFile(other, kLookAlikes);
    expectSameAnswers(QStringLiteral("Provider=SQLite;Data Source=") + one,
                      QStringLiteral("Provider=SQLite;Data Source=") + other);
}

}  // namespace
