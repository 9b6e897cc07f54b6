// The single-instance rule with real copies of QZ7Alerter.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <memory>

using namespace std::chrono_literals;

namespace {

class AlerterProcess : public ::testing::Test {
protected:
    std::unique_ptr<QProcess> start() {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A session of its own: the lock lives in the runtime folder; the config folder only
        // matters should a switch reach the service host.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), runtime_.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process->setProcessEnvironment(environment);
        process->start(QStringLiteral(QZ7_ALERTER_PROGRAM), {});
        EXPECT_TRUE(process->waitForStarted()) << process->errorString().toStdString();
        return process;
    }

    QString lockPath() const { return runtime_.filePath(QStringLiteral("QZ7Alerter.lock")); }

    // The process id written in the lock file, 0 while there is none.
    qint64 lockOwner() const {
        QFile file(lockPath());
        if (!file.open(QIODevice::ReadOnly)) return 0;
        return file.readLine().trimmed().toLongLong();
    }

    // Waits until process holds the lock, so the next copy meets a running program.
    bool waitUntilItHoldsTheLock(const QProcess& process) const {
        QDeadlineTimer deadline(10s);
        while (!deadline.hasExpired()) {
            if (lockOwner() == process.processId()) return true;
            if (process.state() != QProcess::Running) return false;
            QThread::msleep(20);
        }
        return false;
    }

    static void stop(QProcess& process) {
        ::kill(pid_t(process.processId()), SIGTERM);
        EXPECT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
    }

    QTemporaryDir runtime_;
};

TEST_F(AlerterProcess, SecondCopyEndsAtOnceSilentlyAndTheFirstRunsOn) {
    auto first = start();
    ASSERT_TRUE(waitUntilItHoldsTheLock(*first));

    QElapsedTimer clock;
    clock.start();
    auto second = start();
    ASSERT_TRUE(second->waitForFinished(10000));
    EXPECT_LT(clock.elapsed(), 1000) << "the second copy must end at once";
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(second->readAllStandardOutput() + second->readAllStandardError(), QByteArray());

    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_FALSE(first->waitForFinished(300));
    EXPECT_EQ(lockOwner(), first->processId());

    // Stopped by the service manager or the session, it leaves like E&xit and frees the lock.
    stop(*first);
    EXPECT_FALSE(QFile::exists(lockPath()));
}

TEST_F(AlerterProcess, CopyKilledEarlierDoesNotKeepTheNextFromRunning) {
    auto killed = start();
    ASSERT_TRUE(waitUntilItHoldsTheLock(*killed));
    ::kill(pid_t(killed->processId()), SIGKILL);
    ASSERT_TRUE(killed->waitForFinished(10000));
    ASSERT_TRUE(QFile::exists(lockPath())) << "a killed copy cannot clean up";

    auto next = start();
    ASSERT_TRUE(waitUntilItHoldsTheLock(*next));
    EXPECT_FALSE(next->waitForFinished(500));
    EXPECT_EQ(next->state(), QProcess::Running);
    stop(*next);
}

}  // namespace
