/*
 * Runs the update command of qz7 on sample stores and checks its exit status, its printed counts,
 * its error text and what happened to the target. The fixture creates the stores under one
 * password and then records it in the folder's settings, so the command can open stores given by
 * bare file name. Rejected and failed runs are checked by comparing the target's bytes before and
 * after, successful ones by exact output and, in the register mode, by a query. Exit status 2
 * stands for a wrong command line and 1 for a run that failed while working.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "Qz7Run.h"
#include "TestSupport.h"
#include "db/Open.h"
#include "store/StoreAdmin.h"
#include "store/StoreConnection.h"
#include "store/StoreFiles.h"
#include "store/StorePassword.h"
#include "update/UpdateRun.h"

using namespace qz7;
using test::Outcome;
using test::runQz7;

namespace {

// Differs from the names used in the arguments, so finding it in an error text can only mean that
// the password was printed.
const QString kPassword = QStringLiteral("update-Command-pw");

// The sample stores in a folder whose settings hold their password, as beside the programs.
class UpdateCommand : public ::testing::Test {
protected:
    void SetUp() override {
        qunsetenv("QZ7_STORE_PASSWORD");
        // A failed assertion here makes GoogleTest skip the test body, so no test runs on
        // half-made stores.
        ASSERT_TRUE(store::initStores(folder.path(), kPassword, true, false).ok);
        store::writeStorePasswordSetting(folder.path(), kPassword);
    }
    void TearDown() override { db::closeIdleConnections(); }

    // Puts --store-folder first, so a test lists just the options it is about, and store names
    // such as NQZ7command.dat refer to this folder.
    Outcome update(const QStringList& args) {
        return runQz7(QStringList{"update", "--store-folder", folder.path()} + args);
    }
    // The full connection text, password included, for passing a store as text instead of by name
    // and for opening it directly.
    QString storeText(const QString& name) const {
        return store::StoreConnectionString(store::storePath(folder.path(), name), kPassword);
    }
    // Comparing whole files also shows writes that a row count would miss.
    QByteArray bytes(const QString& name) const {
        return test::fileBytes(store::storePath(folder.path(), name));
    }

    test::TempFolder folder;
};

TEST_F(UpdateCommand, WrongCommandLinesExitWithTwoAndChangeNothing) {
    const QByteArray before = bytes(store::kCommandStore);
    // The complaint is the text the error must contain. The rows are: mode missing, mode out of
    // range, no source, two sources at once, no target in mode 2, a group name one letter off
    // ("report" is known, "reports" is not), and --dry, which is not taken as short for --dry-run.
    const struct {
        QStringList args;
        const char* complaint;
    } cases[] = {
        {{"--from-store", "NQZ7command.dat", "--to-store", "QZ7Command.dat"}, "--mode"},
        {{"--mode", "3", "--from-store", "NQZ7command.dat", "--to-store", "QZ7Command.dat"}, "--mode"},
        {{"--mode", "0", "--to-store", "QZ7Command.dat"}, "--from"},
        {{"--mode", "0", "--from", "x", "--from-store", "NQZ7command.dat", "--to-store", "QZ7Command.dat"}, "--from"},
        {{"--mode", "2", "--groups", "level3"}, "--to"},
        {{"--mode", "0", "--from-store", "NQZ7command.dat", "--to-store", "QZ7Command.dat",
          "--groups", "report,reports"}, "unknown group reports"},
        {{"--mode", "0", "--from-store", "NQZ7command.dat", "--to-store", "QZ7Command.dat", "--dry"}, "--dry"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.args.join(' ').toStdString());
        const Outcome outcome = update(test.args);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_TRUE(outcome.err.contains(QLatin1String(test.complaint))) << outcome.err.toStdString();
        // Complaints belong on the error stream, so a caller reading the output gets nothing.
        EXPECT_TRUE(outcome.out.isEmpty());
    }
    EXPECT_EQ(bytes(store::kCommandStore), before);
}

// The dry run prints what the run then adds, the run says it is done, and a second run adds
// nothing. The target comes from a file, as a text with a password would.
TEST_F(UpdateCommand, DryRunThenRunThenNothingLeft) {
    const QString toFile = folder.file("to.txt");
    QFile file(toFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(storeText(store::kSystemDatabase).toUtf8() + "\n");
    // QFile buffers writes; closing puts the text on disk before the command reads it. The newline
    // at its end must not count as part of the connection text.
    file.close();
    const QStringList args{"--mode", "1", "--from-store", "NQZ7database.mdb", "--to-file", toFile,
                           "--groups", "code,level3"};
    const Outcome dry = update(args + QStringList{"--dry-run"});
    ASSERT_EQ(dry.status, 0) << dry.err.toStdString();
    // level3 is asked for too but brings no line of its own in this mode.
    EXPECT_EQ(dry.out, "would add QZ7TCode 2\n");
    const Outcome run = update(args);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // This also tests the dry run: had it written its 2 rows, the count here would be 0, as it is
    // in the repeated run below.
    EXPECT_EQ(run.out, "added QZ7TCode 2\n" + update::kDoneMessage + "\n");
    EXPECT_EQ(update(args).out, "added QZ7TCode 0\n" + update::kDoneMessage + "\n");
}

// The register mode reads the command store beside the programs unless --register names one.
TEST_F(UpdateCommand, RegisterModeReadsTheCommandStoreBesideThePrograms) {
    // Opens a new connection at every call, so it reads what the command left in the store. The
    // filter keeps other sample rows out, and ORDER BY makes the list comparable.
    const auto aliases = [&] {
        QStringList names;
        for (const db::Row& row : db::openUnpooled(storeText(store::kSystemDatabase))
                                      ->rows(QStringLiteral("SELECT TRpSAlias FROM QZ7TReportSystem "
                                                            "WHERE TRpSAlias IN ('QZ7TCustomerContact', "
                                                            "'QZ7TWithholdingTax') ORDER BY TRpSAlias")))
            names << row.at(0).toString();
        return names;
    };
    const QStringList args{"--mode", "2", "--to-store", "QZ7database.mdb", "--groups", "level3"};
    // The delivered command store is named as the register, and of the two aliases it brings in
    // just QZ7TWithholdingTax.
    const Outcome delivered =
        update(args + QStringList{"--register", storeText(store::kDeliveredCommandStore)});
    ASSERT_EQ(delivered.status, 0) << delivered.err.toStdString();
    EXPECT_EQ(aliases(), QStringList{"QZ7TWithholdingTax"});
    // Without --register the folder's own command store is read. One row is added, and the alias
    // list grows from one to two.
    const Outcome beside = update(args);
    EXPECT_EQ(beside.out, "added QZ7TReportSystem 1\n" + update::kDoneMessage + "\n");
    EXPECT_EQ(aliases(), (QStringList{"QZ7TCustomerContact", "QZ7TWithholdingTax"}));
}

// A failed run exits with 1, says why on the error stream and leaves the target as it was.
TEST_F(UpdateCommand, AFailedRunExitsWithOneAndLeavesTheTarget) {
    const QByteArray before = bytes(store::kSystemDatabase);
    // The command line is well formed, so it passes the checks that exit with 2. The run then
    // fails because a command store is to be copied into the system database, and the error names
    // QZ7TCommandGroup.
    const Outcome outcome = update({"--mode", "0", "--from-store", "NQZ7command.dat", "--to-store",
                                    "QZ7database.mdb", "--groups", "report"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(outcome.err.contains(update::kFailedMessage)) << outcome.err.toStdString();
    EXPECT_TRUE(outcome.err.contains(QLatin1String("QZ7TCommandGroup")));
    EXPECT_FALSE(outcome.err.contains(kPassword));
    EXPECT_TRUE(outcome.out.isEmpty());
    // Closes idle connections first, so none of them still holds the file when its bytes are read.
    db::closeIdleConnections();
    EXPECT_EQ(bytes(store::kSystemDatabase), before);
}

}  // namespace
