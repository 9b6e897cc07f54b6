/*
 * Exercises FileLock on a lock file in a temporary folder, with holders in this process and in
 * another one. FileLock::take has three outcomes here: a lock, a null pointer with the holder
 * described in the last argument, or a db::Error when no lock can be made at that path. Releasing
 * the last lock is expected to remove the file, so the tests look for it after each final reset.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <filesystem>
#include <functional>

#include "TestSupport.h"
#include "db/Error.h"
#include "store/FileLock.h"

using namespace qz7;
using store::FileLock;
using Mode = store::FileLock::Mode;

namespace {

// A failed ASSERT leaves only this function, not the calling test, which goes on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

class FileLockTest : public ::testing::Test {
protected:
    QString lockPath() const { return folder.file(QStringLiteral("stores.lock")); }

    // flock(1) holding the lock in a process of its own for the given time.
    std::unique_ptr<QProcess> holdElsewhere(const char* how, const char* seconds) {
        // The caller must keep the returned pointer for as long as the lock is needed, since
        // destroying a QProcess kills a program that still runs.
        auto holder = std::make_unique<QProcess>();
        holder->start(QStringLiteral("flock"), {QLatin1String(how), lockPath(), QStringLiteral("sleep"), QLatin1String(seconds)});
        EXPECT_TRUE(holder->waitForStarted());
        // waitForStarted only tells that the program runs, not that it has the lock yet, so the
        // holders are polled for up to ten seconds.
        QDeadlineTimer deadline(10000);
        while (FileLock::holders(lockPath()).isEmpty() && !deadline.hasExpired()) QThread::msleep(10);
        return holder;
    }

    test::TempFolder folder;
};

TEST_F(FileLockTest, WritersShareTheLockAndTheSoleHolderWaitsForThem) {
    QString holder;
    auto first = FileLock::take(lockPath(), Mode::Shared, 0, holder);
    auto second = FileLock::take(lockPath(), Mode::Shared, 0, holder);
    ASSERT_TRUE(first && second);

    // Gives up after 200 ms, as both shared locks stay held. The holder named is this very
    // process, so locks conflict within one process too.
    EXPECT_EQ(FileLock::take(lockPath(), Mode::Exclusive, 200, holder), nullptr);
    EXPECT_TRUE(holder.contains(QStringLiteral("(process %1)").arg(QCoreApplication::applicationPid())))
        << holder.toStdString();

    first.reset();
    EXPECT_TRUE(QFile::exists(lockPath())) << "a holder is left";
    second.reset();
    EXPECT_FALSE(QFile::exists(lockPath())) << "the last holder removes the file";

    auto sole = FileLock::take(lockPath(), Mode::Exclusive, 0, holder);
    ASSERT_TRUE(sole);
    EXPECT_EQ(FileLock::take(lockPath(), Mode::Shared, 0, holder), nullptr);
    sole.reset();
    EXPECT_FALSE(QFile::exists(lockPath()));
}

TEST_F(FileLockTest, AHolderElsewhereIsNamedAndANewcomerGetsTheLockWhenItEnds) {
    // The other process holds the lock exclusively for one second: a try without waiting must
    // fail, while one that may wait ten seconds outlasts it.
    const auto other = holdElsewhere("-x", "1");
    QString holder;
    EXPECT_EQ(FileLock::take(lockPath(), Mode::Shared, 0, holder), nullptr);
    EXPECT_TRUE(holder.contains(QStringLiteral("process "))) << holder.toStdString();
    EXPECT_FALSE(holder.contains(QStringLiteral("(process %1)").arg(QCoreApplication::applicationPid())));

    // Waiting long enough: the holder ends and the lock is taken, on the file as it is then.
    EXPECT_NE(FileLock::take(lockPath(), Mode::Shared, 10000, holder), nullptr);
    other->waitForFinished();
}

// Whatever a dead holder or a damaged disk left at the lock's name, a newcomer takes the lock; a
// link is replaced, never followed, so the file it points at stays as it was.
TEST_F(FileLockTest, NothingLeftAtTheNameKeepsANewcomerOut) {
    const QString outside = folder.file(QStringLiteral("outside.txt"));
    writeFile(outside, "keep me");
    const struct {
        const char* name;
        std::function<void(const QString&)> leave;
    } leftovers[] = {
        {"empty file", [](const QString& path) { writeFile(path, ""); }},
        {"a dead process's id", [](const QString& path) { writeFile(path, "999999\nqz7\n"); }},
        {"unreadable file",
         [](const QString& path) {
             // The content goes in first, because the file cannot be opened for writing once its
             // permissions are gone.
             writeFile(path, "1\n");
             std::filesystem::permissions(path.toStdString(), std::filesystem::perms::none);
         }},
        {"link elsewhere", [&](const QString& path) { QFile::link(outside, path); }},
    };
    // The rounds share one path, so each must end with the name free again: QFile::link, for one,
    // does not replace an existing file.
    for (const auto& leftover : leftovers) {
        SCOPED_TRACE(leftover.name);
        leftover.leave(lockPath());
        QString holder;
        auto lock = FileLock::take(lockPath(), Mode::Exclusive, 0, holder);
        ASSERT_TRUE(lock) << holder.toStdString();
        lock.reset();
        EXPECT_FALSE(QFile::exists(lockPath()));
        // Had the link been followed, taking the lock could have changed this file.
        EXPECT_EQ(test::fileBytes(outside), QByteArray("keep me"));
    }
}

TEST_F(FileLockTest, ALockThatCannotBeMadeIsAnErrorNamingTheFile) {
    const struct {
        QString path;
        const char* reason;
    } cases[] = {
        {folder.file(QStringLiteral("missing/stores.lock")), "the folder is missing"},
        {folder.path(), "a folder stands in its place"},
    };
    for (const auto& c : cases) {
        QString holder;
        try {
            FileLock::take(c.path, Mode::Shared, 0, holder);
            // Reached only when take returns without throwing, be it with a lock or with null.
            ADD_FAILURE() << "taken: " << c.path.toStdString();
        } catch (const db::Error& error) {
            EXPECT_TRUE(error.text().contains(QDir::toNativeSeparators(c.path))) << error.text().toStdString();
            EXPECT_TRUE(error.text().contains(QLatin1String(c.reason))) << error.text().toStdString();
        }
    }
}

}  // namespace
