#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <memory>

#include "CleanerTestSupport.h"
#include "SalesSchema.h"
#include "SqlScript.h"
#include "TestServers.h"
#include "TestSupport.h"
#include "db/ConnectionText.h"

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

// The undo script's statements in one transaction; Firebird's closing COMMIT is the caller's to
// give.
void runUndo(Server server, const QString& text, const QString& script) {
    const db::ConnectionPtr connection = db::openUnpooled(text);
    db::Transaction transaction(*connection);
    for (const QString& statement :
         test::sqlScriptStatements(QString::fromUtf8(test::fileBytes(script))))
        if (!(server == Server::Firebird && statement.endsWith(QLatin1String("COMMIT"))))
            connection->execute(statement);
    transaction.commit();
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

    void runUndo(const QString& script) { ::runUndo(GetParam(), text(), script); }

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
    EXPECT_EQ(result.keptChanges, QStringList{"keys and indexes removed: 4"});
    EXPECT_TRUE(sink.messages.first().contains(QLatin1String("stays changed")))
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

namespace {

// Names holding line feeds and CRLFs wherever a key statement writes one: tables, columns, keys,
// indexes, the referenced table and columns; on PostgreSQL also a text in an index's condition.
QStringList lineBreakSchema(Server server) {
    QStringList statements;
    if (server == Server::MySql)
        statements << "SET SESSION sql_mode = CONCAT(@@sql_mode, ',ANSI_QUOTES')";
    statements
        << R"(CREATE TABLE "Zo{LF}ne" ("Zone{CRLF}Code" VARCHAR(4) NOT NULL, "Name" VARCHAR(30),
              CONSTRAINT "pk{LF}zone" PRIMARY KEY ("Zone{CRLF}Code")))"
        << R"(CREATE TABLE "Cust{CRLF}omer" ("No" INTEGER NOT NULL, "Zo{LF}ne" VARCHAR(4), "Code" CHAR(8),
              CONSTRAINT "pk{CRLF}cust" PRIMARY KEY ("No"), CONSTRAINT "uq{LF}code" UNIQUE ("Code"),
              CONSTRAINT "fk{CRLF}zone" FOREIGN KEY ("Zo{LF}ne") REFERENCES "Zo{LF}ne" ("Zone{CRLF}Code")))"
        << R"(CREATE INDEX "ix{LF}name" ON "Zo{LF}ne" ("Name"))";
    if (server == Server::PostgreSql)
        statements
            << R"(CREATE INDEX "ix{CRLF}part" ON "Cust{CRLF}omer" ("Code") WHERE "Code" <> 'a{CRLF}b{LF}c')";
    for (QString& statement : statements) statement.replace("{CRLF}", "\r\n").replace("{LF}", "\n");
    return statements;
}

// Runs a script with psql, the way its first line tells a user to.
void runWithPsql(const QString& connectionText, const QString& script) {
    const db::ConnectionText text = db::ConnectionText::parse(connectionText);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PGPASSWORD", text.value("Password"));
    QProcess psql;
    psql.setProcessEnvironment(environment);
    psql.start("psql", {"-X", "-q", "-v", "ON_ERROR_STOP=1", "-h", text.dataSource(), "-p",
                        text.value("Port"), "-U", text.value("User ID"), "-d",
                        text.value("Initial Catalog"), "-f", script});
    ASSERT_TRUE(psql.waitForFinished(60000)) << "psql did not finish";
    EXPECT_EQ(psql.exitCode(), 0) << psql.readAllStandardError().toStdString();
}

struct LineBreakCase {
    Server server;
    QString refusal;  // the start of the refusal's message; empty where the script restores them
};

void PrintTo(const LineBreakCase& c, std::ostream* out) {
    *out << test::serverName(c.server);
}

class LineBreakNames : public ::testing::TestWithParam<LineBreakCase> {};

