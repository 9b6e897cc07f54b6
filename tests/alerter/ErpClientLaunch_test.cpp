/*
 * Checks how an alert row becomes a command line and how the program behind its command is
 * started. erpClientArguments turns the row's cells and its deciphered password into a list of
 * switches, or into nothing if the password can't be read. startErpClient looks the command up in
 * the command store, finds the program in the given folder and hands path and arguments to a
 * starter function. Most tests pass a starter that only records or fails the test; the last one
 * runs a real shell script.
 */
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include "AlerterStores.h"
#include "ErpClientLaunch.h"
#include "KeptConnections.h"
#include "TestSupport.h"
#include "db/Open.h"
#include "crypto/TextCipher.h"
#include "store/StoreFiles.h"

using namespace qz7;
using namespace qz7::alerter;

namespace {

// Rows are enciphered and read with this key. Tests that need an unreadable password encipher with
// another key and still hand over this one.
const QString kKey = QStringLiteral("row key");

// The cells are read by position, so their order matters: the third comes back as /DTSID, the
// fourth as /AB, the seventh as /SN and the eighth as /U.
AlertRow alertRow(const QString& branch, const QString& password = QStringLiteral("Po@2024")) {
    AlertRow row;
    row.key = QStringLiteral("K-1");
    row.columns = QStringList{"1", "Siam", "3", branch, "Purchase Order Approval", "Purchase Order Approval",
                              "PURPOAPPROVE", "U1", " 2 Documents"};
    row.password = AlertPassword(crypto::encipherText(password, kKey), kKey);
    return row;
}

struct Started {
    QString path;
    QStringList arguments;
};

// Takes the row by value, so the caller's row keeps its own user.
AlertRow withUser(AlertRow row, const QString& user) {
    row.columns[kAlertUserName] = user;
    return row;
}

// An empty branch drops /AB altogether, while an empty password still gives "/P=". The order of
// the switches is fixed and is compared too.
TEST(ErpClientArguments, OneArgumentPerSwitchWhateverTheValuesHold) {
    const struct {
        AlertRow row;
        QStringList expected;
    } cases[] = {
        {alertRow("001"), {"/U=U1", "/P=Po@2024", "/DTSID=3", "/AB=001", "/ULD=True", "/SN=PURPOAPPROVE"}},
        {alertRow(""), {"/U=U1", "/P=Po@2024", "/DTSID=3", "/ULD=True", "/SN=PURPOAPPROVE"}},
        {alertRow("", ""), {"/U=U1", "/P=", "/DTSID=3", "/ULD=True", "/SN=PURPOAPPROVE"}},
        // Blanks, quotes and switches inside a value stay inside its one argument.
        {alertRow("", QStringLiteral("Lanna 99")), {"/U=U1", "/P=Lanna 99", "/DTSID=3", "/ULD=True", "/SN=PURPOAPPROVE"}},
        {alertRow("", QStringLiteral("a\"b /SN=X")),
         {"/U=U1", "/P=a\"b /SN=X", "/DTSID=3", "/ULD=True", "/SN=PURPOAPPROVE"}},
        {withUser(alertRow("0 1"), QStringLiteral("bob /SN=EVIL")),
         {"/U=bob /SN=EVIL", "/P=Po@2024", "/DTSID=3", "/AB=0 1", "/ULD=True", "/SN=PURPOAPPROVE"}},
    };
    for (const auto& c : cases) EXPECT_EQ(erpClientArguments(c.row), std::optional<QStringList>(c.expected));
}

TEST(ErpClientArguments, APasswordThatCannotBeDecipheredGivesNoCommandLine) {
    AlertRow row = alertRow("001");
    // Enciphered under "old" but read with the row key. The result has to be no list at all, since
    // a list with "/P=" would look like a valid empty password.
    row.password = AlertPassword(crypto::encipherText(QStringLiteral("Po@2024"), QStringLiteral("old")), kKey);
    EXPECT_EQ(erpClientArguments(row), std::nullopt);
    row.password = AlertPassword(QStringLiteral("Po@2024"), kKey);  // never enciphered
    EXPECT_EQ(erpClientArguments(row), std::nullopt);
}

class ErpClientLaunchTest : public ::testing::Test {
protected:
    // The stores are created first, then the connections are built for the same folder.
    void SetUp() override {
        test::createAlerterStores(folder.path());
        kept = buildKeptConnections(folder.path());
    }
    // Runs before the fixture's members are destroyed, so idle connections are closed while the
    // folder object still exists.
    void TearDown() override { db::closeIdleConnections(); }

