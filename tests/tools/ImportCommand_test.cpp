/*
 * Runs `store import` through runQz7 and checks the exit status, both output texts and the store
 * file left behind. The fixture first writes a store password into a temporary folder's settings,
 * and the command then has to find it there, since no test passes it as an argument. A source with
 * a password of its own gets it as an option value or on standard input. Wrong command lines need
 * no folder and are tested apart from the fixture.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "AccessFixtures.h"
#include "Qz7Command.h"
#include "Qz7Run.h"
#include "catalogue/SchemaCatalogue.h"
#include "db/Open.h"
#include "db/jet/JetHeader.h"
#include "store/StoreConnection.h"
#include "store/StorePassword.h"

using namespace qz7;
using test::TempFolder;

namespace {

using test::Outcome;
using test::runQz7;

const QString kStorePassword = QStringLiteral("import-cmd-pass");

class ImportCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // A value inherited from the environment could compete with the folder's setting, so it is
        // removed first.
        qunsetenv("QZ7_STORE_PASSWORD");
        store::writeStorePasswordSetting(folder.path(), kStorePassword);  // DEST's folder names it
    }
    // Runs before the `folder` member is destroyed, so no idle connection still holds a store file
    // when the folder goes.
    void TearDown() override { db::closeIdleConnections(); }

    Outcome import(const QString& source, const QStringList& more = {}, const QString& input = {}) {
        return runQz7(QStringList{"store", "import", source, destination()} + more, input);
    }
    QString destination() const { return folder.file(QStringLiteral("Northwind.dat")); }

    TempFolder folder;
};

}  // namespace

// The store is made with the password of its folder and each table's rows are reported.
TEST_F(ImportCommand, ImportsIntoANewStoreOfTheFoldersPassword) {
    QZ7_ACCESS_FIXTURE(source, folder, "nwind.mdb");
    const Outcome outcome = import(source);
    ASSERT_EQ(outcome.status, cli::kExitOk) << outcome.err.toStdString();
    EXPECT_TRUE(outcome.out.contains(QStringLiteral("Order Details: 2155 rows\n")))
        << outcome.out.toStdString();
    EXPECT_TRUE(outcome.out.contains(QStringLiteral("view Invoices: skipped")));
    EXPECT_TRUE(outcome.out.contains(QStringLiteral("Imported 9 tables (")));
    // Opening with kStorePassword proves which password the store was made with, and the entry
    // with an umlaut that a non-ASCII name survived.
    auto catalogue = catalogue::openCatalogue(
        db::open(store::StoreConnectionString(destination(), kStorePassword)));
    EXPECT_TRUE(catalogue->entry(QStringLiteral("Umsätze")));
    EXPECT_FALSE(outcome.out.contains(kStorePassword));

    const QByteArray made = test::fileBytes(destination());
    const Outcome again = import(source);
    EXPECT_EQ(again.status, cli::kExitFailed);
    EXPECT_TRUE(again.err.contains(QStringLiteral("exists already"))) << again.err.toStdString();
    EXPECT_EQ(test::fileBytes(destination()), made);
}

// A protected source opens with --source-password, or with the store password it shares.
TEST_F(ImportCommand, AProtectedSourceNeedsItsPassword) {
    QZ7_ACCESS_FIXTURE(source, folder, "testV1997.mdb");
    const QString secret = QStringLiteral("jet-secret");
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // ReadWrite does not truncate, so only the header changes. The read moves the file position,
    // hence the seek to 0 before writing back.
    QByteArray header = file.read(db::kJetHeaderSize);
    db::writeJetPassword(header, secret);
    file.seek(0);
    file.write(header);
    file.close();

    const Outcome denied = import(source);
    EXPECT_EQ(denied.status, cli::kExitFailed);
    EXPECT_TRUE(denied.err.contains(QStringLiteral("Not a valid password")))
        << denied.err.toStdString();
    EXPECT_FALSE(denied.err.contains(secret) || denied.err.contains(kStorePassword));
    // A store left by the refused run would make the next attempt fail as existing already.
    EXPECT_FALSE(QFile::exists(destination()));

    // Given on the command line, or on standard input when omitted or "-".
    const struct {
        QStringList more;
        QString input;
    } forms[] = {
        {{QStringLiteral("--source-password"), secret}, {}},
        {{QStringLiteral("--source-password")}, secret + u'\n'},
        {{QStringLiteral("--source-password"), QStringLiteral("-")}, secret + u'\n'},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.more.join(u' ').toStdString());
        // Each accepted form leaves a store, which would make the next one fail.
        QFile::remove(destination());
        const Outcome opened = import(source, form.more, form.input);
        EXPECT_EQ(opened.status, cli::kExitOk) << opened.err.toStdString();
        EXPECT_TRUE(opened.out.contains(QStringLiteral("Table1: 2 rows")));
    }
}

TEST(ImportCommandLine, WrongCommandLinesPrintTheUsage) {
    // The fourth case differs from the accepted form without a value only in that no input is
    // supplied.
    const QStringList cases[] = {
        {"store", "import"},
        {"store", "import", "a.mdb"},
        {"store", "import", "a.mdb", "b.dat", "c"},
        {"store", "import", "a.mdb", "b.dat", "--source-password"},
        {"store", "import", "a.mdb", "b.dat", "--sample"},
    };
    for (const QStringList& args : cases) {
        const Outcome outcome = runQz7(args);
        EXPECT_EQ(outcome.status, cli::kExitBadCommand) << args.join(' ').toStdString();
        EXPECT_TRUE(outcome.err.contains(QStringLiteral("qz7 store import SOURCE.mdb DEST")))
            << outcome.err.toStdString();
    }
}
