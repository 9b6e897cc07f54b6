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

const QString kKey = QStringLiteral("row key");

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
    QString parameters;
};

TEST(ErpClientParameters, ExactlyTheClientsSwitchesWithTheBranchOnlyWhenThereIsOne) {
    const struct {
        const char* branch;
        const char* expected;
    } cases[] = {
        {"001", "/U=U1 /P=Po@2024 /DTSID=3 /AB=001 /ULD=True /SN=PURPOAPPROVE"},
        {"", "/U=U1 /P=Po@2024 /DTSID=3 /ULD=True /SN=PURPOAPPROVE"},
    };
    for (const auto& c : cases) EXPECT_EQ(erpClientParameters(alertRow(c.branch)), QString::fromUtf8(c.expected));
    EXPECT_EQ(erpClientParameters(alertRow("", "")), QStringLiteral("/U=U1 /P= /DTSID=3 /ULD=True /SN=PURPOAPPROVE"));
}

class ErpClientLaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::createAlerterStores(folder.path());
        kept = buildKeptConnections(folder.path());
    }
    void TearDown() override { db::closeIdleConnections(); }

    // A program that records the command line it was given, one line, beside itself.
    void writeRecordingClient() {
        QFile client(folder.file(QLatin1String(test::kErpClientFile)));
        ASSERT_TRUE(client.open(QIODevice::WriteOnly));
        client.write("#!/bin/sh\nprintf '%s\\n' \"$*\" > \"$(dirname \"$0\")/arguments.txt.part\"\n"
                     "mv \"$(dirname \"$0\")/arguments.txt.part\" \"$(dirname \"$0\")/arguments.txt\"\n");
        client.close();
        client.setPermissions(client.permissions() | QFileDevice::ExeOwner);
    }

    std::vector<Started> startWith(const AlertRow& row) {
        std::vector<Started> started;
        startErpClient(row, kept.CommandConnection, folder.path(),
                       [&](const QString& path, const QString& parameters) { started.push_back({path, parameters}); });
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
    EXPECT_EQ(started[0].parameters, QStringLiteral("/U=U1 /P=Po@2024 /DTSID=3 /AB=001 /ULD=True /SN=PURPOAPPROVE"));
}

TEST_F(ErpClientLaunchTest, NoProgramOrNoFileDoesNothing) {
    // The program file is not in the folder.
    EXPECT_TRUE(startWith(alertRow("001")).empty());

    writeRecordingClient();
    // The command's group names no program.
    test::runInStore(folder.path(), store::kCommandStore, QStringLiteral("UPDATE QZ7TCommandGroup SET TCmGShell = ''"));
    EXPECT_TRUE(startWith(alertRow("001")).empty());
    // No such command at all, or no command store.
    test::runInStore(folder.path(), store::kCommandStore, QStringLiteral("DELETE FROM QZ7TCommand"));
    EXPECT_TRUE(startWith(alertRow("001")).empty());
    startErpClient(alertRow("001"), buildKeptConnections(QStringLiteral("/nonexistent")).CommandConnection,
                   folder.path(), [](const QString&, const QString&) { ADD_FAILURE() << "started"; });
}

TEST_F(ErpClientLaunchTest, TheRealClientReceivesTheCommandLine) {
    writeRecordingClient();
    startErpClient(alertRow("", QStringLiteral("Lanna 99")), kept.CommandConnection, folder.path(),
                   startProgramStarter());
    const QString recorded = folder.file(QStringLiteral("arguments.txt"));
    QDeadlineTimer deadline(10000);
    while (!QFile::exists(recorded) && !deadline.hasExpired()) QThread::msleep(20);
    EXPECT_EQ(QString::fromUtf8(test::fileBytes(recorded)),
              QStringLiteral("/U=U1 /P=Lanna 99 /DTSID=3 /ULD=True /SN=PURPOAPPROVE\n"));
}

}  // namespace
