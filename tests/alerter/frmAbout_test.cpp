/*
 * Drives the About window through its buttons, found by object name, and checks which of the four
 * stacked pages is visible. The page number in PS and the visible page have to agree after each
 * click. Texts are checked through aboutPageText without a window. Windows are shown before their
 * pages are examined, because a child of a hidden window does not count as visible.
 */
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "frmAbout.h"
#include "ui/Twips.h"

using qz7::alerter::aboutPageText;
using qz7::alerter::frmAbout;

namespace {

QPushButton* button(const frmAbout& window, const char* name) {
    auto* found = window.findChild<QPushButton*>(QLatin1String(name));
    // Ends the run with the button's name. QVERIFY cannot be used here, because it returns without
    // a value.
    if (!found) qFatal("no button %s", name);
    return found;
}

// The index of the one visible page; -1 when none or more than one is visible.
int visiblePage(const frmAbout& window) {
    int shown = -1;
    for (int index = 0; index < 4; ++index) {
        if (!window.findChild<QWidget*>(QStringLiteral("Picture1_%1").arg(index))->isVisible()) continue;
        // A second visible page makes the answer -1, so pages left showing on top of each other
        // fail the comparison.
        if (shown != -1) return -1;
        shown = index;
    }
    return shown;
}

}  // namespace

class frmAboutTest : public QObject {
    Q_OBJECT

private slots:
    void captionSizeAndControls();
    void buttonsStepThroughThePagesAndWrap();
    void newWindowStartsAtPageZero();
    void pagesTellVersionStoresAndHelp();
    void closeButtonClosesTheWindow();
};

void frmAboutTest::captionSizeAndControls() {
    frmAbout window(QStringLiteral("/opt/qz7"));
    QCOMPARE(window.windowTitle(), QStringLiteral("About Program"));
    // At 96 dots per inch a pixel is 15 twips, which makes the window 527 by 416 pixels.
    QCOMPARE(window.size(), qz7::ui::twipsToPixels(QSize(7905, 6240), window));
    const struct {
        const char* name;
        const char* caption;
    } buttons[] = {{"cmdBack", "<"}, {"cndNext", ">"}, {"Command1", "&Donate"}, {"cmdCancel", "&Close"}};
    for (const auto& b : buttons) QCOMPARE(button(window, b.name)->text(), QString::fromUtf8(b.caption));

    const QRect first = window.findChild<QWidget*>(QStringLiteral("Picture1_0"))->geometry();
    QCOMPARE(first.topLeft(), qz7::ui::twipsToPixels(QPoint(0, 1080), window));
    // The pages lie exactly on top of each other, so changing the page only changes which one is
    // visible.
    for (int index = 1; index < 4; ++index)
        QCOMPARE(window.findChild<QWidget*>(QStringLiteral("Picture1_%1").arg(index))->geometry(), first);
    QCOMPARE(window.PS, qint16(0));
}

// The steps wrap at both ends. In ">d>" the first click goes from 0 to 1, Donate jumps to 3, and
// the next step wraps to 0.
void frmAboutTest::buttonsStepThroughThePagesAndWrap() {
    const struct {
        const char* name;
        const char* clicks;  // > next, < back, d Donate
        QList<int> pages;    // after each click
    } cases[] = {
        {"next four times comes back", ">>>>", {1, 2, 3, 0}},
        {"back from the first page", "<", {3}},
        {"back all the way round", "<<<<", {3, 2, 1, 0}},
        {"donate jumps to the last page", ">d>", {1, 3, 0}},
        {"donate twice stays", "dd<", {3, 3, 2}},
    };
    for (const auto& c : cases) {
        // Each case gets its own window, so that it starts from page 0.
        frmAbout window(QStringLiteral("/opt/qz7"));
        window.show();
        QCOMPARE(visiblePage(window), 0);
        QList<int> pages;
        for (const char* click = c.clicks; *click; ++click) {
            button(window, *click == '>' ? "cndNext" : *click == '<' ? "cmdBack" : "Command1")->click();
            QCOMPARE(visiblePage(window), int(window.PS));
            pages << window.PS;
        }
        // Compared after all clicks with QVERIFY2, which can print the name of the case.
        QVERIFY2(pages == c.pages, c.name);
    }
}

// The first window is left on page 3 and destroyed; the second must not inherit that, so the page
// number has to belong to the window object.
void frmAboutTest::newWindowStartsAtPageZero() {
    {
        frmAbout window(QStringLiteral("/opt/qz7"));
        window.show();
        button(window, "Command1")->click();
        QCOMPARE(visiblePage(window), 3);
    }
    frmAbout again(QStringLiteral("/opt/qz7"));
    QCOMPARE(again.PS, qint16(0));
    again.show();
    QCOMPARE(visiblePage(again), 0);
}

void frmAboutTest::pagesTellVersionStoresAndHelp() {
    for (int page = 0; page < 4; ++page) QVERIFY(!aboutPageText(page, QStringLiteral("/opt/qz7")).isEmpty());
    // The angle brackets are there to be escaped: left alone, rich text would take "<tools>" for a
    // tag and not display it.
    const QString version = aboutPageText(2, QStringLiteral("/srv/erp <tools>"));
    QVERIFY(version.contains(QStringLiteral("4.0.26")));
    QVERIFY(version.contains(QStringLiteral("/srv/erp &lt;tools&gt;")));  // shown as written
    QVERIFY(version.contains(QStringLiteral("QZ7Alerter.dat")));
    QVERIFY(aboutPageText(3, QString()).contains(QStringLiteral("Help")));
}

void frmAboutTest::closeButtonClosesTheWindow() {
    frmAbout window(QStringLiteral("/opt/qz7"));
    window.show();
    button(window, "cmdCancel")->click();
    QVERIFY(!window.isVisible());
}

// Runs the private slots in the order they are declared. The class is declared in a source file,
// so its moc output has to be included below.
QTEST_MAIN(frmAboutTest)
#include "frmAbout_test.moc"
