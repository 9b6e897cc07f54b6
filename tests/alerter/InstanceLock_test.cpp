/*
 * Checks the lock file that lets one copy of the program find another. Asking
 * anotherInstanceRunning() also tries to take the lock, and holdsLock() then tells whether that
 * worked; destroying the object gives the lock up. The tests cover a living owner, leftover files
 * whose owner is gone, and places where no lock can be made.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "InstanceLock.h"

using namespace qz7::alerter;

namespace {

// A lock file as a copy of the program writes it: its process id and its program name.
void writeLockFile(const QString& path, qint64 pid, const QString& programName) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The id stands on the first line and the name on the second. The file is closed on return, so
    // the content is on disk before a lock reads it.
    file.write(QByteArray::number(pid) + '\n' + programName.toUtf8() + "\n\n");
}

// The id of a process that has ended and been reaped.
qint64 endedProcessId() {
    QProcess process;
    process.start(QStringLiteral("true"), {});
    EXPECT_TRUE(process.waitForStarted());
    // Taken before the wait, because processId() gives 0 once QProcess has seen the process end.
    const qint64 pid = process.processId();
    EXPECT_TRUE(process.waitForFinished());
    return pid;
}

// Each test gets its own temporary folder, so no lock carries over from one test to the next.
class InstanceLockTest : public ::testing::Test {
protected:
    QString lockPath() const { return folder_.filePath(QStringLiteral("QZ7Alerter.lock")); }
    QTemporaryDir folder_;
};

TEST_F(InstanceLockTest, FirstCopyTakesTheLockAndASecondFindsIt) {
    auto first = std::make_unique<InstanceLock>(lockPath());
    EXPECT_FALSE(first->anotherInstanceRunning());
    EXPECT_TRUE(first->holdsLock());
    EXPECT_FALSE(first->anotherInstanceRunning()) << "its own lock is not another copy";

    InstanceLock second(lockPath());
    EXPECT_TRUE(second.anotherInstanceRunning());
    EXPECT_FALSE(second.holdsLock());

    first.reset();
    EXPECT_FALSE(QFile::exists(lockPath()));
    // The second object was built while the first held the lock, so it is this new question, not
    // the constructor, that takes it.
    EXPECT_FALSE(second.anotherInstanceRunning());
    EXPECT_TRUE(second.holdsLock());
}

TEST_F(InstanceLockTest, LockFileOfAnEndedProcessOrAnEmptyOneIsTakenOver) {
    // The -1 stands for the round with an empty file. Each round's lock is destroyed at its end,
    // so the next round writes its own file.
    for (const qint64 pid : {endedProcessId(), qint64(-1)}) {
        if (pid > 0) {
            writeLockFile(lockPath(), pid, QStringLiteral("QZ7Alerter"));
        } else {
            QFile empty(lockPath());  // cut short while it was written
            ASSERT_TRUE(empty.open(QIODevice::WriteOnly | QIODevice::Truncate));
        }
        InstanceLock lock(lockPath());
        EXPECT_FALSE(lock.anotherInstanceRunning()) << pid;
        EXPECT_TRUE(lock.holdsLock());
    }
}

TEST_F(InstanceLockTest, LockWhoseProcessIdNowBelongsToAnotherProgramIsTakenOver) {
    // This test program runs under that id, but it is not the program that wrote the lock.
    writeLockFile(lockPath(), QCoreApplication::applicationPid(), QStringLiteral("QZ7Alerter"));
    InstanceLock lock(lockPath());
    // The id belongs to a living process, so a check by id alone would answer true; the differing
    // program name decides.
    EXPECT_FALSE(lock.anotherInstanceRunning());
}

TEST_F(InstanceLockTest, AnOldLockOfALiveCopyStillCounts) {
    InstanceLock first(lockPath());
    ASSERT_FALSE(first.anotherInstanceRunning());
    // Days later the lock file is old; its owner still runs.
    QFile file(lockPath());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addDays(-3), QFileDevice::FileModificationTime));
    file.close();
    InstanceLock second(lockPath());
    // The file looks three days old, yet age must not outweigh an owner that still runs.
    EXPECT_TRUE(second.anotherInstanceRunning());
}

TEST_F(InstanceLockTest, MissingFolderIsMadeAndAnUnusableOneDoesNotStopTheProgram) {
    InstanceLock nested(folder_.filePath(QStringLiteral("run/user/QZ7Alerter.lock")));
    EXPECT_FALSE(nested.anotherInstanceRunning());
    EXPECT_TRUE(nested.holdsLock());

    // No folder can be created under /proc, so the lock can't be had. The program may go on, but
    // holdsLock() must not claim a lock.
    InstanceLock unusable(QStringLiteral("/proc/no-such-folder/QZ7Alerter.lock"));
    EXPECT_FALSE(unusable.anotherInstanceRunning());
    EXPECT_FALSE(unusable.holdsLock());
}

TEST_F(InstanceLockTest, DefaultLockLiesInTheUsersRuntimeFolder) {
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    // Pointing the variable at the fixture's folder makes lockPath() the expected answer: that
    // folder plus the name with ".lock" added.
    qputenv("XDG_RUNTIME_DIR", folder_.path().toLocal8Bit());
    EXPECT_EQ(InstanceLock::defaultPath(QStringLiteral("QZ7Alerter")), lockPath());
    qputenv("XDG_RUNTIME_DIR", saved);
}

}  // namespace
