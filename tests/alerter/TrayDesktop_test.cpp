// QZ7Alerter on an X desktop with a real notification area (Xvfb and trayer): its icon is
// embedded there, a double-click on it shows the main window, and it is gone after the program.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <functional>
#include <memory>
#include <optional>

#include "VirtualDisplay.h"

using namespace std::chrono_literals;

namespace {

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = 10s) {
    QDeadlineTimer deadline(limit);
    while (!deadline.hasExpired()) {
        if (condition()) return true;
        QThread::msleep(50);
    }
    return condition();
}

class TrayDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "trayer", "xdotool", "xwininfo"}) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)";
        }
        const QString failure = x_.start(QStringLiteral("800x600x24"));
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert(QStringLiteral("DISPLAY"), x_.display());
        environment_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        trayer_ = start(QStringLiteral("trayer"), {"--edge", "bottom", "--align", "right", "--widthtype", "pixel",
                                                   "--width", "100", "--height", "32"});
        ASSERT_TRUE(waitFor([&] { return trayer_->state() == QProcess::NotRunning || hasPanel(); }, 30s) &&
                    hasPanel())
            << "trayer shows no panel on " << x_.display().toStdString() << ": "
            << trayer_->readAllStandardError().toStdString();
    }

    void TearDown() override {
        for (auto* process : {alerter_.get(), trayer_.get()})
            if (process) qz7::testing::stopProcess(*process);
    }

    std::unique_ptr<QProcess> start(const QString& program, const QStringList& arguments) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment_);
        process->start(program, arguments);
        EXPECT_TRUE(process->waitForStarted()) << program.toStdString();
        return process;
    }

    QString run(const QString& program, const QStringList& arguments) {
        auto process = start(program, arguments);
        process->waitForFinished();
        return QString::fromUtf8(process->readAllStandardOutput());
    }

    QString tree() { return run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")}); }
    bool hasPanel() { return tree().contains(QStringLiteral("(\"panel\" \"trayer\")")); }

    // The centre of the alerter's window embedded in trayer's panel, if there is one.
    std::optional<QPoint> iconInTheTray() {
        const QStringList lines = tree().split(QLatin1Char('\n'));
        const QRegularExpression placed(QStringLiteral("(\\d+)x(\\d+)[+-]\\d+[+-]\\d+\\s+\\+(-?\\d+)\\+(-?\\d+)\\s*$"));
        int panelIndent = -1;
        for (const QString& line : lines) {
            const int indent = int(line.indexOf(QRegularExpression(QStringLiteral("\\S"))));
            if (line.contains(QStringLiteral("(\"panel\" \"trayer\")"))) {
                panelIndent = indent;
                continue;
            }
            if (panelIndent < 0 || indent < 0) continue;
            if (indent <= panelIndent) {
                panelIndent = -1;
                continue;
            }
            const auto match = placed.match(line);
            if (line.contains(QStringLiteral("(\"QZ7Alerter\" \"QZ7Alerter\")")) && match.hasMatch()) {
                return QPoint(match.captured(3).toInt() + match.captured(1).toInt() / 2,
                              match.captured(4).toInt() + match.captured(2).toInt() / 2);
            }
        }
        return std::nullopt;
    }

    bool mainWindowShown() {
        return !run(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name", "^ ZEB Alerter V\\."}).trimmed().isEmpty();
    }

    qz7::testing::VirtualDisplay x_;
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
    std::optional<QPoint> icon;
    ASSERT_TRUE(waitFor([&] { return (icon = iconInTheTray()).has_value(); }, 30s)) << tree().toStdString();
    EXPECT_FALSE(mainWindowShown()) << "the program starts hidden";

    const QString x = QString::number(icon->x()), y = QString::number(icon->y());
    run(QStringLiteral("xdotool"), {"mousemove", x, y, "click", "1"});
    QThread::msleep(600);
    EXPECT_FALSE(mainWindowShown()) << "a single click does nothing";

    // On a loaded machine the two clicks may reach the program too far apart to make a double
    // click; a user would click again, and so does the test, a few times at most.
    bool shown = false;
    for (int attempt = 0; attempt < 3 && !shown; ++attempt) {
        run(QStringLiteral("xdotool"), {"mousemove", x, y, "click", "--repeat", "2", "--delay", "80", "1"});
        shown = waitFor([&] { return mainWindowShown(); }, 5s);
    }
    EXPECT_TRUE(shown);

    ::kill(pid_t(alerter_->processId()), SIGTERM);
    ASSERT_TRUE(alerter_->waitForFinished(10000));
    EXPECT_EQ(alerter_->exitCode(), 0);
    EXPECT_FALSE(iconInTheTray().has_value());
}

}  // namespace
