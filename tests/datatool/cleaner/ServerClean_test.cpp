#include <gtest/gtest.h>

#include <QRegularExpression>
#include <memory>

#include "CleanerTestSupport.h"
#include "SalesSchema.h"
#include "SqlScript.h"
#include "TestServers.h"
#include "TestSupport.h"

using namespace qz7;
using cleaner::CleanResult;
using test::RecordingSink;
using test::Server;

namespace {

QStringList salesRows(Server server) {
    QStringList rows;
    // MySQL reads double-quoted names only in ANSI_QUOTES mode.
    if (server == Server::MySql)
        rows << "SET SESSION sql_mode = CONCAT(@@sql_mode, ',ANSI_QUOTES')";
    rows
        << R"(INSERT INTO "Zone" ("ZoneCode", "ZoneName") VALUES ('N', 'North'))"
        << R"(INSERT INTO "Customer" ("CustName", "CustCode", "CustZone") VALUES ('Ann', 'A1', 'N'))"
        << R"(INSERT INTO "OrderHead" VALUES ('B1', 1, 1))"
        << R"(INSERT INTO "OrderLine" VALUES ('B1', 1, 1, NULL, 'pen'))"
        << R"(INSERT INTO "OrderLine" VALUES ('B1', 1, 2, 1, 'ink'))";
    return rows;
}

// Each test gets a fresh database with the sales schema and a few rows.
class ServerClean : public ::testing::TestWithParam<Server> {
protected:
    void SetUp() override {
        database_ = std::make_unique<test::ScratchDatabase>(GetParam());
        database_->run(test::salesSchema(GetParam()));
        database_->run(salesRows(GetParam()));
        schemaBefore_ = test::schemaSnapshot(text());
        rowsBefore_ = test::rowSnapshot(text());
    }

    const QString& text() const { return database_->connectionText(); }
    bool irreversible() const { return GetParam() == Server::MySql; }

    // Yes to the first question, and to MySQL's second one.
    RecordingSink yes() const {
        RecordingSink sink;
        sink.answers = irreversible() ? std::deque<bool>{true, true} : std::deque<bool>{true};
        return sink;
    }

    CleanResult clean(RecordingSink& sink) {
        return cleaner::runClean(text(), test::cleanOptions(folder_.path()), sink);
    }

    // The undo script's statements; Firebird's closing COMMIT is the caller's to give.
    void runUndo(const QString& script) {
        const db::ConnectionPtr connection = db::openUnpooled(text());
        db::Transaction transaction(*connection);
        for (const QString& statement :
             test::sqlScriptStatements(QString::fromUtf8(test::fileBytes(script))))
            if (!(GetParam() == Server::Firebird && statement.endsWith(QLatin1String("COMMIT"))))
                connection->execute(statement);
        transaction.commit();
    }

    void expectUnchanged() {
        EXPECT_EQ(test::schemaSnapshot(text()), schemaBefore_);
        EXPECT_EQ(test::rowSnapshot(text()), rowsBefore_);
    }

