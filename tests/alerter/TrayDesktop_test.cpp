// QZ7Alerter on an X desktop with a real notification area (Xvfb and trayer): its icon is
// embedded there, a double-click on it shows the main window, and it is gone after the program.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <functional>
#include <memory>
#include <optional>

#include "DesktopWindows.h"
#include "VirtualDisplay.h"

using namespace std::chrono_literals;

namespace {

// Waits while the event loop delivers what the helper programs print and when they end.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = 10s) {
    QDeadlineTimer deadline(limit);
    while (!deadline.hasExpired()) {
        if (condition()) return true;
        QCoreApplication::processEvents();
        QThread::msleep(50);
    }
    return condition();
}

class TrayDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "trayer", "xdotool"}) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed (scripts/run-tests installs it)";
        }
        const QString failure = x_.start(QStringLiteral("800x600x24"));
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        windows_ = std::make_unique<qz7::testing::DesktopWindows>(x_.display());
        ASSERT_TRUE(windows_->error().isEmpty()) << windows_->error().toStdString();
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert(QStringLiteral("DISPLAY"), x_.display());
        environment_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        const QString trayFailure = startTray();
        // The notification area is the desktop's, not this program's: a machine where trayer
        // cannot provide one cannot run this test, which says why instead of failing.
        if (!trayFailure.isEmpty()) GTEST_SKIP() << trayFailure.toStdString();
    }

    void TearDown() override {
        for (auto* process : {alerter_.get(), trayer_.get()})
            if (process) qz7::testing::stopProcess(*process);
    }

    // trayer owns the tray selection once its panel is up; one that ends early is started again.
    QString startTray() {
        QString said;
        for (int attempt = 1; attempt <= 3; ++attempt) {
            trayer_ = start(QStringLiteral("trayer"),
                            {"--edge", "bottom", "--align", "right", "--widthtype", "pixel",
                             "--width", "100", "--height", "32"});
            waitFor(
                [&] { return trayer_->state() == QProcess::NotRunning || windows_->trayIsOwned(); },
                60s);
            if (windows_->trayIsOwned()) return {};
            const bool ended = trayer_->state() == QProcess::NotRunning;
            said +=
                QStringLiteral("attempt %1: trayer %2: %3\n")
                    .arg(attempt)
                    .arg(!ended ? QStringLiteral("still runs after a minute")
                         : trayer_->exitStatus() == QProcess::CrashExit
                             ? QStringLiteral("crashed")
                             : QStringLiteral("ended with exit code %1").arg(trayer_->exitCode()))
                    .arg(QString::fromLocal8Bit(trayer_->readAll()).trimmed());
            if (!ended) break;
        }
        return QStringLiteral("trayer gives no notification area on %1:\n%2%3")
            .arg(x_.display(), said, windows_->describe());
    }

    std::unique_ptr<QProcess> start(const QString& program, const QStringList& arguments) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment_);
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start(program, arguments);
        EXPECT_TRUE(process->waitForStarted()) << program.toStdString();
        return process;
    }

    void run(const QString& program, const QStringList& arguments) {
        auto process = start(program, arguments);
        process->waitForFinished();
    }

    // The centre of the alerter's window embedded in the notification area, if there is one.
    std::optional<QPoint> iconInTheTray() {
        for (const auto& window : windows_->windows()) {
            if (window.className == QLatin1String("QZ7Alerter") && window.viewable &&
                !window.topLevel)
                return window.geometry.center();
        }
        return std::nullopt;
    }

    // Clicks the icon where it sits now: trayer may still move it while it lays out its panel.
    void clickIcon(const QStringList& click) {
        const std::optional<QPoint> icon = iconInTheTray();
        ASSERT_TRUE(icon.has_value()) << "the icon left the tray\n"
                                      << windows_->describe().toStdString();
        run(QStringLiteral("xdotool"), QStringList{"mousemove", QString::number(icon->x()),
                                                   QString::number(icon->y()), "click"} +
                                           click);
    }

    bool mainWindowShown() {
        for (const auto& window : windows_->windows()) {
            if (window.viewable && window.topLevel &&
                window.title.startsWith(QLatin1String(" ZEB Alerter V.")))
                return true;
        }
        return false;
    }

    qz7::testing::VirtualDisplay x_;
    std::unique_ptr<qz7::testing::DesktopWindows> windows_;
    QTemporaryDir runtime_;
    QProcessEnvironment environment_;
    std::unique_ptr<QProcess> trayer_;
    std::unique_ptr<QProcess> alerter_;
};

TEST_F(TrayDesktop, IconSitsInTheTrayAndADoubleClickShowsTheMainWindow) {
    // A copy in a folder without stores: no task's alert slides up over the tray meanwhile.
    const QString program = runtime_.filePath(QStringLiteral("QZ7Alerter"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QZ7_ALERTER_PROGRAM), program));
    alerter_ = start(program, {});
    ASSERT_TRUE(waitFor([&] { return iconInTheTray().has_value(); }, 30s))
        << windows_->describe().toStdString();
    EXPECT_FALSE(mainWindowShown()) << "the program starts hidden";

    clickIcon({"1"});
    QThread::msleep(600);
    EXPECT_FALSE(mainWindowShown()) << "a single click does nothing";

    // On a loaded machine the two clicks may reach the program too far apart to make a double
    // click; a user would click again, and so does the test, a few times at most.
    bool shown = false;
    for (int attempt = 0; attempt < 3 && !shown; ++attempt) {
        clickIcon({"--repeat", "2", "--delay", "80", "1"});
        shown = waitFor([&] { return mainWindowShown(); }, 5s);
    }
    EXPECT_TRUE(shown) << windows_->describe().toStdString();

    ::kill(pid_t(alerter_->processId()), SIGTERM);
    ASSERT_TRUE(alerter_->waitForFinished(10000));
    EXPECT_EQ(alerter_->exitCode(), 0);
    EXPECT_FALSE(iconInTheTray().has_value());
}

}  // namespace
