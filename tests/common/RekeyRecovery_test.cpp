/*
 * Cuts changes of the store password short on purpose and checks what recovery makes of them:
 * finish the change, undo it, or refuse and leave the files as they were. A helper rebuilds the
 * state of a broken change from the real steps, in their order: journal, new copies, swaps. The
 * test then sets the password in the settings, the journal or a lock, runs the recovery, and
 * compares the folder with a snapshot or opens the stores.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <map>

#include "TestSupport.h"
#include "db/Open.h"
#include "db/sqlcipher/SqlCipherConnection.h"
#include "store/RekeyJournal.h"
#include "store/RekeyRecovery.h"
#include "store/StoreAdmin.h"
#include "store/StoreFiles.h"
#include "store/StorePassword.h"

using namespace qz7;
using Outcome = store::RekeyRecovery::Outcome;
using test::TempFolder;

namespace {

// The case table further down spells both passwords again as literals, so they have to be changed
// together.
const QString kOld = QStringLiteral("old-1");
const QString kNew = QStringLiteral("new-2");

// Maps file names to contents, hidden files included. Comparing two snapshots thus shows a file
// that was added, removed, renamed or altered.
std::map<QString, QByteArray> snapshot(const QString& folder) {
    std::map<QString, QByteArray> bytes;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        bytes[name] = test::fileBytes(QDir(folder).filePath(name));
    return bytes;
}

// The constructor does the test: it throws db::Error if the store does not open with the password.
// The connection closes again when the function returns.
bool opensWith(const QString& path, const QString& password) {
    try {
        db::SqlCipherConnection store(path, password);
        return true;
    } catch (const db::Error&) {
        return false;
    }
}

// A change from kOld to kNew of the stores in folder, cut short after the first `swapped` stores
// were swapped in.
void interruptChange(const QString& folder, int swapped) {
    // An ASSERT in a helper returns from the helper only; the calling test records the failure but
    // goes on.
    ASSERT_TRUE(store::initStores(folder, kOld, false, false).ok);
    store::RekeyPlan plan;
    plan.files = store::allStoreFiles();
    // The journal comes before the first new copy, so there is a record of the change wherever it
    // breaks off.
    store::writeRekeyJournal(folder, plan);
    for (const QString& file : plan.files) {
        // Writes the contents under the new password to a staged file beside the store, which
        // itself still opens with the old one. The connection is a temporary and closes at the end
        // of the statement, so the swaps below find no store open.
        const store::RekeyPaths paths = store::rekeyPaths(folder, file);
        db::SqlCipherConnection(paths.target, kOld).exportTo(paths.staged, kNew);
    }
    // The stores after the first `swapped` ones keep the old password, with their staged copies
    // waiting. The count must not exceed the number of planned files.
    for (int i = 0; i < swapped; ++i) store::swapIn(store::rekeyPaths(folder, plan.files.at(i)));
}

// Every store opens with the password, and nothing of the change is left.
void expectEveryStoreOpensWith(const QString& folder, const QString& password) {
    for (const QString& file : store::allStoreFiles())
        EXPECT_TRUE(opensWith(QDir(folder).filePath(file), password)) << file.toStdString();
    // Hidden entries and folders count too, so a forgotten journal, staged file or old copy shows
    // up here.
    QStringList left =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // The settings file is no leftover: the tests write the password into it themselves.
    for (const QString& kept : store::allStoreFiles() + QStringList{QStringLiteral("qz7.ini")})
        left.removeAll(kept);
    EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
}

class RekeyRecovery : public ::testing::Test {
protected:
    // A password in the environment would outrank the one the tests write to the settings file.
    void SetUp() override { qunsetenv("QZ7_STORE_PASSWORD"); }
    // Runs before the folder member is destroyed, so no pooled connection still holds a file when
    // the folder is removed.
    void TearDown() override { db::closeIdleConnections(); }
    TempFolder folder;
};

TEST_F(RekeyRecovery, ThePasswordTheSettingsNameDecidesTheDirection) {
    // With three stores swapped, settings with the old password make recovery put those three
    // back, and settings with the new one make it swap in the others.
    struct Case {
        const char* settings;
        int swapped;
        Outcome outcome;
    };
    // Part of the stores swapped, or every one (cut short before or after the settings).
    const Case cases[] = {
        {"old-1", 3, Outcome::Undone},
        {"old-1", 7, Outcome::Undone},
        {"new-2", 3, Outcome::Completed},
        {"new-2", 7, Outcome::Completed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.settings << " after " << c.swapped << " swaps");
        // Each case needs a fresh folder, since the recovery uses up the journal and the copies.
        TempFolder each;
        interruptChange(each.path(), c.swapped);
        store::writeStorePasswordSetting(each.path(), QString::fromLatin1(c.settings));
        const auto recovery = store::recoverInterruptedRekey(each.path());
        EXPECT_EQ(recovery.outcome, c.outcome) << recovery.message.toStdString();
        EXPECT_TRUE(recovery.message.contains(QDir::toNativeSeparators(each.path())));
        // The message may end up in a log or on a screen, so it must name the folder but neither
        // password.
        EXPECT_FALSE(recovery.message.contains(kOld) || recovery.message.contains(kNew));
        expectEveryStoreOpensWith(each.path(), QString::fromLatin1(c.settings));
        // The folder of this case is removed at the end of the iteration, before TearDown runs.
        db::closeIdleConnections();
    }
}

TEST_F(RekeyRecovery, SettingsThatNameNeitherPasswordLeaveEveryFileAndSayWhatToDo) {
    interruptChange(folder.path(), 3);
    store::writeStorePasswordSetting(folder.path(), QStringLiteral("third"));
    const auto before = snapshot(folder.path());
    const auto refused = store::recoverInterruptedRekey(folder.path());
    EXPECT_EQ(refused.outcome, Outcome::Refused);
    EXPECT_EQ(snapshot(folder.path()), before);
    // After three swaps the folder holds old copies of swapped stores as well as new copies still
    // waiting, and the message has to name one of each kind beside the command to run.
    for (const QString& shown :
         {QStringLiteral("qz7 store check ") + QDir::toNativeSeparators(folder.path()),
          QStringLiteral("QZ7DataTool.mdb.qz7old"), QStringLiteral("config.dat.qz7new")})
        EXPECT_TRUE(refused.message.contains(shown)) << refused.message.toStdString();
    EXPECT_FALSE(refused.message.contains(QStringLiteral("third")));

    // Once the settings name the new password, the change is finished.
    store::writeStorePasswordSetting(folder.path(), kNew);
    // A refusal is not final: the journal and both copies are still there, so a second attempt can
    // succeed.
    EXPECT_EQ(store::recoverInterruptedRekey(folder.path()).outcome, Outcome::Completed);
    expectEveryStoreOpensWith(folder.path(), kNew);
}

TEST_F(RekeyRecovery, AJournalThatNamesAnotherFileMovesNothing) {
    interruptChange(folder.path(), 2);
    // Replaces the journal with one that lists a real store and a path leading out of the folder.
    // One bad entry must stop the whole recovery, the valid entry included.
    QFile journal(store::rekeyJournalPath(folder.path()));
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly | QIODevice::Truncate));
    journal.write(R"({"stage": "committed", "stores": ["QZ7database.mdb", "../victim"]})");
    // Closing writes the buffered text to disk, so the snapshot below sees the final journal.
    journal.close();
    const auto before = snapshot(folder.path());
    const auto refused = store::recoverInterruptedRekey(folder.path());
    EXPECT_EQ(refused.outcome, Outcome::Refused);
    EXPECT_TRUE(refused.message.contains(QStringLiteral("../victim")))
        << refused.message.toStdString();
    EXPECT_TRUE(refused.message.contains(QStringLiteral("qz7rekey.journal")));
    EXPECT_EQ(snapshot(folder.path()), before);
}

TEST_F(RekeyRecovery, AChangeInProgressIsLeftToItsProcess) {
    interruptChange(folder.path(), 1);
    QString holder;
    // The lock lasts as long as this object, so it has to stay in scope until the last check. The
    // holder is this very process, whose id the message must then name.
    const auto lock = store::lockRekey(folder.path(), holder, 0);
    ASSERT_TRUE(lock);
    // Taken after the lock, so that anything locking leaves in the folder is on both sides of the
    // comparison.
    const auto before = snapshot(folder.path());
    const auto busy = store::recoverInterruptedRekey(folder.path());
    EXPECT_EQ(busy.outcome, Outcome::Refused);
    EXPECT_TRUE(
        busy.message.contains(QStringLiteral("process %1").arg(QCoreApplication::applicationPid())))
        << busy.message.toStdString();
    EXPECT_EQ(snapshot(folder.path()), before);
    // The lock also keeps out a second password change, not just the recovery.
    const auto again = store::rekeyStores(folder.path(), kOld, QStringLiteral("other"));
    EXPECT_FALSE(again.ok);
    EXPECT_EQ(snapshot(folder.path()), before);
}

TEST_F(RekeyRecovery, WithoutAJournalNothingIsTouched) {
    ASSERT_TRUE(store::initStores(folder.path(), kOld, false, false).ok);
    const auto before = snapshot(folder.path());
    EXPECT_EQ(store::recoverInterruptedRekey(folder.path()).outcome, Outcome::NothingToDo);
    EXPECT_EQ(snapshot(folder.path()), before);
}

// A store parked by an earlier version may be the only copy: a rekey neither replaces it nor
// reports the store as missing (whose advice would create an empty store beside it).
TEST_F(RekeyRecovery, AParkedOldCopyStopsARekey) {
    ASSERT_TRUE(store::initStores(folder.path(), kOld, false, false).ok);
    // Renaming the store to its backup name leaves nothing under its own name, which looks like a
    // missing store unless the rekey also checks for parked copies.
    const QString parked = folder.file(store::kConfigStore + store::kBackupSuffix);
    ASSERT_TRUE(QFile::rename(folder.file(store::kConfigStore), parked));
    const auto before = snapshot(folder.path());
    const auto result = store::rekeyStores(folder.path(), kOld, kNew);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(QDir::toNativeSeparators(parked)))
        << result.error.toStdString();
    EXPECT_TRUE(result.missing.isEmpty());
    EXPECT_EQ(snapshot(folder.path()), before);
}

}  // namespace