    test::TempFolder folder_;
    std::unique_ptr<test::ScratchDatabase> database_;
    QStringList schemaBefore_;
    QStringList rowsBefore_;
};

std::string paramName(const ::testing::TestParamInfo<Server>& info) {
    return test::serverName(info.param);
}

// Lines come pass by pass; the per-table counter is 0 in pass 1 and counts from 1 after.
void expectPassOrder(const QStringList& lines) {
    const QRegularExpression form(
        QStringLiteral("^(\\d+) - (\\d+) - .* - Deleting (FKEY|KEY|INDEX) "));
    const QStringList passes{"FKEY", "KEY", "INDEX"};
    int pass = 0;
    int item = 0;
    for (const QString& line : lines) {
        const QRegularExpressionMatch match = form.match(line);
        ASSERT_TRUE(match.hasMatch()) << line.toStdString();
        const int linePass = static_cast<int>(passes.indexOf(match.captured(3)));
        EXPECT_GE(linePass, pass) << line.toStdString();
        pass = linePass;
        EXPECT_GT(match.captured(1).toInt(), item) << line.toStdString();
        item = match.captured(1).toInt();
        EXPECT_EQ(match.captured(2) == QLatin1String("0"), pass == 0) << line.toStdString();
    }
}

TEST_P(ServerClean, RemovesEveryKeyAndIndexAndTheUndoScriptPutsThemBack) {
    RecordingSink sink = yes();
    const CleanResult result = clean(sink);
    ASSERT_EQ(result.outcome, CleanResult::Outcome::Done) << result.error.toStdString();
    EXPECT_EQ(test::keysAndIndexesLeft(text()), 0);
    EXPECT_EQ(test::rowSnapshot(text()), rowsBefore_);
    expectPassOrder(sink.lines);
    // Cust's Note has no keys; Customer's primary key is counted before its foreign key.
    ASSERT_FALSE(sink.lines.isEmpty());
    EXPECT_EQ(sink.lines.first(), "2 - 0 - Customer - Deleting FKEY fk_cust_zone");
    EXPECT_EQ(sink.events.filter(QStringLiteral("ask Irreversible")).size(),
              irreversible() ? 1 : 0);

    runUndo(result.undoScript);
    expectUnchanged();

    RecordingSink again = yes();
    EXPECT_EQ(clean(again).outcome, CleanResult::Outcome::Done);
    EXPECT_EQ(again.lines.size(), sink.lines.size());
}

// Half-way through pass 2 the run stops; where the engine changes its catalogue in the
// transaction, nothing of the run is left.
TEST_P(ServerClean, AFailureHalfWayLeavesTheDatabaseAsItWas) {
    RecordingSink sink = yes();
    sink.onPump = [&sink](int lines) {
        if (lines > 1 && sink.lines.back().contains(QLatin1String("Deleting KEY")))
            throw db::Error(3251, QStringLiteral("The run was stopped."));
    };
    const CleanResult result = clean(sink);
    ASSERT_EQ(result.outcome, CleanResult::Outcome::Failed);
    EXPECT_FALSE(sink.events.contains("end"));
    ASSERT_EQ(sink.messages.size(), 1);
    if (!irreversible()) {
        EXPECT_EQ(sink.messages.first(), "The run was stopped.");
        expectUnchanged();
        return;
    }
    // MySQL keeps what went before the failure and says so; the undo script puts it back.
    EXPECT_TRUE(result.kept);
    EXPECT_TRUE(sink.messages.first().contains(QLatin1String("stay removed")))
        << sink.messages.first().toStdString();
    EXPECT_NE(test::schemaSnapshot(text()), schemaBefore_);
    runUndo(result.undoScript);
    expectUnchanged();
}

INSTANTIATE_TEST_SUITE_P(Servers, ServerClean,
                         ::testing::Values(Server::PostgreSql, Server::MySql, Server::Firebird),
                         paramName);

// A key that another schema's foreign key needs cannot be dropped: PostgreSQL refuses it half-way
// and the rollback takes back everything before it.
TEST(PostgresClean, AKeyThatCannotBeDroppedRollsEverythingBack) {
    test::ScratchDatabase database(Server::PostgreSql);
    database.run(test::salesSchema(Server::PostgreSql));
    database.run(salesRows(Server::PostgreSql));
    database.run(
        {R"(CREATE SCHEMA "other")",
         R"(CREATE TABLE "other"."Visit" ("Zone" VARCHAR(4) REFERENCES public."Zone" ("ZoneCode")))"});
    const QStringList schemaBefore = test::schemaSnapshot(database.connectionText());
    const QStringList rowsBefore = test::rowSnapshot(database.connectionText());
    test::TempFolder folder;
    RecordingSink sink;
    sink.answers = {true};
    const CleanResult result =
        cleaner::runClean(database.connectionText(), test::cleanOptions(folder.path()), sink);
    ASSERT_EQ(result.outcome, CleanResult::Outcome::Failed);
    EXPECT_TRUE(sink.lines.last().endsWith(QLatin1String("Deleting KEY pk_zone")))
        << sink.lines.last().toStdString();
    EXPECT_TRUE(sink.messages.first().contains(QLatin1String("pk_zone")))
        << sink.messages.first().toStdString();
    EXPECT_EQ(test::schemaSnapshot(database.connectionText()), schemaBefore);
    EXPECT_EQ(test::rowSnapshot(database.connectionText()), rowsBefore);
}

// The server ends the run's session half-way: the transaction dies with it.
TEST(PostgresClean, AKilledConnectionLeavesTheDatabaseAsItWas) {
    test::ScratchDatabase database(Server::PostgreSql);
    database.run(test::salesSchema(Server::PostgreSql));
    database.run(salesRows(Server::PostgreSql));
    const QStringList schemaBefore = test::schemaSnapshot(database.connectionText());
    const db::ConnectionPtr admin = db::openUnpooled(database.connectionText());
    test::TempFolder folder;
    RecordingSink sink;
    sink.answers = {true};
    sink.onPump = [&](int lines) {
        if (lines != 4) return;
        admin->scalar(
            QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
                           " WHERE datname = current_database() AND pid <> pg_backend_pid()"));
    };
    const CleanResult result =
        cleaner::runClean(database.connectionText(), test::cleanOptions(folder.path()), sink);
    EXPECT_EQ(result.outcome, CleanResult::Outcome::Failed);
    EXPECT_EQ(sink.lines.size(), 4);
    EXPECT_EQ(test::schemaSnapshot(database.connectionText()), schemaBefore);
}

// MySQL cannot undo a partly done run, so before the first change the run says so and asks
// again; No leaves everything as it was and writes no script.
TEST(MysqlClean, AsksASecondTimeBeforeTheFirstChange) {
    test::ScratchDatabase database(Server::MySql);
    database.run(test::salesSchema(Server::MySql));
    const QStringList schemaBefore = test::schemaSnapshot(database.connectionText());
    test::TempFolder folder;
    RecordingSink sink;
    sink.answers = {true, false};
    const CleanResult result =
        cleaner::runClean(database.connectionText(), test::cleanOptions(folder.path()), sink);
    EXPECT_EQ(result.outcome, CleanResult::Outcome::Stopped);
    const QStringList asked = sink.events.filter(QStringLiteral("ask Irreversible"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().contains(database.name())) << asked.first().toStdString();
    EXPECT_TRUE(asked.first().contains(QLatin1String("cannot be undone")));
    EXPECT_TRUE(sink.lines.isEmpty());
    EXPECT_TRUE(sink.messages.isEmpty());
    EXPECT_FALSE(sink.events.contains("end"));
    EXPECT_EQ(sink.events.last(), "remark Stopped: nothing was changed.");
    EXPECT_TRUE(result.undoScript.isEmpty());
    EXPECT_EQ(test::schemaSnapshot(database.connectionText()), schemaBefore);
}

}  // namespace
