#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <map>
#include <memory>

#include "Qz7Run.h"
#include "crypto/TextCipher.h"
#include "db/Open.h"
#include "db/sqlcipher/SqlCipherConnection.h"
#include "settings/Qz7Settings.h"
#include "store/StoreAdmin.h"
#include "store/StoreFiles.h"
#include "store/StorePassword.h"

// `qz7 store rekey` is killed at each of its renames and writes (strace injects SIGKILL at the
// N-th call); the next store command must then finish or undo the change, so that every store
// opens with the password the settings name and holds every row it held before.

using namespace qz7;
using test::Outcome;
using test::runQz7Program;

namespace {

const QString kOldPassword = QStringLiteral("old pass 1");
const QString kNewPassword = QStringLiteral("new pass 2");

bool straceWorks() {
    QProcess probe;
    probe.start(QStringLiteral("strace"),
                {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"),
                 QStringLiteral("/dev/null"), QStringLiteral("true")});
    return probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit &&
           probe.exitCode() == 0;
}

// strace that kills the program at the chosen call; with path, only at calls on that file.
QStringList killAt(const QString& call, int when, const QString& path = QString()) {
    QStringList strace{QStringLiteral("strace"), QStringLiteral("-f"), QStringLiteral("-qq"),
                       QStringLiteral("-o"), QStringLiteral("/dev/null")};
    if (!path.isEmpty()) strace << QStringLiteral("-P") << path;
    return strace << QStringLiteral("-e")
                  << QStringLiteral("inject=%1:signal=KILL:when=%2").arg(call).arg(when);
}

// Every table's definition and rows (enciphered values deciphered), and every view's definition, in a stable order.
QStringList storeContent(const QString& path, const QString& password) {
    db::SqlCipherConnection store(path, password);
    QStringList content;
    const auto objects = store.rows(QStringLiteral(
        "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY type, name"));
    for (const db::Row& object : objects) {
        content << object.at(0).toString() + u' ' + object.at(2).toString();
        if (object.at(0).toString() != QLatin1String("table")) continue;
        QStringList rows;
        for (const db::Row& row : store.rows(QStringLiteral("SELECT * FROM ") +
                                             store.quoteIdentifier(object.at(1).toString()))) {
            QStringList values;
            // Values enciphered with the store password are compared by what they hold: a
            // change of the password enciphers them anew.
            for (const QVariant& value : row)
                values << (value.toString().startsWith(QLatin1String("Q7C1:"))
                               ? crypto::decipherText(value.toString(), password)
                               : value.toString());
            rows << values.join(u'|');
        }
        rows.sort();
        content << rows;
    }
    return content;
}

// The folder of one run. A memory file system, where there is one, spares the disk syncs of the
// many runs; renames and kills behave the same on it.
QTemporaryDir runFolder() {
    const QFileInfo memory(QStringLiteral("/dev/shm"));
    if (memory.isDir() && memory.isWritable())
        return QTemporaryDir(memory.filePath() + QStringLiteral("/qz7-rekey-XXXXXX"));
    return QTemporaryDir();
}

class RekeyKilled : public ::testing::Test {
protected:
    // One folder of sample stores, copied for each run: building it costs more than a copy.
    static void SetUpTestSuite() {
        qunsetenv("QZ7_STORE_PASSWORD");
        original_ = std::make_unique<QTemporaryDir>(runFolder());
        const QString folder = original_->path();
        ASSERT_TRUE(store::initStores(folder, kOldPassword, true, false).ok);
        QSettings(settings::settingsFilePath(folder), QSettings::IniFormat)
            .setValue(QStringLiteral("Files/Encoding"), QStringLiteral("UTF-8"));
        store::writeStorePasswordSetting(folder, kOldPassword);
        for (const QString& file : store::allStoreFiles())
            content_[file] = storeContent(QDir(folder).filePath(file), kOldPassword);
    }
    static void TearDownTestSuite() {
        original_.reset();
        content_.clear();
    }
    void SetUp() override {
        if (!straceWorks()) GTEST_SKIP() << "strace cannot trace a process here";
        copyOriginal();
    }
    void TearDown() override { db::closeIdleConnections(); }

    void copyOriginal() {
        const QDir from(original_->path());
        for (const QString& name : from.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(from.filePath(name), folder.filePath(name)));
    }
    QString path() const { return folder.path(); }

