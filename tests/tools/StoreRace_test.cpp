#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <memory>

#include "TestSupport.h"
#include "db/Open.h"
#include "settings/Qz7Settings.h"
#include "store/StoreAdmin.h"
#include "store/StoreConnection.h"
#include "store/StoreFiles.h"
#include "store/StorePassword.h"

// A change of the store password and a command that writes to the same folder's stores, started
// close together in either order as separate processes: whatever each reports is true afterwards.
// A write reported as done is in the store under the password the settings then name; a command
// that could not have the stores says who held them and changed nothing.

using namespace qz7;

namespace {

const QString kOldPassword = QStringLiteral("race old 1");
const QString kNewPassword = QStringLiteral("race new 2");

struct Finished {
    int status = -1;
    QString out;
    QString err;
};

class Running {
public:
    Running(const QStringList& args, const QString& input = QString()) {
        process_.start(QStringLiteral(QZ7_PROGRAM), args);
        EXPECT_TRUE(process_.waitForStarted());
        process_.write(input.toUtf8());
        process_.waitForBytesWritten();  // now: no event loop runs while the test watches the folder
        process_.closeWriteChannel();
    }
    Finished wait() {
        EXPECT_TRUE(process_.waitForFinished(120000));
        return {process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1,
                QString::fromUtf8(process_.readAllStandardOutput()), QString::fromUtf8(process_.readAllStandardError())};
    }

private:
    QProcess process_;
};

class StoreRace : public ::testing::Test {
protected:
    void SetUp() override { qunsetenv("QZ7_STORE_PASSWORD"); }
    // The sample stores under the old password, alone in the folder.
    void prepare() {
        db::closeIdleConnections();
        QDir(folder.path()).removeRecursively();
        QDir().mkpath(folder.path());
        ASSERT_TRUE(store::initStores(folder.path(), kOldPassword, true, false).ok);
        store::writeStorePasswordSetting(folder.path(), kOldPassword);
    }
    void TearDown() override { db::closeIdleConnections(); }

    std::unique_ptr<Running> rekey() {
        return std::make_unique<Running>(QStringList{QStringLiteral("store"), QStringLiteral("rekey"), folder.path(), QStringLiteral("--new-password")},
                                         kNewPassword + u'\n');
    }
    std::unique_ptr<Running> update() {
        return std::make_unique<Running>(QStringList{QStringLiteral("update"), QStringLiteral("--store-folder"), folder.path(), QStringLiteral("--mode"),
                        QStringLiteral("1"), QStringLiteral("--from-store"), store::kDeliveredSystemDatabase,
                        QStringLiteral("--to-store"), store::kSystemDatabase, QStringLiteral("--groups"),
                        QStringLiteral("code")});
    }
    // The rows update adds, counted in the store under the password the settings name.
    int addedCodes() {
        db::closeIdleConnections();
        const QString password = settings::readSettings(folder.path()).storePassword;
        return db::openUnpooled(store::StoreConnectionString(store::storePath(folder.path(), store::kSystemDatabase), password))
            ->scalar(QStringLiteral("SELECT count(*) FROM QZ7TCode"))
            .toInt();
    }

    test::TempFolder folder;
};

// The update starts when the change has copied the store it writes and goes on with the others:
// unguarded, its rows went into the old file, which the change then replaced. And at fixed delays,
// in either order.
TEST_F(StoreRace, ARekeyBesideAnUpdateNeverLosesWhatEitherReports) {
    prepare();
    const int before = addedCodes();
    const QString copied = store::storePath(folder.path(), store::kDeliveredSystemDatabase) + store::kStagedSuffix;
    const struct {
        bool rekeyFirst;
        int delayMs;  // -1: once the change has copied QZ7database.mdb
    } rounds[] = {{true, -1}, {true, -1}, {true, -1}, {true, 0}, {true, 300}, {false, 0}, {false, 100}};
    for (const auto& round : rounds) {
        SCOPED_TRACE(::testing::Message() << (round.rekeyFirst ? "rekey first, " : "update first, ") << round.delayMs);
        prepare();
        const std::unique_ptr<Running> first = round.rekeyFirst ? rekey() : update();
        if (round.delayMs >= 0) {
            QThread::msleep(round.delayMs);
        } else {
            QDeadlineTimer deadline(30000);
            while (!QFile::exists(copied) && !deadline.hasExpired()) QThread::msleep(2);
        }
        const std::unique_ptr<Running> second = round.rekeyFirst ? update() : rekey();
        const Finished rekeyed = (round.rekeyFirst ? first : second)->wait();
        const Finished updated = (round.rekeyFirst ? second : first)->wait();

        const QString password = settings::readSettings(folder.path()).storePassword;
        EXPECT_EQ(password, rekeyed.status == 0 ? kNewPassword : kOldPassword) << rekeyed.err.toStdString();
        if (rekeyed.status != 0)
            EXPECT_TRUE(rekeyed.err.contains(QStringLiteral("in use by"))) << rekeyed.err.toStdString();
        if (updated.status == 0) {
            EXPECT_TRUE(updated.out.startsWith(QStringLiteral("added QZ7TCode 2"))) << updated.out.toStdString();
            EXPECT_EQ(addedCodes(), before + 2) << "a reported write is in the store";
        } else {
            // It waited for the change and then met the stores under their new password, or
            // gave up on the lock; either way it changed nothing.
            EXPECT_EQ(addedCodes(), before) << updated.err.toStdString();
            EXPECT_TRUE(updated.err.contains(QStringLiteral("The password does not match")) ||
                        updated.err.contains(QStringLiteral("(a change of the store password)")))
                << updated.err.toStdString();
        }
    }
}

}  // namespace
