#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "../RecordingBrowser.h"
#include "frmBI.h"
#include "ui/Twips.h"

using qz7::dashboard::frmBI;
using qz7::ui::pixelsToTwipsX;
using qz7::ui::pixelsToTwipsY;
using qz7::ui::twipsRect;

namespace {

// A browser widget that records what the window asks of it.
class RecordingBrowserWidget : public QWidget, public RecordingBrowser {};

}  // namespace

class frmBITest : public QObject {
    Q_OBJECT

private slots:
    void captionControlsAndPlaces();
    void loadShowsTheFirstDocument();
    void buttonsNavigateAndTheDotsDoNothing();
    void resizeSizesTheBrowserFromTheOuterSize();
};

void frmBITest::captionControlsAndPlaces() {
    auto* browser = new RecordingBrowserWidget;
    frmBI window(browser, *browser, QStringLiteral("/opt/erp"));
    QCOMPARE(window.objectName(), QStringLiteral("frmBI"));
    QCOMPARE(window.windowTitle(),
             QStringLiteral("BI Dashboard (Alpha Test, please note BI Licensed not include in ERP Licensed)"));

    const struct {
        const char* name;
        int left, width;
        const char* caption;
    } buttons[] = {
        {"Command1", 0, 2295, "Financial Income Statement"},
        {"Command2", 2280, 1335, "Balance Sheet"},
        {"Command4", 3600, 1095, "Sale Trend"},
        {"Command5", 4680, 615, "PFB"},
        {"Command6", 5280, 1335, "Supply Chain"},
        {"Command7", 6600, 735, "Top 10"},
        {"Command3", 7320, 375, "..."},
    };
    for (const auto& b : buttons) {
        auto* button = window.findChild<QPushButton*>(QLatin1String(b.name));
        QVERIFY2(button, b.name);
        QCOMPARE(button->text(), QLatin1String(b.caption));
        QCOMPARE(button->geometry(), twipsRect(b.left, 0, b.width, 375, window));
    }
    auto* label = window.findChild<QLabel*>(QStringLiteral("Label1"));
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("Require Flash Player install"));
    QCOMPARE(label->geometry().topLeft(), twipsRect(7800, 60, 2175, 255, window).topLeft());
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black));

    QCOMPARE(window.findChild<QWidget*>(QStringLiteral("WebBrowser1")), static_cast<QWidget*>(browser));
    QCOMPARE(browser->parentWidget(), &window);
    QCOMPARE(browser->pos(), twipsRect(0, 360, 1, 1, window).topLeft());
}

void frmBITest::loadShowsTheFirstDocument() {
    auto* browser = new RecordingBrowserWidget;
    frmBI window(browser, *browser, QStringLiteral("/opt/erp/"));
    QCOMPARE(browser->calls.mid(0, 3),
             (QStringList{"hide", "navigate /opt/erp/Support/FIS.swf", "show"}));
}

void frmBITest::buttonsNavigateAndTheDotsDoNothing() {
    auto* browser = new RecordingBrowserWidget;
    frmBI window(browser, *browser, QStringLiteral("/"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    browser->calls.clear();
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("Command3")), Qt::LeftButton);
    QVERIFY(browser->calls.isEmpty());
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
    QCOMPARE(browser->calls, (QStringList{"hide", "navigate /Support/BS.swf", "show"}));
}

void frmBITest::resizeSizesTheBrowserFromTheOuterSize() {
    auto* browser = new RecordingBrowserWidget;
    frmBI window(browser, *browser, QStringLiteral("/opt/erp"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (const int height : {600, 10}) {
        browser->calls.clear();
        window.resize(700, height);
        QTRY_VERIFY(!browser->calls.isEmpty());
        const QSize outer = window.frameGeometry().size();
        const int heightTwips = pixelsToTwipsY(outer.height(), window);
        QCOMPARE(browser->calls.mid(browser->calls.size() - 2),
                 (QStringList{QStringLiteral("width %1").arg(pixelsToTwipsX(outer.width(), window)),
                              QStringLiteral("height %1").arg(qAbs(heightTwips - 375))}));
    }
}

QTEST_MAIN(frmBITest)
#include "frmBI_test.moc"