// PostgreSQL writes such names in its Unicode escape form and gets them back from its undo
// script, run by the program's driver and by psql; the other engines have no escape for a line
// break and refuse before the first change, naming the table.
TEST_P(LineBreakNames, ComeBackFromTheUndoScriptOrAreRefusedBeforeTheFirstChange) {
    const LineBreakCase& c = GetParam();
    test::ScratchDatabase database(c.server);
    database.run(lineBreakSchema(c.server));
    const QString text = database.connectionText();
    const QStringList schemaBefore = test::schemaSnapshot(text);
    ASSERT_GE(test::keysAndIndexesLeft(text), 6);
    test::TempFolder folder;
    const auto clean = [&] {
        RecordingSink sink;
        sink.answers = {true, true};
        const CleanResult result = cleaner::runClean(text, test::cleanOptions(folder.path()), sink);
        return std::pair{result, sink};
    };

    const auto [result, sink] = clean();
    if (!c.refusal.isEmpty()) {
        EXPECT_EQ(result.outcome, CleanResult::Outcome::Failed);
        ASSERT_EQ(sink.messages.size(), 1);
        EXPECT_TRUE(sink.messages.first().startsWith(c.refusal))
            << sink.messages.first().toStdString();
        EXPECT_TRUE(sink.lines.isEmpty());
        EXPECT_TRUE(QDir(folder.path()).entryList({"*.sql"}).isEmpty());
        EXPECT_EQ(test::schemaSnapshot(text), schemaBefore);
        return;
    }
    ASSERT_EQ(result.outcome, CleanResult::Outcome::Done) << result.error.toStdString();
    EXPECT_EQ(test::keysAndIndexesLeft(text), 0);
    // Every line break of the script is one of its own CRLFs, none inside quotes.
    const QByteArray script = test::fileBytes(result.undoScript);
    EXPECT_EQ(script.count('\n'), script.count("\r\n"));
    EXPECT_EQ(script.count('\r'), script.count("\r\n"));
    runUndo(c.server, text, result.undoScript);
    EXPECT_EQ(test::schemaSnapshot(text), schemaBefore);

    const CleanResult again = clean().first;
    ASSERT_EQ(again.outcome, CleanResult::Outcome::Done) << again.error.toStdString();
    runWithPsql(text, again.undoScript);
    EXPECT_EQ(test::schemaSnapshot(text), schemaBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Servers, LineBreakNames,
    ::testing::Values(
        LineBreakCase{Server::PostgreSql, {}},
        LineBreakCase{Server::MySql, R"(The table "Zo\nne" cannot be cleaned: the name)"},
        LineBreakCase{Server::Firebird, R"(The table "Zo\nne" cannot be cleaned: the name)"}),
    [](const auto& info) { return test::serverName(info.param.server); });

QString extraOf(const db::ConnectionPtr& connection, const QString& table, const QString& column) {
    return connection
        ->scalar(
            "SELECT EXTRA FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND "
            "TABLE_NAME = ? AND COLUMN_NAME = ?",
            {table, column})
        .toString();
}

struct AutoIncrementCase {
    const char* name;
    QStringList schema;
    QString table;   // the table whose primary key another database refers to
    QString column;  // its AUTO_INCREMENT column
    QStringList kept;
};

// MariaDB's AUTO_INCREMENT needs a key, so the column gives it up before its table's primary key
// goes. A table of another database refers to that key, so the key cannot go: the column stays
// without AUTO_INCREMENT, and the message and the undo script say so, with whatever else went
// before; the undo script puts all of it back.
TEST(MysqlClean, AFailureAfterAutoIncrementWasGivenUpSaysWhatStaysChanged) {
    const std::vector<AutoIncrementCase> cases = {
        {"the first change",
         {"CREATE TABLE Counter (Id INTEGER AUTO_INCREMENT PRIMARY KEY, Note VARCHAR(10))"},
         "Counter",
         "Id",
         {R"(table "Counter": column "Id" without AUTO_INCREMENT)"}},
        {"after the foreign keys",
         test::salesSchema(Server::MySql),
         "Customer",
         "CustNo",
         {"keys and indexes removed: 4",
          R"(table "Customer": column "CustNo" without AUTO_INCREMENT)"}},
    };
    for (const AutoIncrementCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchDatabase database(Server::MySql);
        database.run(c.schema);
        test::ScratchDatabase other(Server::MySql);
        other.run(
            {QStringLiteral(
                 "CREATE TABLE Visit (Ref INTEGER, FOREIGN KEY (Ref) REFERENCES `%1`.`%2` (`%3`))")
                 .arg(database.name(), c.table, c.column)});
        const QString text = database.connectionText();
        const QStringList schemaBefore = test::schemaSnapshot(text);
        const db::ConnectionPtr connection = db::openUnpooled(text);
        ASSERT_EQ(extraOf(connection, c.table, c.column), "auto_increment");

        test::TempFolder folder;
        RecordingSink sink;
        sink.answers = {true, true};
        const CleanResult result = cleaner::runClean(text, test::cleanOptions(folder.path()), sink);
        ASSERT_EQ(result.outcome, CleanResult::Outcome::Failed);
        EXPECT_EQ(result.keptChanges, c.kept);
        EXPECT_EQ(extraOf(connection, c.table, c.column), "");
        ASSERT_EQ(sink.messages.size(), 1);
        const QString& message = sink.messages.first();
        for (const QString& change : c.kept)
            EXPECT_TRUE(message.contains("\r\n- " + change)) << message.toStdString();
        EXPECT_TRUE(message.endsWith("The undo script " + result.undoScript + " puts it back."))
            << message.toStdString();
        const QString script = QString::fromUtf8(test::fileBytes(result.undoScript));
        for (const QString& change : c.kept)
            EXPECT_TRUE(script.contains("\r\n--   " + change + "\r\n")) << script.toStdString();

        runUndo(Server::MySql, text, result.undoScript);
        EXPECT_EQ(extraOf(connection, c.table, c.column), "auto_increment");
        EXPECT_EQ(test::schemaSnapshot(text), schemaBefore);
    }
}

}  // namespace
