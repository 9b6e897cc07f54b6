// The real browser, its profile and the request interceptor of QZ7BI fetch a document again and
// again while another thread swaps the document's link between a document and a file outside
// the readable folders: not one byte of that file may reach the page.
#include <unistd.h>

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QtTest>
#include <atomic>
#include <thread>

#include "BrowserEnvironment.h"
#include "CheckedCopies.h"
#include "WebBrowser.h"

using namespace qz7::dashboard;

namespace {

constexpr int kFetches = 1500;

// Fetches ../Support/doc.txt n times, one after the other, and puts the count of what came back
// in its title.
const char* const kFetchPage = R"(<!DOCTYPE html>
<html><body><script>
async function run(n) {
  const seen = {allowed: 0, outside: 0, other: 0, refused: 0};
  for (let i = 0; i < n; i++) {
    try {
      const response = await fetch("../Support/doc.txt?" + i, {cache: "no-store"});
      const text = await response.text();
      if (text === "ALLOWED") seen.allowed++;
      else if (text.indexOf("OUTSIDE") >= 0) seen.outside++;
      else seen.other++;
    } catch (e) {
      seen.refused++;
    }
  }
  document.title = JSON.stringify(seen);
}
</script></body></html>
)";

void writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(bytes);
}

// Points link at one target, then the other, each time by renaming a new link over it, until
// stopped.
class LinkSwapper {
public:
    LinkSwapper(const QString& link, const QStringList& targets)
        : link_(QFile::encodeName(link)), staged_(link_ + ".new") {
        for (const QString& target : targets) targets_.push_back(QFile::encodeName(target));
        thread_ = std::thread([this] { swapUntilStopped(); });
    }
    ~LinkSwapper() { stop(); }

    // The number of swaps made.
    int stop() {
        stopped_ = true;
        if (thread_.joinable()) thread_.join();
        return swaps_;
    }

private:
    void swapUntilStopped() {
        while (!stopped_) {
            const QByteArray& target = targets_.at(swaps_ % targets_.size());
            ::unlink(staged_.constData());
            if (::symlink(target.constData(), staged_.constData()) == 0 &&
                ::rename(staged_.constData(), link_.constData()) == 0)
                ++swaps_;
        }
    }

    QByteArray link_;
    QByteArray staged_;
    std::vector<QByteArray> targets_;
    std::atomic<bool> stopped_{false};
    std::atomic<int> swaps_{0};
    std::thread thread_;
};

// The interceptor reports each refusal; here they are counted instead of printed.
std::atomic<int> blockedReports{0};
QtMessageHandler defaultHandler = nullptr;

void countBlocked(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("QZ7BI: blocked")))
        ++blockedReports;
    else
        defaultHandler(type, context, message);
}

}  // namespace

class SwappedLinkTest : public QObject {
    Q_OBJECT

private slots:
    void noOutsideByteEverReachesThePage();
};

void SwappedLinkTest::noOutsideByteEverReachesThePage() {
    QTemporaryDir root;
    const QString player = root.filePath(QStringLiteral("player"));
    const QString support = root.filePath(QStringLiteral("Support"));
    writeBytes(player + "/fetch.html", kFetchPage);
    writeBytes(support + "/allowed.txt", "ALLOWED");
    writeBytes(root.filePath(QStringLiteral("outside/secret.txt")), "SECRET OUTSIDE");
    QVERIFY(QFile::link(QStringLiteral("allowed.txt"), support + "/doc.txt"));

    CheckedCopies copies({player, support});
    QWebEngineProfile profile;
    restrictProfile(profile, copies);
    WebBrowser browser(profile, copies, player);
    QSignalSpy loaded(browser.page(), &QWebEnginePage::loadFinished);
    browser.navigate(player + "/fetch.html");
    QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, 30000);
    QCOMPARE(loaded.first().first().toBool(), true);

    defaultHandler = qInstallMessageHandler(countBlocked);
    LinkSwapper swapper(
        support + "/doc.txt",
        {QStringLiteral("allowed.txt"), root.filePath(QStringLiteral("outside/secret.txt"))});
    QSignalSpy counted(browser.page(), &QWebEnginePage::titleChanged);
    browser.page()->runJavaScript(QStringLiteral("run(%1)").arg(kFetches));
    QTRY_VERIFY_WITH_TIMEOUT(!counted.isEmpty(), 180000);
    const int swaps = swapper.stop();
    const QJsonObject seen =
        QJsonDocument::fromJson(counted.last().first().toString().toUtf8()).object();
    qInstallMessageHandler(defaultHandler);

    qInfo() << "fetches" << seen << "swaps" << swaps << "refusals reported" << blockedReports;
    QCOMPARE(seen.value(QStringLiteral("outside")).toInt(), 0);
    QCOMPARE(seen.value(QStringLiteral("other")).toInt(), 0);
    // The race was run: the link was swapped throughout, and fetches met both of its targets.
    QVERIFY(swaps > kFetches);
    QVERIFY(seen.value(QStringLiteral("allowed")).toInt() > 0);
    QVERIFY(seen.value(QStringLiteral("refused")).toInt() > 0);
    QCOMPARE(seen.value(QStringLiteral("refused")).toInt(), int(blockedReports));
}

int main(int argc, char* argv[]) {
    prepareBrowserEnvironment();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    SwappedLinkTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SwappedLink_test.moc"
