// The copy engine with a database server as target (scripts/test-servers): the delivered sample
// command store into server tables, and failures that must leave the server's tables as they were.
#include <gtest/gtest.h>

#include "TestServers.h"
#include "TestSupport.h"
#include "UpdateTestSupport.h"
#include "db/Open.h"
#include "store/StoreAdmin.h"
#include "store/StoreConnection.h"
#include "store/StoreFiles.h"
#include "update/UpdateRun.h"

using namespace qz7;
using test::ScratchDatabase;
using test::Server;
using update::Group;
using update::Mode;

namespace {

const QString kPassword = QStringLiteral("server-update");
const QStringList kTables{"QZ7TCommandGroup", "QZ7TCommand", "QZ7TReport",
                          "QZ7TQuickForm", "QZ7TQuickField", "QZ7TQuickGroupMB"};

// The command-store tables on a server, with the names as the ERP writes them, a few columns
// fewer than the stores have, and one row the delivered store also has.
QStringList serverTables(Server server, const QString& quickGroupExtra = {}) {
    const auto q = [server](const char* name) {
        return server == Server::MySql ? QString::fromLatin1(name)
                                       : QStringLiteral("\"%1\"").arg(QLatin1String(name));
    };
    return {
        QStringLiteral("CREATE TABLE %1 (%2 VARCHAR(30) NOT NULL PRIMARY KEY, %3 VARCHAR(100), %4 VARCHAR(255), %5 INTEGER DEFAULT 7)")
            .arg(q("QZ7TCommandGroup"), q("TCmGAlias"), q("TCmGName"), q("TCmGShell"), q("TCmGSort")),
        QStringLiteral("CREATE TABLE %1 (%2 INTEGER NOT NULL UNIQUE, %3 VARCHAR(30) NOT NULL PRIMARY KEY, %4 VARCHAR(100), %5 VARCHAR(30))")
            .arg(q("QZ7TCommand"), q("TCmdID"), q("TCmdAlias"), q("TCmdName"), q("TCmdTCmGAlias")),
        QStringLiteral("CREATE TABLE %1 (%2 VARCHAR(30) NOT NULL PRIMARY KEY, %3 VARCHAR(100))")
            .arg(q("QZ7TReport"), q("TRptAlias"), q("TRptName")),
        QStringLiteral("CREATE TABLE %1 (%2 VARCHAR(30) NOT NULL PRIMARY KEY, %3 VARCHAR(100))")
            .arg(q("QZ7TQuickForm"), q("TQFmAlias"), q("TQFmName")),
        QStringLiteral("CREATE TABLE %1 (%2 VARCHAR(30) NOT NULL, %3 VARCHAR(64) NOT NULL, %4 VARCHAR(100))")
            .arg(q("QZ7TQuickField"), q("TQFFTQFmAlias"), q("TQFFFieldName"), q("TQFFCaption")),
        QStringLiteral("CREATE TABLE %1 (%2 VARCHAR(30) NOT NULL, %3 VARCHAR(30) NOT NULL%4)")
            .arg(q("QZ7TQuickGroupMB"), q("TQGMTQFGCode"), q("TQGMTQFMAlias"), quickGroupExtra),
        QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (1, 'PURPOENTRY')").arg(q("QZ7TCommand"), q("TCmdID"), q("TCmdAlias")),
    };
}

// The delivered sample command store in a folder of its own, copied by the steps of the report
// and quick-form groups.
class DeliveredCommands : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(store::initStores(folder.path(), kPassword, true, false).ok); }
    void TearDown() override { db::closeIdleConnections(); }

    update::UpdateOptions options(const QString& to) const {
        update::UpdateOptions options;
        options.mode = Mode::CommandStore;
        options.fromText = store::StoreConnectionString(
            store::storePath(folder.path(), store::kDeliveredCommandStore), kPassword);
        options.toText = to;
        options.groups.set(Group::Report).set(Group::QuickForm);
        return options;
    }

    test::TempFolder folder;
    test::UpdateRecorder sink;
};

