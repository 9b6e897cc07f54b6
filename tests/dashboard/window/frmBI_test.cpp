#include <QApplication>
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

// Qt Test runs each private slot as a test of its own, so a helper must not be declared among
// them.
class frmBITest : public QObject {
    Q_OBJECT

private slots:
    void captionControlsAndPlaces();
    void loadShowsTheFirstDocument();
    void buttonsNavigateAndTheDotsDoNothing();
    void resizeSizesTheBrowserFromTheOuterSize();
    void keyboardGoesRoundTheButtonsAndPressesThem();
    void theShownChartIsMarkedAndCoveredUntilDrawn();
    void theWindowNeverCutsTheButtonsOff();
};

void frmBITest::captionControlsAndPlaces() {
    auto* browser = new RecordingBrowserWidget;
    // The same object goes in twice, once as the widget to place and once as the interface to
    // call. The window becomes its parent and deletes it, which is why the tests never do.
    frmBI window(browser, *browser, QStringLiteral("/opt/erp"));
    QCOMPARE(window.objectName(), QStringLiteral("frmBI"));
    QCOMPARE(window.windowTitle(),
             QStringLiteral("BI Dashboard (Alpha Test, please note BI Licensed not include in ERP Licensed)"));

    // Each button starts 15 twips before the one to its left ends: Command1 ends at 0 + 2295 =
    // 2295 and Command2 starts at 2280. At 96 dots per inch that is one pixel, so neighbours share
    // a border.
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
    // Only the corner is compared; the label may take another size than the 2175 by 255 given
    // here.
    QCOMPARE(label->geometry().topLeft(), twipsRect(7800, 60, 2175, 255, window).topLeft());
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black));

    QCOMPARE(window.findChild<QWidget*>(QStringLiteral("WebBrowser1")), static_cast<QWidget*>(browser));
    QCOMPARE(browser->parentWidget(), &window);
    QCOMPARE(browser->pos(), twipsRect(0, 360, 1, 1, window).topLeft());
}

void frmBITest::loadShowsTheFirstDocument() {
    auto* browser = new RecordingBrowserWidget;
    // The folder ends in a slash here and does not in other tests; the path built from it must
    // hold a single slash either way.
    frmBI window(browser, *browser, QStringLiteral("/opt/erp/"));
    // The document is loaded by the constructor, before any show(). Only the first three calls are
    // compared, so calls that follow them are left open.
    QCOMPARE(browser->calls.mid(0, 3),
             (QStringList{"hide", "navigate /opt/erp/Support/FIS.swf", "show"}));
}

