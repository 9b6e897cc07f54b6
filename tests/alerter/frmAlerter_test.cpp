#include <QGuiApplication>
#include <QAbstractButton>
#include <QHeaderView>
#include <QScrollBar>
#include <QPointer>
#include <QScreen>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "AlerterStores.h"
#include "KeptConnections.h"
#include "ManualClock.h"
#include "TestSupport.h"
#include "db/Open.h"
#include "frmAlerter.h"
#include <limits>

#include "crypto/TextCipher.h"
#include "ui/Twips.h"

using namespace qz7::alerter;

namespace {

const QString kKey = QStringLiteral("store key");

AlertRow alertRow(int id, const QString& branch = QStringLiteral("001")) {
    AlertRow row;
    row.key = QStringLiteral("K-%1").arg(id);
    row.columns = QStringList{QString::number(id), "Siam", "3", branch, "Purchase Order Approval",
                              "Purchase Order Approval", "PURPOAPPROVE", "U1", " 2 Documents"};
    row.password = AlertPassword(qz7::crypto::encipherText(QStringLiteral("Po@2024"), kKey), kKey);
    return row;
}

// The primary screen's size in twips, as the slide measures it.
QSize screenTwips() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return {qz7::ui::pixelsToTwips(screen->geometry().width(), qRound(screen->logicalDotsPerInchX())),
            qz7::ui::pixelsToTwips(screen->geometry().height(), qRound(screen->logicalDotsPerInchY()))};
}

struct Harness {
    Harness() {
        window = new frmAlerter({clock, folder.path(), [this] { return buildKeptConnections(folder.path()).CommandConnection; },
                                 [this](const QString& path, const QStringList& arguments) {
                                     started << path + QStringLiteral(" | ") + arguments.join(u'\n');
                                 },
                                 [this] {
                                     ++steps;
                                     if (duringSlide) duringSlide();
                                 },
                                 [this](const QString& text) { warnings << text; }});
    }
    ~Harness() {
        delete window.data();
        qz7::db::closeIdleConnections();
    }

    QTreeWidget* list() const { return window->findChild<QTreeWidget*>(QStringLiteral("ListView1")); }
    // The window's outer height in twips.
    int outerHeight() const {
        QScreen* screen = QGuiApplication::primaryScreen();
        return qz7::ui::pixelsToTwips(window->frameGeometry().height(), qRound(screen->logicalDotsPerInchY()));
    }

    qz7::test::TempFolder folder;
    ManualClock clock{QDateTime(QDate(2026, 3, 2), QTime(8, 0))};
    QPointer<frmAlerter> window;
    QStringList started;  // "path | argument\nargument..."
    QStringList warnings;
    int steps = 0;
    std::function<void()> duringSlide;
};

}  // namespace

class frmAlerterTest : public QObject {
    Q_OBJECT

private slots:
    void captionColumnsAndHideTimer();
    void rowsKeepThePasswordOutOfTheList();
    void aRowIsReadableInANotificationFrame();
    void slideEndsAboveTheBottomSpaceAtTheRightSpace();
    void aSlideStartedDuringASlideLetsTheFirstGoOnFromThere();
    void hideTimer();
    void doubleClickStartsTheClientOnlyForASelectedRow();
    void closeBoxUnloadsEvenDuringTheSlide();
};

void frmAlerterTest::captionColumnsAndHideTimer() {
    Harness h;
    QCOMPARE(h.window->windowTitle(), QStringLiteral("ZEB Alerter"));
    QCOMPARE(h.window->size(), qz7::ui::twipsToPixels(QSize(4920, 3255), *h.window));
    QTreeWidget* list = h.list();
    QVERIFY(!list->isHeaderHidden());
    const struct {
        const char* header;
        int twips;
    } columns[] = {{"Company Name", 0},   {"Company Name", 1000}, {"DTSID", 10},     {"Branch", 1000},
                   {"Command Name", 2000}, {"Command Name2", 10},  {"Command Code", 10}, {"User Name", 10},
                   {"Note", 4000}};
    QCOMPARE(list->columnCount(), 9);
    for (int i = 0; i < 9; ++i) {
        QCOMPARE(list->headerItem()->text(i), QString::fromUtf8(columns[i].header));
        QVERIFY(!list->isColumnHidden(i));  // collapsed, but present
        QCOMPARE(list->header()->sectionSize(i), qz7::ui::twipsToPixelsX(columns[i].twips, *list));
    }
    QVERIFY(!h.window->timer1().isEnabled());
    QCOMPARE(h.window->timer1().interval(), 6000);
    QCOMPARE(h.window->selectedKey, QString());
}