class UpdateServer : public DeliveredCommands, public ::testing::WithParamInterface<Server> {};
using PostgresUpdate = DeliveredCommands;

// The count equals what the run adds, the run numbers its commands after the server's largest,
// and a second run adds nothing.
TEST_P(UpdateServer, CopiesTheDeliveredRowsOnce) {
    ScratchDatabase target(GetParam());
    target.run(serverTables(GetParam()));
    const update::UpdateResult counted = update::countUpdate(options(target.connectionText()));
    const update::UpdateResult first = update::runUpdate(options(target.connectionText()), sink);
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    EXPECT_EQ(update::rowsText(counted.added), update::rowsText(first.added));
    EXPECT_EQ(update::rowsText(first.added).toStdString(),
              "QZ7TCommandGroup 5, QZ7TCommand 8, QZ7TReport 4, QZ7TQuickForm 3, "
              "QZ7TQuickField 10, QZ7TQuickGroupMB 3");
    const QStringList rows = test::rowSnapshot(target.connectionText(), {"QZ7TCommand"});
    EXPECT_TRUE(rows.contains("QZ7TCommand|1|PURPOENTRY|<null>|<null>")) << rows.join('\n').toStdString();
    EXPECT_TRUE(rows.contains("QZ7TCommand|2|GLJOURNAL|Journal Voucher|GL")) << rows.join('\n').toStdString();
    const update::UpdateResult second = update::runUpdate(options(target.connectionText()), sink);
    EXPECT_EQ(second.total(), 0) << update::rowsText(second.added).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Servers, UpdateServer,
                         ::testing::Values(Server::PostgreSql, Server::MySql, Server::Firebird),
                         [](const auto& info) { return test::serverName(info.param); });

// The last step fails on a required column the source cannot fill: PostgreSQL takes back the
// five steps before it.
TEST_F(PostgresUpdate, AFailureInTheLastStepLeavesTheTargetAsItWas) {
    ScratchDatabase target(Server::PostgreSql);
    target.run(serverTables(Server::PostgreSql, QStringLiteral(", \"TQGMOwner\" VARCHAR(30) NOT NULL")));
    const QStringList before = test::rowSnapshot(target.connectionText(), kTables);
    const update::UpdateResult result = update::runUpdate(options(target.connectionText()), sink);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(sink.progress().filter(QRegularExpression(QStringLiteral("^value "))).size(), 5) << sink.events.join(" / ").toStdString();
    EXPECT_TRUE(sink.messages.last().startsWith(update::kFailedMessage));
    EXPECT_TRUE(sink.messages.last().contains(QLatin1String("TQGMOwner"))) << sink.messages.last().toStdString();
    db::closeIdleConnections();
    EXPECT_EQ(test::rowSnapshot(target.connectionText(), kTables), before);
}

// The server ends the run's session after the third step: the run fails and nothing stays.
TEST_F(PostgresUpdate, AKilledConnectionLeavesTheTargetAsItWas) {
    ScratchDatabase target(Server::PostgreSql);
    target.run(serverTables(Server::PostgreSql));
    const QStringList before = test::rowSnapshot(target.connectionText(), kTables);
    const db::ConnectionPtr admin = db::openUnpooled(target.connectionText());
    sink.onStep = [&](int value) {
        if (value != 3) return;
        admin->scalar(QStringLiteral("SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity"
                                     " WHERE datname = current_database() AND pid <> pg_backend_pid()"));
    };
    const update::UpdateResult result = update::runUpdate(options(target.connectionText()), sink);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(sink.messages.last().startsWith(update::kFailedMessage));
    EXPECT_EQ(sink.events.filter(QStringLiteral("busy")).last(), "busy 0");
    db::closeIdleConnections();
    EXPECT_EQ(test::rowSnapshot(target.connectionText(), kTables), before);
}

}  // namespace
