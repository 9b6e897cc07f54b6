/*
 * Runs the clean command against a small SQLite store that is built anew for each test, and checks
 * the exit status, both output streams, the keys left in the store and the undo scripts written.
 * Tests that need no answers go through test::runQz7 with a full command line, while onTerminal
 * calls cli::runCleanCommand directly with scripted input and a flag that says whether it is a
 * terminal. One test uses scratch databases on a MySQL-type server instead, for a failure that
 * cannot be undone. Status 0 stands for a finished clean, 1 for a declined or failed one, and 2
 * for a command line that cannot be run as given.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "CleanCommand.h"
#include "Qz7Run.h"
#include "TestServers.h"
#include "TestSupport.h"
#include "db/Open.h"
#include "store/StoreConnection.h"
#include "store/StorePassword.h"

using namespace qz7;

namespace {

const QString kPassword = QStringLiteral("clean-command-pass");
const QString kQuestion =
    QStringLiteral("Are you sure to clear FKEY, PKEY, INDEX in this connection ?");

// Gives the command four things to remove: two primary keys, the foreign key on OrdCust and the
// index IX_Ord_Cust. The constraints are unnamed here, so names such as FK_Ord_Cust in the
// expected log come from the program. The foreign key has to go before the key of Cust that it
// refers to.
const QStringList kOrders{
    "CREATE TABLE Cust (CustNo INTEGER PRIMARY KEY)",
    "CREATE TABLE Ord (OrdNo INT PRIMARY KEY, OrdCust INT REFERENCES Cust (CustNo))",
    "CREATE INDEX IX_Ord_Cust ON Ord (OrdCust)",
};

// The log of a run over kOrders, oldest first.
const QString kOrdersLog = QStringLiteral(
    "3 - 0 - Ord - Deleting FKEY FK_Ord_Cust\n"
    "4 - 1 - Cust - Deleting KEY PK_Cust\n"
    "5 - 1 - Ord - Deleting KEY PK_Ord\n"
    "6 - 1 - Ord - Deleting INDEX IX_Ord_Cust\n");

class CleanCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // A value inherited from the shell is dropped, so that the runs depend on the folder's
        // setting alone.
        qunsetenv("QZ7_STORE_PASSWORD");
        // The command finds the store's password in the folder's settings.
        store::writeStorePasswordSetting(folder.path(), kPassword);
        test::createStore(folder.file("Orders.dat"), kPassword, kOrders);
        QDir().mkdir(scripts());
    }
    // TearDown runs before the fixture's members are destroyed, so idle connections to the store
    // are closed while its folder still exists.
    void TearDown() override { db::closeIdleConnections(); }

    QString scripts() const { return folder.file("scripts"); }
    // The store is asked for as "orders.dat" although the file is Orders.dat, so the lookup has to
    // ignore case on every platform.
    QStringList storeArgs() const {
        return {"clean",       "--store",         "orders.dat", "--store-folder",
                folder.path(), "--script-folder", scripts()};
    }
    // Runs on a terminal whose answers are the given input.
    test::Outcome onTerminal(const QStringList& args, QString input, bool terminal = true) {
        test::Outcome outcome{};
        QTextStream in(&input);
        QTextStream out(&outcome.out);
        QTextStream err(&outcome.err);
        // mid(1) takes off the leading "clean", because runCleanCommand expects only the arguments
        // after the command's name.
        outcome.status = cli::runCleanCommand(args.mid(1), in, out, err, terminal);
        return outcome;
    }
    // Counts schema rows, not constraints. A fresh store gives 4: the tables Cust and Ord, whose
    // SQL contains PRIMARY, the index SQLite makes itself for Ord's INT PRIMARY KEY, and
    // IX_Ord_Cust. Cust's INTEGER PRIMARY KEY is the rowid and has no index of its own. The
    // foreign key is not counted.
    int keysLeft() {
        const db::ConnectionPtr orders =
            db::openUnpooled(store::StoreConnectionString(folder.file("Orders.dat"), kPassword));
        return orders
            ->scalar(
                "SELECT count(*) FROM sqlite_master WHERE type = 'index' OR sql LIKE '%PRIMARY%'")
            .toInt();
    }
    QStringList undoScripts() const { return QDir(scripts()).entryList({"Cleaner-Orders-*.sql"}); }

    test::TempFolder folder;
};

TEST_F(CleanCommand, YesCleansAndPrintsTheLogOldestFirst) {
    const test::Outcome outcome = test::runQz7(storeArgs() << "--yes");
    ASSERT_EQ(outcome.status, 0) << outcome.err.toStdString();
    // Must stop the test on failure, since first() below needs a list that is not empty.
    ASSERT_EQ(undoScripts().size(), 1);
    EXPECT_EQ(outcome.out,
              kOrdersLog + QStringLiteral("Removed 4 keys and indexes.\nUndo script: ") +
                  QDir::toNativeSeparators(QDir(scripts()).filePath(undoScripts().first())) +
                  u'\n');
    EXPECT_TRUE(outcome.err.isEmpty()) << outcome.err.toStdString();
    EXPECT_EQ(keysLeft(), 0);
}

TEST_F(CleanCommand, AsksOnTheTerminal) {
    const test::Outcome no = onTerminal(storeArgs(), "n\n");
    EXPECT_EQ(no.status, 1);
    // The prompt goes to the error stream without a line break, so the closing message follows it
    // on the same line.
    EXPECT_EQ(no.err, kQuestion + QStringLiteral(" [y/N] qz7 clean: nothing was changed.\n"));
    EXPECT_TRUE(no.out.isEmpty());
    EXPECT_GT(keysLeft(), 0);
    EXPECT_TRUE(undoScripts().isEmpty());

    // The same store is used again: this run can print the full log only because the "n" before it
    // removed nothing.
    const test::Outcome yes = onTerminal(storeArgs(), "y\n");
    EXPECT_EQ(yes.status, 0) << yes.err.toStdString();
    EXPECT_TRUE(yes.out.startsWith(kOrdersLog));
    EXPECT_EQ(keysLeft(), 0);
}

// The questions need a terminal: without one, and without --yes, nothing is run.
TEST_F(CleanCommand, RefusesToAskWhenStandardInputIsNoTerminal) {
    const test::Outcome piped = onTerminal(storeArgs(), "y\n", false);
    EXPECT_EQ(piped.status, 2);
    EXPECT_TRUE(piped.err.contains("give --yes")) << piped.err.toStdString();
    const QString text = store::StoreConnectionString(folder.file("Orders.dat"), kPassword);
    // Here the terminal flag is true, but "-" uses standard input up for the connection text,
    // which leaves no way to read an answer.
    const test::Outcome fromInput = onTerminal({"clean", "--connection-file", "-"}, text);
    EXPECT_EQ(fromInput.status, 2);
    EXPECT_TRUE(fromInput.err.contains("give --yes")) << fromInput.err.toStdString();
    EXPECT_GT(keysLeft(), 0);
}

TEST_F(CleanCommand, AFailureExitsWithOneAndSaysNothingChanged) {
    const QString missing =
        QStringLiteral("Provider=SQLite;Data Source=") + folder.file("missing.db");
    const test::Outcome outcome =
        test::runQz7({"clean", "--connection", missing, "--yes", "--script-folder", scripts()});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(outcome.err.startsWith("qz7 clean: ")) << outcome.err.toStdString();
    EXPECT_TRUE(outcome.err.contains("missing.db")) << outcome.err.toStdString();
    EXPECT_TRUE(outcome.err.endsWith("qz7 clean: nothing was changed.\n"))
        << outcome.err.toStdString();
}

// MariaDB: the key a table of another database refers to cannot go, after its column gave up
// AUTO_INCREMENT for it. The command says what stays changed instead of "nothing was changed".
TEST_F(CleanCommand, AFailureThatLeavesAChangeSaysWhichOne) {
    test::ScratchDatabase database(test::Server::MySql);
    database.run({"CREATE TABLE Counter (Id INTEGER AUTO_INCREMENT PRIMARY KEY)"});
    test::ScratchDatabase other(test::Server::MySql);
    // MariaDB requires an AUTO_INCREMENT column to be a key, so the attribute has to go before the
    // primary key can. Visit's foreign key then blocks the drop of the key, and the column change
    // has already taken effect.
    other.run({QStringLiteral("CREATE TABLE Visit (Ref INTEGER, FOREIGN KEY (Ref) REFERENCES "
                              "`%1`.`Counter` (`Id`))")
                   .arg(database.name())});
    const test::Outcome outcome = test::runQz7({"clean", "--connection", database.connectionText(),
                                                "--yes", "--script-folder", scripts()});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(
        outcome.err.contains("stays changed: this database cannot undo it.\r\n"
                             "- table \"Counter\": column \"Id\" without AUTO_INCREMENT"))
        << outcome.err.toStdString();
    EXPECT_FALSE(outcome.err.contains("nothing was changed")) << outcome.err.toStdString();
}

TEST_F(CleanCommand, AWrongCommandLineExitsWithTwo) {
    // In order: no database named, two databases named, an unknown option, and an option without
    // its value.
    const QList<QStringList> wrong{
        {"clean", "--yes"},
        {"clean", "--store", "orders.dat", "--connection", "Provider=SQLite;Data Source=x",
         "--yes"},
        {"clean", "--store", "orders.dat", "--force"},
        {"clean", "--store"},
    };
    for (const QStringList& args : wrong) {
        const test::Outcome outcome = test::runQz7(args);
        EXPECT_EQ(outcome.status, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(outcome.err.contains("qz7 clean (--connection-file FILE"))
            << outcome.err.toStdString();
    }
    EXPECT_GT(keysLeft(), 0);
}

}  // namespace