    // A program that records the arguments it was given, one per line, beside itself.
    void writeRecordingClient() {
        QFile client(folder.file(QLatin1String(test::kErpClientFile)));
        ASSERT_TRUE(client.open(QIODevice::WriteOnly));
        // The script writes to a .part file and renames it at the end. A test that waits for
        // arguments.txt to appear therefore never reads a half-written list.
        client.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/arguments.txt.part\"\n"
                     "mv \"$(dirname \"$0\")/arguments.txt.part\" \"$(dirname \"$0\")/arguments.txt\"\n");
        // Closing comes first: it flushes the script to disk, and Linux refuses to execute a file
        // that is still open for writing.
        client.close();
        client.setPermissions(client.permissions() | QFileDevice::ExeOwner);
    }

    // Gives back what the starter was called with. An empty vector means that startErpClient never
    // reached the starter.
    std::vector<Started> startWith(const AlertRow& row) {
        std::vector<Started> started;
        startErpClient(row, kept.CommandConnection, folder.path(),
                       [&](const QString& path, const QStringList& arguments) { started.push_back({path, arguments}); });
        return started;
    }

    test::TempFolder folder;
    KeptConnections kept;
};

TEST_F(ErpClientLaunchTest, StartsTheCommandsProgramFromTheProgramFolder) {
    writeRecordingClient();
    const std::vector<Started> started = startWith(alertRow("001"));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].path, folder.file(QLatin1String(test::kErpClientFile)));
    EXPECT_EQ(started[0].arguments.join(u' '), QStringLiteral("/U=U1 /P=Po@2024 /DTSID=3 /AB=001 /ULD=True /SN=PURPOAPPROVE"));
}

TEST_F(ErpClientLaunchTest, NoProgramOrNoFileDoesNothing) {
    // The program file is not in the folder.
    EXPECT_TRUE(startWith(alertRow("001")).empty());

    // From here on the program file exists, so an empty result comes from the change in the store
    // and not from a missing file.
    writeRecordingClient();
    // The command's group names no program.
    test::runInStore(folder.path(), store::kCommandStore, QStringLiteral("UPDATE QZ7TCommandGroup SET TCmGShell = ''"));
    EXPECT_TRUE(startWith(alertRow("001")).empty());
    // No such command at all, or no command store.
    test::runInStore(folder.path(), store::kCommandStore, QStringLiteral("DELETE FROM QZ7TCommand"));
    EXPECT_TRUE(startWith(alertRow("001")).empty());
    // These connections point at a folder that doesn't exist, while the program folder is still
    // the good one. The starter fails the test if it is called at all.
    startErpClient(alertRow("001"), buildKeptConnections(QStringLiteral("/nonexistent")).CommandConnection,
                   folder.path(), [](const QString&, const QStringList&) { ADD_FAILURE() << "started"; });
}

TEST_F(ErpClientLaunchTest, AnUnreadablePasswordStartsNothingAndSaysSo) {
    writeRecordingClient();
    AlertRow row = alertRow("001");
    row.password = AlertPassword(crypto::encipherText(QStringLiteral("Po@2024"), QStringLiteral("old")), kKey);
    // Program and command are both in place, so the password is the only obstacle, and the return
    // value has to name it.
    EXPECT_EQ(startErpClient(row, kept.CommandConnection, folder.path(),
                             [](const QString&, const QStringList&) { ADD_FAILURE() << "started"; }),
              ErpClientStart::PasswordUnreadable);
}

TEST_F(ErpClientLaunchTest, TheRealClientReceivesEachSwitchAsOneArgument) {
    writeRecordingClient();
    // The blank in the password and the "/SN=" in the user name would show up as extra arguments
    // if the command line were joined and split again on the way.
    EXPECT_EQ(startErpClient(withUser(alertRow("", QStringLiteral("Lanna 99")), QStringLiteral("bob /SN=EVIL")),
                             kept.CommandConnection, folder.path(), startProgramStarter()),
              ErpClientStart::Started);
    const QString recorded = folder.file(QStringLiteral("arguments.txt"));
    // The started script runs on its own, so its file appears some time after the call returns;
    // the wait ends after ten seconds at the latest.
    QDeadlineTimer deadline(10000);
    while (!QFile::exists(recorded) && !deadline.hasExpired()) QThread::msleep(20);
    EXPECT_EQ(QString::fromUtf8(test::fileBytes(recorded)),
              QStringLiteral("/U=bob /SN=EVIL\n/P=Lanna 99\n/DTSID=3\n/ULD=True\n/SN=PURPOAPPROVE\n"));
}

}  // namespace
