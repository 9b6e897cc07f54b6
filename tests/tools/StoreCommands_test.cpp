/*
 * Runs the store subcommands of qz7 through runQz7 and judges them by exit status, printed text
 * and the files left behind. The fixture gives a test its own temporary folder, puts that folder
 * right after the subcommand, and clears QZ7_STORE_PASSWORD, so the default password or the
 * folder's settings decide unless a test sets the variable. Its tests start with init, because the
 * later commands need stores to work on; they then remove a store, change the password or spoil
 * the settings and look at what the next command says. The tests of wrong command lines and of the
 * folder in use build their arguments themselves.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "Qz7Command.h"
#include "Qz7Run.h"
#include "TestSupport.h"
#include "db/Open.h"
#include "settings/Qz7Settings.h"
#include "store/StoreFiles.h"
#include "store/StorePassword.h"

using namespace qz7;
using test::TempFolder;

namespace {

using test::Outcome;
using test::runQz7;

// The password init gives the stores when neither the environment nor the folder's settings name
// another. Tests search the output for it to show that it is not printed.
const QString kDefaultPassword = QStringLiteral("kd73518");

class StoreCommands : public ::testing::Test {
protected:
    // A value inherited from the shell would replace the default password and change the outcome
    // of the tests.
    void SetUp() override { qunsetenv("QZ7_STORE_PASSWORD"); }
    void TearDown() override {
        // The environment belongs to the whole process, so a value set by one test would otherwise
        // reach the tests after it.
        qunsetenv("QZ7_STORE_PASSWORD");
        // TearDown runs before the fixture's members are destroyed, so idle connections into the
        // folder are closed while it still exists.
        db::closeIdleConnections();
    }
    // The folder comes before the options in more, giving for example "store init FOLDER
    // --sample". The input stands for what the command reads from standard input.
    Outcome store(const QString& subcommand, const QStringList& more = {},
                  const QString& input = QString()) {
        return runQz7(QStringList{QStringLiteral("store"), subcommand, folder.path()} + more,
                      input);
    }
    // The commands print paths with the platform's separators, so a search for the plain Qt path
    // with forward slashes would fail on Windows.
    QString shownFolder() const { return QDir::toNativeSeparators(folder.path()); }
    TempFolder folder;
};

TEST_F(StoreCommands, InitThenCheckReportEveryStoreByName) {
    const Outcome init = store(QStringLiteral("init"), {QStringLiteral("--sample")});
    ASSERT_EQ(init.status, cli::kExitOk) << init.err.toStdString();
    const Outcome check = store(QStringLiteral("check"));
    EXPECT_EQ(check.status, cli::kExitOk) << check.out.toStdString();
    // Going through allStoreFiles() means a store added to that list is expected in both outputs
    // without a change here.
    for (const QString& name : store::allStoreFiles()) {
        EXPECT_TRUE(init.out.contains(name + QStringLiteral(": created")))
            << init.out.toStdString();
        EXPECT_TRUE(check.out.contains(name + QStringLiteral(": ok"))) << check.out.toStdString();
    }
    EXPECT_TRUE(check.out.contains(shownFolder()));
    EXPECT_FALSE(check.out.contains(kDefaultPassword));
}

TEST_F(StoreCommands, InitRefusesWithTheExistingFileAndFolderNamed) {
    ASSERT_EQ(store(QStringLiteral("init")).status, cli::kExitOk);
    // With one store gone the folder is partly filled: init has files to refuse over and one it
    // could create.
    QFile::remove(folder.file(store::kConfigStore));
    const Outcome again = store(QStringLiteral("init"));
    EXPECT_EQ(again.status, cli::kExitFailed);
    EXPECT_TRUE(again.err.contains(store::kAlerterStore)) << again.err.toStdString();
    EXPECT_TRUE(again.err.contains(shownFolder()));
    // The refusal must come before any work, so the removed store has not been created on the way
    // to the error.
    EXPECT_FALSE(QFile::exists(folder.file(store::kConfigStore)));

    // The same folder now succeeds: the absent config.dat is created and the stores already there
    // are left alone.
    const Outcome keep = store(QStringLiteral("init"), {QStringLiteral("--keep-existing")});
    EXPECT_EQ(keep.status, cli::kExitOk) << keep.err.toStdString();
    EXPECT_TRUE(keep.out.contains(QStringLiteral("config.dat: created"))) << keep.out.toStdString();
    EXPECT_TRUE(keep.out.contains(QStringLiteral("QZ7Alerter.dat: kept")))
        << keep.out.toStdString();
}

TEST_F(StoreCommands, CheckFailsOnAMissingStoreOrAWrongPasswordWithoutShowingIt) {
    ASSERT_EQ(store(QStringLiteral("init")).status, cli::kExitOk);
    QFile::remove(folder.file(store::kCommandStore));
    const Outcome missing = store(QStringLiteral("check"));
    EXPECT_EQ(missing.status, cli::kExitFailed);
    EXPECT_TRUE(missing.out.contains(QStringLiteral("QZ7Command.dat: missing")))
        << missing.out.toStdString();

    const QString wrong = QStringLiteral("not-the-password");
    // The stores keep the password they were made with; the settings that check reads now name a
    // different one.
    store::writeStorePasswordSetting(folder.path(), wrong);
    const Outcome denied = store(QStringLiteral("check"));
    EXPECT_EQ(denied.status, cli::kExitFailed);
    // The command store is still missing, so the exit status alone would not prove that the wrong
    // password was noticed. This line about config.dat does.
    EXPECT_TRUE(denied.out.contains(QStringLiteral("config.dat: does not open")))
        << denied.out.toStdString();
    EXPECT_TRUE(denied.out.contains(shownFolder()));
    for (const QString& secret : {wrong, kDefaultPassword}) {
        EXPECT_FALSE(denied.out.contains(secret));
        EXPECT_FALSE(denied.err.contains(secret));
    }
}

TEST_F(StoreCommands, RekeyReadsTheNewPasswordFromInputAndCheckFollowsIt) {
    ASSERT_EQ(store(QStringLiteral("init")).status, cli::kExitOk);
    // Spaces at both ends and a semicolon inside show that reading cuts the line end but does not
    // trim, and that the value survives the settings file and the connection text unchanged.
    const QString secret = QStringLiteral(" new pass;word ");
    const Outcome rekey =
        store(QStringLiteral("rekey"), {QStringLiteral("--new-password")}, secret + u'\n');
    ASSERT_EQ(rekey.status, cli::kExitOk) << rekey.err.toStdString();
    EXPECT_FALSE(rekey.out.contains(secret));
    EXPECT_TRUE(rekey.out.contains(QStringLiteral("qz7.ini"))) << rekey.out.toStdString();
    EXPECT_EQ(settings::readSettings(folder.path()).storePassword, secret);
    // No password is passed here, so check passes when the settings and the rekeyed stores agree.
    EXPECT_EQ(store(QStringLiteral("check")).status, cli::kExitOk);

    // "-" names standard input as well: the same password again changes nothing.
    const Outcome same =
        store(QStringLiteral("rekey"), {QStringLiteral("--new-password"), QStringLiteral("-")},
              secret + u'\n');
    ASSERT_EQ(same.status, cli::kExitOk) << same.err.toStdString();
    // Both rekeys exit with kExitOk, so the message is what tells this one from a real change.
    EXPECT_TRUE(same.out.contains(QStringLiteral("nothing was changed"))) << same.out.toStdString();
}

TEST_F(StoreCommands, RekeyUnderTheEnvironmentSettingTellsTheAdministrator) {
    ASSERT_EQ(store(QStringLiteral("init")).status, cli::kExitOk);
    // Set after init and equal to the password init used, so rekey can open the stores with it.
    qputenv("QZ7_STORE_PASSWORD", kDefaultPassword.toUtf8());
    const Outcome rekey = store(QStringLiteral("rekey"),
                                {QStringLiteral("--new-password"), QStringLiteral("fresh-1")});
    ASSERT_EQ(rekey.status, cli::kExitOk) << rekey.err.toStdString();
    // A process cannot change the environment of the one that started it, so the output has to
    // name the variable that still holds the old password.
    EXPECT_TRUE(rekey.out.contains(QStringLiteral("QZ7_STORE_PASSWORD")))
        << rekey.out.toStdString();
    EXPECT_FALSE(QFile::exists(settings::settingsFilePath(folder.path())));
    EXPECT_EQ(store(QStringLiteral("check")).status,
              cli::kExitFailed);  // the environment still names the old one
    qputenv("QZ7_STORE_PASSWORD", "fresh-1");
    // Passing now proves that the stores did change and that the failure above came from the
    // variable.
    EXPECT_EQ(store(QStringLiteral("check")).status, cli::kExitOk);
}

TEST_F(StoreCommands, ARekeyThatFailsSaysSoAndKeepsTheOldPassword) {
    ASSERT_EQ(store(QStringLiteral("init")).status, cli::kExitOk);
    QFile::remove(folder.file(store::kAlerterStore));
    const Outcome rekey =
        store(QStringLiteral("rekey"), {QStringLiteral("--new-password"), QStringLiteral("x2")});
    EXPECT_EQ(rekey.status, cli::kExitFailed);
    EXPECT_TRUE(rekey.err.contains(store::kAlerterStore)) << rekey.err.toStdString();
    // init writes no settings file, so its absence here means the failed rekey has not recorded
    // "x2" as the password.
    EXPECT_FALSE(QFile::exists(settings::settingsFilePath(folder.path())));
}

TEST(StoreCommandLine, WrongCommandLinesPrintTheUsageAndTouchNothing) {
    TempFolder folder;
    // This path is below the temporary folder and is not created, so its existence later would
    // show that a rejected command had started work.
    const QString dir = folder.file(QStringLiteral("stores"));
    // The rows cover missing words, a second folder, an unknown option, an option of another
    // subcommand (--sample belongs to init), a rekey without a new password, unknown words, and a
    // folder after where, which takes none.
    const QStringList cases[] = {
        {},
        {QStringLiteral("store")},
        {QStringLiteral("store"), QStringLiteral("init")},
        {QStringLiteral("store"), QStringLiteral("init"), dir, dir},
        {QStringLiteral("store"), QStringLiteral("init"), dir, QStringLiteral("--bogus")},
        {QStringLiteral("store"), QStringLiteral("check"), dir, QStringLiteral("--sample")},
        {QStringLiteral("store"), QStringLiteral("rekey"), dir},
        {QStringLiteral("store"), QStringLiteral("rekey"), dir,
         QStringLiteral("--new-password")},  // empty input
        {QStringLiteral("store"), QStringLiteral("frob"), dir},
        {QStringLiteral("store"), QStringLiteral("where"), dir},
        {QStringLiteral("publish"), dir},
    };
    for (const QStringList& args : cases) {
        const Outcome outcome = runQz7(args);
        EXPECT_EQ(outcome.status, cli::kExitBadCommand) << args.join(u' ').toStdString();
        EXPECT_TRUE(outcome.err.contains(QStringLiteral("usage: qz7 store init DIR")))
            << outcome.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(dir)) << args.join(u' ').toStdString();
    }
}

// Run from where it was built, the programs keep their stores beside themselves; the installed
// case (the user's data folder) is proven on the package, unpacked (tests/package).
TEST(StoreCommandLine, WhereNamesTheStoreFolderInUse) {
    const Outcome outcome = runQz7({QStringLiteral("store"), QStringLiteral("where")});
    EXPECT_EQ(outcome.status, cli::kExitOk);
    // The whole output is compared: the folder and one newline, with no label around them.
    EXPECT_EQ(outcome.out, QDir::toNativeSeparators(store::programFolder()) + u'\n');
}

}  // namespace
