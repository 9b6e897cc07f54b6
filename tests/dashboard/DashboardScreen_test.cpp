// Starts the real QZ7BI on a virtual X display with a window manager, as a user would see it,
// and looks at the screen: the first chart must appear, and "Balance Sheet" must bring its own.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

#include "DashboardCharts.h"
#include "DashboardLogic.h"
#include "PlayerPage.h"
#include "VirtualDisplay.h"

using qz7::swfchart::ChartDocument;
using qz7::swfchart::dashboardCharts;
using qz7::swfchart::Rgb;

namespace {

constexpr int kBrowserTopPixels = 24;  // 360 twips at 96 dots per inch

using qz7::testing::stopProcess;

// Xvfb with openbox managing its windows.
class VirtualDesktop {
public:
    ~VirtualDesktop() { stopProcess(openbox_); }

    // An empty text on success, else what went wrong.
    QString start() {
        for (const char* tool : {"Xvfb", "openbox", "xdotool", "import"})
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                return QStringLiteral("%1 is not installed (scripts/run-tests installs it)").arg(QLatin1String(tool));
        if (!home_.isValid()) return QStringLiteral("no temporary folder");
        const QString failure = x_.start(QStringLiteral("1280x800x24"));
        return failure.isEmpty() ? startOpenbox() : failure;
    }

    // The machine's environment on this display, with a home of its own.
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("DISPLAY"), x_.display());
        env.insert(QStringLiteral("HOME"), home_.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home_.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home_.path());
        return env;
    }

    QString run(const QString& program, const QStringList& args) const {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(program, args);
        process.waitForFinished(10000);
        return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    }

    QImage grab(const QString& windowId) const {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(QStringLiteral("import"), {QStringLiteral("-window"), windowId, QStringLiteral("png:-")});
        process.waitForFinished(10000);
        return QImage::fromData(process.readAllStandardOutput(), "PNG");
    }

private:
    // openbox runs its start-up command once it manages the screen.
    QString startOpenbox() {
        const QString ready = home_.filePath(QStringLiteral("openbox-ready"));
        openbox_.setProcessEnvironment(environment());
        openbox_.start(QStringLiteral("openbox"), {QStringLiteral("--startup"), QStringLiteral("touch ") + ready});
        for (QDeadlineTimer deadline(30000); !deadline.hasExpired(); QThread::msleep(50))
            if (QFile::exists(ready)) return {};
        return QStringLiteral("openbox did not start on %1").arg(x_.display());
    }

    QTemporaryDir home_;
    qz7::testing::VirtualDisplay x_;
    QProcess openbox_;
};

bool near(QRgb pixel, Rgb colour) {
    return qAbs(qRed(pixel) - colour.r) <= 3 && qAbs(qGreen(pixel) - colour.g) <= 3 && qAbs(qBlue(pixel) - colour.b) <= 3;
}

// Pixels of the colour below the row of buttons.
int countInBrowser(const QImage& image, Rgb colour) {
    int count = 0;
    for (int y = kBrowserTopPixels; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) count += near(line[x], colour);
    }
    return count;
}

// A chart is on screen when its background and its first bar colour both cover a fair area.
bool showsChart(const QImage& image, const ChartDocument& chart) {
    return countInBrowser(image, chart.background) > 20000 && countInBrowser(image, chart.series[0]) > 2000;
}

const ChartDocument& chart(const QString& fileName) {
    for (const ChartDocument& c : dashboardCharts())
        if (c.fileName == fileName) return c;
    throw std::logic_error("no chart " + fileName.toStdString());
}