    Outcome rekey(const QStringList& wrapper = {}) {
        return runQz7Program({QStringLiteral("store"), QStringLiteral("rekey"), path(),
                              QStringLiteral("--new-password")},
                             kNewPassword + u'\n', wrapper);
    }
    Outcome check(const QStringList& wrapper = {}) {
        return runQz7Program({QStringLiteral("store"), QStringLiteral("check"), path()}, {},
                             wrapper);
    }

    // After a store command: the settings name one password of the change, every store opens
    // with it and holds what it held, the other settings are kept, nothing of the change is left.
    void expectWhole(const std::string& when) {
        SCOPED_TRACE(when);
        const QString password = settings::readSettings(path()).storePassword;
        EXPECT_TRUE(password == kOldPassword || password == kNewPassword);
        for (const QString& file : store::allStoreFiles()) {
            try {
                EXPECT_EQ(storeContent(folder.filePath(file), password), content_[file])
                    << file.toStdString();
            } catch (const db::Error& error) {
                ADD_FAILURE() << error.text().toStdString();
            }
        }
        EXPECT_EQ(QSettings(settings::settingsFilePath(path()), QSettings::IniFormat)
                      .value(QStringLiteral("Files/Encoding"))
                      .toString(),
                  QStringLiteral("UTF-8"));
        QStringList left =
            QDir(path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QString& kept :
             store::allStoreFiles() +
                 QStringList{QStringLiteral("qz7.ini"), QStringLiteral("qz7stores.lock")})
            left.removeAll(kept);
        EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
    }

    // Kills the rekey at the 1st, 2nd, ... call until a run gets through; each time a check
    // must leave the stores whole.
    void killAtEvery(const QString& call) {
        for (int when = 1;; ++when) {
            const std::string label =
                QStringLiteral("killed at %1 #%2").arg(call).arg(when).toStdString();
            const Outcome killed = rekey(killAt(call, when));
            // Any store command recovers: check, or init that only adds missing stores.
            const Outcome after =
                when % 2 ? check()
                         : runQz7Program({QStringLiteral("store"), QStringLiteral("init"), path(),
                                          QStringLiteral("--keep-existing")});
            EXPECT_EQ(after.status, cli::kExitOk)
                << label << '\n'
                << after.out.toStdString() << after.err.toStdString();
            EXPECT_FALSE(after.err.contains(kNewPassword) || after.err.contains(kOldPassword));
            expectWhole(label);
            if (killed.status != -1) {
                EXPECT_EQ(killed.status, cli::kExitOk) << label << killed.err.toStdString();
                EXPECT_EQ(settings::readSettings(path()).storePassword, kNewPassword);
                return;
            }
            ASSERT_LT(when, 200) << "the rekey is never done";
            // Each run starts again from the stores under the old password.
            db::closeIdleConnections();
            for (const QString& name : QDir(path()).entryList(QDir::Files | QDir::Hidden))
                ASSERT_TRUE(QFile::remove(folder.filePath(name)));
            copyOriginal();
        }
    }