void frmAlerterTest::rowsKeepThePasswordOutOfTheList() {
    Harness h;
    h.window->addRow(alertRow(1));
    h.window->clearRows();
    h.window->addRow(alertRow(7));
    QTreeWidget* list = h.list();
    QCOMPARE(list->topLevelItemCount(), 1);
    QTreeWidgetItem* item = list->topLevelItem(0);
    for (int column = 0; column < 9; ++column) QCOMPARE(item->text(column), alertRow(7).columns[column]);
    // No role of any column holds the password: nothing the list can show, copy or drag.
    for (int column = 0; column < 9; ++column)
        for (int role = 0; role < Qt::UserRole + 8; ++role)
            QVERIFY(!item->data(column, role).toString().contains(QStringLiteral("Po@2024")));
}

void frmAlerterTest::aRowIsReadableInANotificationFrame() {
    Harness h;
    // No minimize or maximize box from the window manager: the window draws its own close box.
    QVERIFY(h.window->windowFlags() & Qt::FramelessWindowHint);
    auto* closeBox = h.window->findChild<QAbstractButton*>(QStringLiteral("cmdClose"));
    QVERIFY(closeBox);

    AlertRow row = alertRow(7, QStringLiteral("00001"));
    row.columns[kAlertCompanyName] = QStringLiteral("บริษัท เชียงใหม่ฟู้ดส์ จำกัด (สำนักงานใหญ่)");
    h.window->addRow(row);
    h.window->show();
    QTreeWidget* list = h.list();
    QTreeWidgetItem* item = list->topLevelItem(0);
    const QFontMetrics metrics(list->font());
    // Every column shows its header whole; all but a company name too long for half the screen
    // show their text whole, and that one is whole in its tool tip.
    for (int column : {kAlertCompanyName, kAlertBranch, kAlertCommandName, kAlertNote}) {
        const int width = list->header()->sectionSize(column);
        QVERIFY2(width >= metrics.horizontalAdvance(list->headerItem()->text(column)), qPrintable(row.columns[column]));
        if (column != kAlertCompanyName)
            QVERIFY2(width >= metrics.horizontalAdvance(row.columns[column]), qPrintable(row.columns[column]));
        QCOMPARE(item->toolTip(column), row.columns[column].trimmed());
    }
    QTRY_COMPARE(list->horizontalScrollBar()->maximum(), 0);
    const int designedWidth = qz7::ui::twipsToPixels(QSize(4920, 3255), *h.window).width();
    QVERIFY(h.window->width() > designedWidth);

    // A row that fits shows every text whole.
    AlertRow shortRow = alertRow(8);
    shortRow.columns[kAlertCommandName] = QStringLiteral("PO Approval");
    h.window->clearRows();
    h.window->addRow(shortRow);
    for (int column : {kAlertCompanyName, kAlertBranch, kAlertCommandName, kAlertNote})
        QVERIFY2(list->header()->sectionSize(column) >= metrics.horizontalAdvance(shortRow.columns[column]),
                 qPrintable(shortRow.columns[column]));
    QTRY_COMPARE(list->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(h.window->height(), qz7::ui::twipsToPixels(QSize(4920, 3255), *h.window).height());

    closeBox->click();
    QVERIFY(h.window.isNull() || h.window->isUnloaded());
}

void frmAlerterTest::slideEndsAboveTheBottomSpaceAtTheRightSpace() {
    const struct {
        int bottomSpace;
        int rightSpace;
    } cases[] = {{0, 0}, {450, 30}, {-100, 300}};
    for (const auto& c : cases) {
        Harness h;
        h.window->bottomSpace = c.bottomSpace;
        h.window->rightSpace = c.rightSpace;
        h.window->show();
        const int height = h.outerHeight();
        h.window->DOANI();

        const QSize screen = screenTwips();
        const int steps = (height + c.bottomSpace) / 25 + 1;
        QCOMPARE(h.steps, steps);
        const QPoint place = h.window->placeInTwips();
        QCOMPARE(place.y(), screen.height() - 25 * steps);
        const int gap = screen.height() - (place.y() + height);
        QVERIFY2(gap > c.bottomSpace && gap <= c.bottomSpace + 25, qPrintable(QString::number(gap)));
        const int width = qz7::ui::pixelsToTwips(h.window->frameGeometry().width(), h.window->logicalDpiX());
        QCOMPARE(place.x(), screen.width() - width - c.rightSpace);
        QCOMPARE(h.window->pos(), QPoint(qz7::ui::twipsToPixelsX(place.x(), *h.window),
                                         qz7::ui::twipsToPixelsY(place.y(), *h.window)));
    }

    // Spaces beyond the screen: the window stops at the screen's top and left edges, after no more
    // steps than the screen is high.
    for (const qint32 beyond : {99999999, std::numeric_limits<qint32>::max()}) {
        Harness h;
        h.window->bottomSpace = beyond;
        h.window->rightSpace = beyond;
        h.window->show();
        h.window->DOANI();
        QCOMPARE(h.steps, screenTwips().height() / 25 + 1);
        QVERIFY(h.window->placeInTwips().y() >= -25 && h.window->placeInTwips().y() <= 0);
        QCOMPARE(h.window->placeInTwips().x(), 0);
    }

    // A negative bottom space larger than the window: no step, the window stays below the screen.
    Harness h;
    h.window->show();
    h.window->bottomSpace = -(h.outerHeight() + 1);
    h.window->DOANI();
    QCOMPARE(h.steps, 0);
    QCOMPARE(h.window->placeInTwips().y(), screenTwips().height());
}

void frmAlerterTest::aSlideStartedDuringASlideLetsTheFirstGoOnFromThere() {
    Harness h;
    h.window->show();
    const int steps = (h.outerHeight() + 450) / 25 + 1;
    h.window->bottomSpace = 450;
    bool nested = false;
    h.duringSlide = [&] {
        if (nested || h.steps != 10) return;
        nested = true;
        h.window->DOANI();  // a tick's run during the slide
    };
    h.window->DOANI();
    QCOMPARE(h.steps, steps * 2);
    // The nested slide ended where a full slide ends; the first one then moved on by its
    // remaining steps.
    QCOMPARE(h.window->placeInTwips().y(), screenTwips().height() - 25 * steps - 25 * (steps - 10));
}

void frmAlerterTest::hideTimer() {
    Harness h;
    h.window->armHideTimer(60000);
    h.window->show();
    h.clock.advance(30000);
    h.window->armHideTimer(60000);  // a second run: the delay counts from here
    h.clock.advance(59999);
    QVERIFY(h.window->isVisible());
    h.clock.advance(1);
    QVERIFY(h.window->isHidden());
    QVERIFY(h.window->timer1().isEnabled());  // left enabled; hiding again changes nothing
    h.clock.advance(60000);
    QVERIFY(h.window->isHidden());

    h.window->armHideTimer(0);
    h.window->show();
    QVERIFY(!h.window->timer1().isEnabled());
    h.clock.advance(24 * 3600 * 1000);
    QVERIFY(h.window->isVisible());
}

void frmAlerterTest::doubleClickStartsTheClientOnlyForASelectedRow() {
    Harness h;
    h.window->show();
    QTreeWidget* list = h.list();
    // An empty list: a click and a double-click change nothing.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(h.window->selectedKey, QString());
    h.window->RUNNow();
    QVERIFY(h.started.isEmpty());

    // A row, but no command store and no program yet: nothing starts.
    h.window->addRow(alertRow(7, QString()));
    const QPoint onRow = list->visualItemRect(list->topLevelItem(0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onRow);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, onRow);
    QCOMPARE(h.window->selectedKey, QStringLiteral("K-7"));
    QVERIFY(h.started.isEmpty());

    qz7::test::createAlerterStores(h.folder.path());
    QFile client(h.folder.file(QLatin1String(qz7::test::kErpClientFile)));
    QVERIFY(client.open(QIODevice::WriteOnly));
    client.close();
    // Every double-click starts one client.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, onRow);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, onRow);
    const QString expected = client.fileName() + QStringLiteral(" | /U=U1\n/P=Po@2024\n/DTSID=3\n/ULD=True\n/SN=PURPOAPPROVE");
    QCOMPARE(h.started, (QStringList{expected, expected}));

    // A selected key whose row is gone starts nothing.
    h.window->selectedKey = QStringLiteral("K-8");
    h.window->RUNNow();
    QCOMPARE(h.started.size(), 2);
    QVERIFY(h.warnings.isEmpty());

    // A password enciphered under another store password is never passed on empty: the client is
    // not started and the user is told to enter it again.
    AlertRow lost = alertRow(9);
    lost.password = AlertPassword(qz7::crypto::encipherText(QStringLiteral("Po@2024"), QStringLiteral("old key")), kKey);
    h.window->clearRows();
    h.window->addRow(lost);
    const QPoint onLost = list->visualItemRect(list->topLevelItem(0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onLost);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, onLost);
    QCOMPARE(h.started.size(), 2);
    QCOMPARE(h.warnings.size(), 1);
    QVERIFY(h.warnings[0].contains(QStringLiteral("task 9")));
    QVERIFY(h.warnings[0].contains(QStringLiteral("again")));
}

void frmAlerterTest::closeBoxUnloadsEvenDuringTheSlide() {
    Harness h;
    h.window->show();
    h.duringSlide = [&] {
        if (h.steps == 3) h.window->close();  // as the close box does
    };
    h.window->DOANI();
    QCOMPARE(h.steps, 3);
    QVERIFY(h.window->isUnloaded());
    QVERIFY(h.window->isHidden());
    QTRY_VERIFY(h.window.isNull());
}

QTEST_MAIN(frmAlerterTest)
#include "frmAlerter_test.moc"