class DashboardScreen : public ::testing::Test {
protected:
    void SetUp() override {
        // QZ7BI_PROGRAM names another copy of the program (the package's, unpacked), whose player
        // lies beside it or, installed, in ../share/qz7.
        const QString program = qEnvironmentVariable("QZ7BI_PROGRAM", QStringLiteral(QZ7BI_PATH));
        const QDir folder = QFileInfo(program).dir();
        QString player = folder.filePath(QStringLiteral("player/") + qz7::dashboard::kPlayerScript);
        if (!QFile::exists(player))
            player = folder.filePath(QStringLiteral("../share/qz7/player/") + qz7::dashboard::kPlayerScript);
        ASSERT_TRUE(QFile::exists(player)) << "Ruffle is missing at " << player.toStdString() << ": run scripts/setup";
        const QString problem = desktop_.start();
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        QDir().mkpath(QStringLiteral(QZ7_TEST_OUTPUT));
        bi_.setProcessEnvironment(desktop_.environment());
        bi_.setProcessChannelMode(QProcess::MergedChannels);
        bi_.start(program, {});
        ASSERT_TRUE(bi_.waitForStarted(10000)) << bi_.errorString().toStdString();
    }

    void TearDown() override {
        stopProcess(bi_);
        if (HasFailure()) std::cerr << "QZ7BI said:\n" << bi_.readAll().toStdString() << std::endl;
    }

    QString waitForWindow() {
        for (QDeadlineTimer deadline(60000); !deadline.hasExpired(); QThread::msleep(200)) {
            const QStringList ids = desktop_.run(QStringLiteral("xdotool"),
                                                 {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                  QStringLiteral("--name"), QStringLiteral("^BI Dashboard")})
                                        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            if (!ids.isEmpty()) return ids.last();
        }
        return {};
    }

    // Grabs the window until the chart shows (or a minute passes); the last grab is kept as a file.
    bool waitForChart(const QString& windowId, const ChartDocument& shown, const QString& shotName) {
        QImage last;
        bool found = false;
        for (QDeadlineTimer deadline(60000); !found && !deadline.hasExpired(); QThread::msleep(250)) {
            last = desktop_.grab(windowId);
            found = !last.isNull() && showsChart(last.convertToFormat(QImage::Format_RGB32), shown);
        }
        last.save(QStringLiteral(QZ7_TEST_OUTPUT "/") + shotName);
        return found;
    }

    VirtualDesktop desktop_;
    QProcess bi_;
};

}  // namespace

TEST_F(DashboardScreen, ShowsTheFirstChartThenTheBalanceSheetAndEndsWhenClosed) {
    const QString window = waitForWindow();
    ASSERT_FALSE(window.isEmpty()) << "no QZ7BI window appeared";

    EXPECT_TRUE(waitForChart(window, chart(QStringLiteral("FIS.swf")), QStringLiteral("dashboard-start.png")))
        << "the income statement never showed; see " QZ7_TEST_OUTPUT "/dashboard-start.png";

    const QImage whole = desktop_.grab(window);
    EXPECT_GE(whole.width(), 1200) << "the window is not maximized";

    // The middle of "Balance Sheet": 2280 + 1335 / 2 twips across, half of 375 down.
    const auto* button = qz7::dashboard::findButton(QStringLiteral("Command2"));
    ASSERT_TRUE(button);
    const int x = (button->left + button->width / 2) / 15;
    const int y = qz7::dashboard::kButtonHeightTwips / 2 / 15;
    desktop_.run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                                             QString::number(x), QString::number(y), QStringLiteral("click"),
                                             QStringLiteral("1")});
    EXPECT_TRUE(waitForChart(window, chart(QStringLiteral("BS.swf")), QStringLiteral("dashboard-balance-sheet.png")))
        << "the balance sheet never showed; see " QZ7_TEST_OUTPUT "/dashboard-balance-sheet.png";

    // Closing the window through the window manager ends the program.
    desktop_.run(QStringLiteral("xdotool"),
                 {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window, QStringLiteral("key"),
                  QStringLiteral("alt+F4")});
    ASSERT_TRUE(bi_.waitForFinished(20000)) << "QZ7BI still runs after its window was closed";
    EXPECT_EQ(bi_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(bi_.exitCode(), 0);
    const QString said = QString::fromLocal8Bit(bi_.readAll());
    EXPECT_FALSE(said.contains(QStringLiteral("blocked"))) << "the player needed a refused file:\n" << said.toStdString();
}