    QTemporaryDir folder = runFolder();
    static std::unique_ptr<QTemporaryDir> original_;
    static std::map<QString, QStringList> content_;
};

std::unique_ptr<QTemporaryDir> RekeyKilled::original_;
std::map<QString, QStringList> RekeyKilled::content_;

// Every rename: the journal, each store set aside and swapped in, the settings, the final journal.
TEST_F(RekeyKilled, AtEveryRenameTheNextCommandFinishesOrUndoesTheChange) {
    killAtEvery(QStringLiteral("rename"));
}

// Every write: the lock, the journal, the settings (their copy and the new value), the output.
TEST_F(RekeyKilled, AtEveryWriteTheNextCommandFinishesOrUndoesTheChange) {
    killAtEvery(QStringLiteral("write"));
}

TEST_F(RekeyKilled, WhileOldCopiesAreRemovedTheChangeIsFinished) {
    const QString backup = folder.filePath(store::kCommandStore + store::kBackupSuffix);
    EXPECT_EQ(rekey(killAt(QStringLiteral("unlink"), 1, backup)).status, -1);
    EXPECT_TRUE(QFile::exists(backup));
    const Outcome after = check();
    EXPECT_EQ(after.status, cli::kExitOk) << after.err.toStdString();
    EXPECT_TRUE(after.err.contains(QStringLiteral("was finished"))) << after.err.toStdString();
    EXPECT_EQ(settings::readSettings(path()).storePassword, kNewPassword);
    expectWhole("killed removing an old copy");
}

// The recovery itself may be killed, and a rekey run again recovers first, then changes.
TEST_F(RekeyKilled, AnUndoThatIsKilledIsResumedAndARekeyRunAgainSucceeds) {
    ASSERT_EQ(rekey(killAt(QStringLiteral("rename"), 6)).status, -1);  // two stores swapped
    EXPECT_EQ(check(killAt(QStringLiteral("rename"), 2)).status, -1);  // one of them put back
    const Outcome again = rekey();
    EXPECT_EQ(again.status, cli::kExitOk) << again.err.toStdString();
    EXPECT_TRUE(again.err.contains(QStringLiteral("was undone"))) << again.err.toStdString();
    EXPECT_EQ(settings::readSettings(path()).storePassword, kNewPassword);
    expectWhole("rekey run again");
}

// Setting the settings' permissions fails (EPERM at the second chmod, the one of qz7.ini): the
// change fails, says which file, and every store keeps the old password.
TEST_F(RekeyKilled, SettingsThatCannotBeMadeOwnerOnlyFailTheChange) {
    const Outcome failed =
        rekey({QStringLiteral("strace"), QStringLiteral("-f"), QStringLiteral("-qq"),
               QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-e"),
               QStringLiteral("inject=chmod:error=EPERM:when=2")});
    EXPECT_EQ(failed.status, cli::kExitFailed);
    EXPECT_TRUE(failed.err.contains(QStringLiteral("qz7.ini"))) << failed.err.toStdString();
    EXPECT_TRUE(failed.err.contains(QStringLiteral("keeps its old password")))
        << failed.err.toStdString();
    EXPECT_EQ(settings::readSettings(path()).storePassword, kOldPassword);
    expectWhole("settings not owner-only");
}

// Nothing that holds the settings is ever created readable by others: every file made directly in
// the folder (but the stores' own) is created owner-only, every folder made there is private.
TEST_F(RekeyKilled, TheSettingsAreNeverReadableByOthers) {
    const QString log = folder.filePath(QStringLiteral("calls.log"));
    const Outcome done =
        rekey({QStringLiteral("strace"), QStringLiteral("-f"), QStringLiteral("-qq"),
               QStringLiteral("-o"), log, QStringLiteral("-e"),
               QStringLiteral("trace=open,openat,creat,mkdir")});
    ASSERT_EQ(done.status, cli::kExitOk) << done.err.toStdString();
    QFile calls(log);
    ASSERT_TRUE(calls.open(QIODevice::ReadOnly));
    // A call on the folder itself (an unnamed file made in it) or on a name directly in it.
    const QRegularExpression created(
        QStringLiteral("(openat\\(AT_FDCWD, |open\\(|creat\\(|mkdir\\()\"%1(?:/([^/\"]*))?\"(.*)")
            .arg(QRegularExpression::escape(path())));
    int settingsWrites = 0;
    for (const QString& line : QString::fromUtf8(calls.readAll()).split(u'\n')) {
        const auto match = created.match(line);
        if (!match.hasMatch()) continue;
        const QString name = match.captured(2);
        const QString rest = match.captured(3);
        const bool creates = line.contains(QLatin1String("mkdir(")) ||
                             rest.contains(QLatin1String("O_CREAT")) ||
                             rest.contains(QLatin1String("O_TMPFILE"));
        const bool storeFile =
            name.endsWith(QLatin1String("-journal")) || name.endsWith(store::kStagedSuffix) ||
            name == QLatin1String("qz7stores.lock") || name == QLatin1String("calls.log");
        if (!creates || storeFile) continue;
        settingsWrites += name.startsWith(QLatin1String(".qz7.ini")) ? 1 : 0;
        EXPECT_TRUE(rest.contains(line.contains(QLatin1String("mkdir(")) ? QLatin1String("0700")
                                                                         : QLatin1String("0600")))
            << line.toStdString();
    }
    EXPECT_GT(settingsWrites, 0);
    EXPECT_EQ(QFile::permissions(settings::settingsFilePath(path())) &
                  (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
}

}  // namespace