void frmBITest::buttonsNavigateAndTheDotsDoNothing() {
    auto* browser = new RecordingBrowserWidget;
    frmBI window(browser, *browser, QStringLiteral("/"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Drops the calls made by building and showing the window, so what remains comes from the
    // clicks.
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
        // The resize may be handled later in the event loop, so the test waits for a first call.
        QTRY_VERIFY(!browser->calls.isEmpty());
        // The expected sizes come from the outer size, frame and title bar included, and not from
        // the 700 pixels asked for.
        const QSize outer = window.frameGeometry().size();
        const int heightTwips = pixelsToTwipsY(outer.height(), window);
        // The last two calls count, since a resize can take several steps. The height is an
        // absolute value: 9000 twips give 8625, and 300 would give 75 instead of -75.
        QCOMPARE(browser->calls.mid(browser->calls.size() - 2),
                 (QStringList{QStringLiteral("width %1").arg(pixelsToTwipsX(outer.width(), window)),
                              QStringLiteral("height %1").arg(qAbs(heightTwips - 375))}));
    }
}

// Tab and Shift+Tab go round the buttons only; Space and Enter press the one with the focus.
void frmBITest::keyboardGoesRoundTheButtonsAndPressesThem() {
    auto* browser = new RecordingBrowserWidget;
    browser->setFocusPolicy(Qt::StrongFocus);  // a browser that would take keys is skipped all the same
    frmBI window(browser, *browser, QStringLiteral("/"));
    window.show();
    // Keyboard focus needs an active window, so being exposed is not enough here.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const auto focused = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
    QCOMPARE(focused(), QStringLiteral("Command1"));
    QStringList order;
    // Seven steps for seven buttons end where they began, on Command1. Command3 comes last because
    // the order follows the places on screen, not the numbers in the names.
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << focused();
    }
    QCOMPARE(order, (QStringList{"Command2", "Command4", "Command5", "Command6", "Command7", "Command3", "Command1"}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focused(), QStringLiteral("Command3"));

    // Key_Return is the main Enter key and Key_Enter the one on the number pad; both have to press
    // the button.
    const struct {
        Qt::Key key;
        const char* button;
        const char* document;
    } presses[] = {{Qt::Key_Space, "Command4", "SaleTrend"},
                   {Qt::Key_Return, "Command5", "PFB"},
                   {Qt::Key_Enter, "Command7", "Top10"}};
    for (const auto& press : presses) {
        auto* button = window.findChild<QPushButton*>(QLatin1String(press.button));
        button->setFocus();
        browser->calls.clear();
        QTest::keyClick(button, press.key);
        // The press may take effect only after keyClick has returned, so the comparison is
        // repeated until it holds or times out.
        QTRY_COMPARE(browser->calls, (QStringList{"hide", QStringLiteral("navigate /Support/%1.swf").arg(QLatin1String(press.document)), "show"}));
    }
    // Enter on the dots does nothing, like a click.
    auto* dots = window.findChild<QPushButton*>(QStringLiteral("Command3"));
    dots->setFocus();
    browser->calls.clear();
    QTest::keyClick(dots, Qt::Key_Return);
    // A press can take effect late, so the test gives it time before it concludes that nothing was
    // called.
    QTest::qWait(200);
    QVERIFY(browser->calls.isEmpty());
}

// The button of the chart on show stays marked; a notice covers the browser from each start
// until the browser says the document has drawn.
void frmBITest::theShownChartIsMarkedAndCoveredUntilDrawn() {
    auto* browser = new RecordingBrowserWidget;
    frmBI window(browser, *browser, QStringLiteral("/"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* notice = window.findChild<QLabel*>(QStringLiteral("lblLoading"));
    QVERIFY(notice);
    // Collects the checked buttons, so comparing with a list of one name also proves that the
    // earlier mark is gone.
    const auto marked = [&] {
        QStringList names;
        for (QPushButton* button : window.findChildren<QPushButton*>())
            if (button->isChecked()) names << button->objectName();
        return names;
    };
    QCOMPARE(marked(), QStringList{"Command1"});
    QVERIFY(notice->isVisible());
    // The browser may reach beyond the window's edge; only the part inside the window has to be
    // covered.
    QVERIFY(notice->geometry().contains(browser->geometry().intersected(window.rect())));
    // Calling an empty std::function throws, so the test first checks that the window has handed
    // over its callback.
    QVERIFY(browser->drawn);
    browser->drawn();
    QVERIFY(!notice->isVisible());

    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("Command6")), Qt::LeftButton);
    QCOMPARE(marked(), QStringList{"Command6"});
    QVERIFY(notice->isVisible());
    browser->drawn();
    QVERIFY(!notice->isVisible());

    // The dots show nothing: the mark and the chart stay.
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("Command3")), Qt::LeftButton);
    QCOMPARE(marked(), QStringList{"Command6"});
    QVERIFY(!notice->isVisible());
}

void frmBITest::theWindowNeverCutsTheButtonsOff() {
    auto* browser = new RecordingBrowserWidget;
    frmBI window(browser, *browser, QStringLiteral("/"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Asks for less than the button row needs; the window has to stop at a size of its own.
    window.resize(100, 50);
    QTRY_VERIFY(window.width() < 700);
    // Command3 is the rightmost button and Label1 starts further right, at 7800 twips. If both
    // fit, the buttons to their left fit in width too.
    for (QWidget* part : {static_cast<QWidget*>(window.findChild<QPushButton*>(QStringLiteral("Command3"))),
                          static_cast<QWidget*>(window.findChild<QLabel*>(QStringLiteral("Label1")))})
        QVERIFY2(window.rect().contains(part->geometry()), qPrintable(part->objectName()));
    // The height must be more than twice the 360 twips above the browser. At 15 twips a pixel that
    // is more than 48 pixels, so some of the browser stays in view.
    QVERIFY(window.height() > twipsRect(0, 0, 1, 360, window).height() * 2);
}

QTEST_MAIN(frmBITest)
#include "frmBI_test.moc"
