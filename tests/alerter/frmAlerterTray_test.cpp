#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "AlerterIdentity.h"
#include "InstanceLock.h"
#include "ManualClock.h"
#include "RecordingServiceHost.h"
#include "RecordingTrayIcon.h"
#include "TrayIcon.h"
#include "TrayTip.h"
#include "frmAbout.h"
#include "frmAlerterTray.h"
#include "runtime/SharedUtility.h"
#include "ui/ScriptedPrompts.h"
#include "ui/Twips.h"

using namespace qz7::alerter;
using qz7::ui::ScriptedPrompts;

namespace {

// One main window with recording parts around it.
struct Harness {
    explicit Harness(const QString& commandLine = QString()) {
        window = std::make_unique<frmAlerterTray>(AlerterParts{
            prompts, tray, host, lock, clock, folder.path(), commandLine, QStringLiteral("QZ7Alerter"), [this] {
                // What the program looked like when it was told to end.
                endings << (tray.shown() ? QStringLiteral("icon shown") : QStringLiteral("icon gone"));
            }});
    }

    template <typename T>
    T* child(const char* name) const {
        T* found = window->findChild<T*>(QLatin1String(name));
        if (!found) qFatal("no child %s", name);
        return found;
    }

    QTemporaryDir folder;
    ScriptedPrompts prompts;
    RecordingTrayIcon tray;
    RecordingServiceHost host;
    InstanceLock lock{folder.filePath(QStringLiteral("QZ7Alerter.lock"))};
    ManualClock clock{QDateTime(QDate(2026, 3, 2), QTime(8, 0))};
    QStringList endings;
    std::unique_ptr<frmAlerterTray> window;
};

// The close box: a close the window system delivers (spontaneous), not one of program code.
void clickCloseBox(QWidget& window) {
    QCloseEvent close;
    QSpontaneKeyEvent::setSpontaneous(&close);
    QCoreApplication::instance()->notify(&window, &close);
}

}  // namespace

class frmAlerterTrayTest : public QObject {
    Q_OBJECT

private slots:
    void controlsMenusAndClientArea();
    void loadRunsTheStartUp();
    void secondCopyEndsWithoutWindowIconOrMessage();
    void serviceSwitchesShowTheirMessageAndEnd();
    void closeBoxHidesAndShowMainShowsTheSameWindow();
    void trayMouseMessages();
    void exitRemovesTheIconAndClosesEveryWindow();
    void closeByProgramCodeIsNotCancelled();
    void withoutNotificationAreaTheWindowStaysReachable();
    void serviceEvents();
    void aboutOpensModallyAtPageZeroEachTime();
    void quittingIsNotTakenForTheCloseBox();  // last: it ends the application's event loops
};

void frmAlerterTrayTest::controlsMenusAndClientArea() {
    Harness h;
    frmAlerterTray& window = *h.window;
    QCOMPARE(window.windowTitle(), QStringLiteral(" ZEB Alerter"));

    const struct {
        const char* name;
        const char* caption;
    } buttons[] = {{"cmdAdd", "Add New Task"}, {"cmdEdit", "Edit Task"}, {"cmdRemove", "Remove Task"},
                   {"Command1", "Run Now"},    {"Command2", "Close"}};
    for (const auto& b : buttons) QCOMPARE(h.child<QPushButton>(b.name)->text(), QString::fromUtf8(b.caption));
    QCOMPARE(h.child<QLabel>("lblSelect")->text(), QStringLiteral("Service Display Name"));
    QCOMPARE(h.child<QLabel>("Label1")->text(), QStringLiteral("Select a service and press button below"));

    auto* list = h.child<QTreeWidget>("ListView1");
    QVERIFY(!list->isHeaderHidden());
    QCOMPARE(list->columnCount(), 8);
    QCOMPARE(list->headerItem()->text(7), QStringLiteral("Schedule"));

    auto* icon = h.child<QLabel>("imgIcon_5");
    QCOMPARE(icon->pixmap().size(), QSize(32, 32));
    QVERIFY(icon->isHidden());

    QWidget* client = window.centralWidget();
    QCOMPARE(client->size(), qz7::ui::twipsToPixels(QSize(10440, 6105), *client));

    QCOMPARE(window.timer1().interval(), 5000);
    QVERIFY(!window.timer1().isEnabled());

    // Menus: the bar holds "&Action" only; "Popup" is the tray's.
    const struct {
        const char* name;
        const char* caption;  // "-": a separator
        bool visible;
    } fileItems[] = {{"mnuFileClose", "&Hide", true}, {"mnuconfig", "&Config...", false},
                     {"mnuFileAbout", "&About...", true}, {"mnuFileSep10", "-", true},
                     {"mnuFileExit", "E&xit", true}},
      popupItems[] = {{"mnuPopupOpen", "&Open", true}, {"mnuPopupAbout", "&About...", true},
                      {"mnuPopupSep10", "-", true}, {"mnuPopupExit", "E&xit", true}};
    const QList<QAction*> bar = window.menuBar()->actions();
    QCOMPARE(bar.size(), 1);
    QCOMPARE(bar[0]->menu(), h.child<QMenu>("mnuFile"));
    QCOMPARE(bar[0]->text(), QStringLiteral("&Action"));
    auto* popup = h.child<QMenu>("mnuPopup");
    QCOMPARE(popup->title(), QStringLiteral("Popup"));
    QCOMPARE(popup->defaultAction(), h.child<QAction>("mnuPopupOpen"));

    const auto checkItems = [](QMenu* menu, const auto& expected) {
        const QList<QAction*> items = menu->actions();
        QCOMPARE(items.size(), qsizetype(std::size(expected)));
        for (int i = 0; i < items.size(); ++i) {
            QCOMPARE(items[i]->objectName(), QString::fromUtf8(expected[i].name));
            QCOMPARE(items[i]->isSeparator(), qstrcmp(expected[i].caption, "-") == 0);
            if (!items[i]->isSeparator()) QCOMPARE(items[i]->text(), QString::fromUtf8(expected[i].caption));
            QCOMPARE(items[i]->isVisible(), expected[i].visible);
        }
    };
    checkItems(h.child<QMenu>("mnuFile"), fileItems);
    checkItems(popup, popupItems);
}

void frmAlerterTrayTest::loadRunsTheStartUp() {
    Harness h;
    frmAlerterTray& window = *h.window;
    QVERIFY(!h.tray.send(kTrayIconId, kMouseLeftDoubleClick));  // not armed before the load
    QVERIFY(window.Form_Load());

    const QString title = mainTitle(qz7::runtime::SharedUtility::BuildNumberA(), qz7::runtime::SharedUtility::BuildNumberB());
    QCOMPARE(window.windowTitle(), title);
    QVERIFY(QRegularExpression(QStringLiteral("^ ZEB Alerter V\\.4\\.\\d+\\.26\\.\\d+$")).match(title).hasMatch());
    QVERIFY(window.isHidden());
    QCOMPARE(window.windowType(), Qt::Tool);
    QCOMPARE(h.child<QLabel>("lblSelect")->text(), QString());
    QVERIFY(window.keptConnections().AlerterConnection.contains(QStringLiteral("QZ7Alerter.dat")));
    QVERIFY(window.keptConnections().ConfigConnection.contains(QStringLiteral("onfig.dat")));
    QCOMPARE(h.tray.calls(), QStringList{QStringLiteral("add 100 ") + title});
    QCOMPARE(h.tray.lastRecord().picture.value<QPixmap>().size(), QSize(32, 32));
    QVERIFY(h.tray.shown());
    QCOMPARE(h.host.calls(), (QStringList{"configure", "start"}));
    QVERIFY(window.timer1().isEnabled());
    QVERIFY(h.prompts.calls().empty());
    QVERIFY(h.tray.send(kTrayIconId, kMouseLeftDoubleClick));  // armed now

    // The record is built afresh from the current title, cut to the tip's 63 bytes.
    const QString thai = title + QStringLiteral(" แจ้งเตือนเอกสารรออนุมัติของบริษัท");
    window.setWindowTitle(thai);
    window.SetTrayIcon(0);
    QCOMPARE(h.tray.lastRecord().tip, trayTip(thai));
    QVERIFY(h.tray.lastRecord().tip.toUtf8().size() <= 63);
    QVERIFY(h.endings.isEmpty());
}

void frmAlerterTrayTest::secondCopyEndsWithoutWindowIconOrMessage() {
    Harness h;
    InstanceLock first(h.lock.path());
    QVERIFY(!first.anotherInstanceRunning());

    QVERIFY(!h.window->Form_Load());
    QVERIFY(h.tray.calls().isEmpty());
    QVERIFY(h.host.calls().isEmpty());
    QVERIFY(h.prompts.calls().empty());
    QVERIFY(h.window->isHidden());
    QCOMPARE(h.window->windowTitle(), QStringLiteral(" ZEB Alerter"));
    QVERIFY(!h.window->timer1().isEnabled());
    QVERIFY(QFile::exists(h.lock.path()));  // the first copy's lock is left alone
}

void frmAlerterTrayTest::serviceSwitchesShowTheirMessageAndEnd() {
    const struct {
        const char* commandLine;
        bool succeeds;
        const char* message;
    } cases[] = {
        {"/I", true, "ZEB Alerter installed successfully."},
        {"-i", false, "ZEB Alerter did not install successfully."},
        {" / U", true, "ZEB Alerter uninstalled successfully."},
        {"-U", false, "ZEB Alerter did not uninstall successfully."},
    };
    for (const auto& c : cases) {
        Harness h(QString::fromUtf8(c.commandLine));
        h.host.setInstallResult(c.succeeds);
        h.host.setUninstallResult(c.succeeds);
        QVERIFY(!h.window->Form_Load());
        QCOMPARE(h.prompts.texts(ScriptedPrompts::Kind::Message), QStringList{QString::fromUtf8(c.message)});
        QCOMPARE(h.prompts.calls()[0].icon, qz7::ui::Prompts::Icon::None);
        QVERIFY(h.tray.calls().isEmpty());
        QVERIFY(!h.window->timer1().isEnabled());
    }
}

void frmAlerterTrayTest::closeBoxHidesAndShowMainShowsTheSameWindow() {
    Harness h;
    frmAlerterTray& window = *h.window;
    QVERIFY(window.Form_Load());
    auto* list = h.child<QTreeWidget>("ListView1");
    list->addTopLevelItem(new QTreeWidgetItem(QStringList{"7", "Sample Trading"}));

    window.ShowMain();
    QVERIFY(window.isVisible());
    clickCloseBox(window);
    QVERIFY(window.isHidden());
    QVERIFY(h.tray.shown());
    QVERIFY(h.endings.isEmpty());

    QVERIFY(h.tray.send(kTrayIconId, kMouseLeftDoubleClick));
    QVERIFY(window.isVisible());
    QCOMPARE(h.child<QTreeWidget>("ListView1"), list);
    QCOMPARE(list->topLevelItemCount(), 1);
    QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("Sample Trading"));

    // "Close" and "&Hide" hide it as well.
    h.child<QPushButton>("Command2")->click();
    QVERIFY(window.isHidden());
    window.ShowMain();
    h.child<QAction>("mnuFileClose")->trigger();
    QVERIFY(window.isHidden());
    QVERIFY(h.endings.isEmpty());
    QVERIFY(window.timer1().isEnabled());
}

void frmAlerterTrayTest::trayMouseMessages() {
    Harness h;
    frmAlerterTray& window = *h.window;
    QVERIFY(window.Form_Load());
    auto* popup = h.child<QMenu>("mnuPopup");

    // A left click, another icon's double-click: nothing.
    for (const auto& [icon, message] : {std::pair{kTrayIconId, kMouseLeftButtonDown},
                                        std::pair{kTrayIconId, kMouseLeftButtonUp},
                                        std::pair{kTrayIconId + 1, kMouseLeftDoubleClick}}) {
        h.tray.send(icon, message);
        QVERIFY(window.isHidden());
        QVERIFY(!popup->isVisible());
    }

    h.tray.send(kTrayIconId, kMouseRightButtonDown, QPoint(40, 30));
    QTRY_VERIFY(popup->isVisible());
    QCOMPARE(popup->defaultAction(), h.child<QAction>("mnuPopupOpen"));
    QVERIFY(window.isHidden());
    popup->hide();

    h.child<QAction>("mnuPopupOpen")->trigger();
    QVERIFY(window.isVisible());
}

void frmAlerterTrayTest::exitRemovesTheIconAndClosesEveryWindow() {
    for (const char* item : {"mnuPopupExit", "mnuFileExit"}) {
        Harness h;
        QVERIFY(h.window->Form_Load());
        QWidget popUp;  // another window of the program, as the alert pop-up is
        popUp.show();

        h.child<QAction>(item)->trigger();
        QCOMPARE(h.endings, QStringList{QStringLiteral("icon gone")});
        QCOMPARE(h.tray.calls().last(), QStringLiteral("remove 100"));
        QVERIFY(!popUp.isVisible());
        QVERIFY(!h.window->timer1().isEnabled());
        QVERIFY(!h.tray.send(kTrayIconId, kMouseLeftDoubleClick));
    }
}

void frmAlerterTrayTest::closeByProgramCodeIsNotCancelled() {
    Harness h;
    QVERIFY(h.window->Form_Load());
    h.window->ShowMain();
    QVERIFY(h.window->close());
    QVERIFY(h.window->isHidden());
    QCOMPARE(h.endings, QStringList{QStringLiteral("icon gone")});
}

void frmAlerterTrayTest::withoutNotificationAreaTheWindowStaysReachable() {
    Harness h;
    h.tray.setAvailable(false);
    frmAlerterTray& window = *h.window;
    QVERIFY(window.Form_Load());
    QVERIFY(window.isVisible());
    auto* status = window.findChild<QStatusBar*>(QStringLiteral("StatusBar1"));
    QVERIFY(status);
    QVERIFY(status->currentMessage().startsWith(QStringLiteral("No notification area")));
    QVERIFY(window.timer1().isEnabled());

    // The close box cannot hide it where nothing could show it again.
    clickCloseBox(window);
    QVERIFY(!window.isHidden());
    QVERIFY(window.isMinimized());
    QVERIFY(h.endings.isEmpty());

    // Once the desktop has a notification area the icon works and the notice goes.
    h.tray.setAvailable(true);
    h.tray.send(kTrayIconId, kMouseLeftDoubleClick);
    QVERIFY(!window.isMinimized());
    QCOMPARE(status->currentMessage(), QString());
    clickCloseBox(window);
    QVERIFY(window.isHidden());
}

void frmAlerterTrayTest::serviceEvents() {
    Harness h;
    QVERIFY(h.window->Form_Load());
    QVERIFY(h.host.raiseStart());
    QCOMPARE(h.host.calls(), (QStringList{"configure", "start", "configure", "start"}));
    QCOMPARE(h.tray.calls().size(), 2);
    QVERIFY(h.host.raisePause());
    QVERIFY(h.host.raiseContinue());
    h.host.raiseStop();
    QCOMPARE(h.host.calls().size(), 4);
    QVERIFY(h.tray.shown());
    QVERIFY(h.endings.isEmpty());
    QVERIFY(h.window->timer1().isEnabled());
}

void frmAlerterTrayTest::aboutOpensModallyAtPageZeroEachTime() {
    Harness h;
    QVERIFY(h.window->Form_Load());
    QList<int> pagesAtOpening;
    for (const char* item : {"mnuFileAbout", "mnuPopupAbout", "mnuFileAbout"}) {
        QTimer::singleShot(0, [&] {
            auto* about = qobject_cast<frmAbout*>(QApplication::activeModalWidget());
            if (!about) return;
            pagesAtOpening << about->PS;
            QVERIFY(about->findChild<QWidget*>(QStringLiteral("Picture1_0"))->isVisible());
            about->findChild<QPushButton*>(QStringLiteral("cndNext"))->click();
            about->findChild<QPushButton*>(QStringLiteral("cndNext"))->click();
            about->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        });
        h.child<QAction>(item)->trigger();  // returns when the About window has closed
    }
    QCOMPARE(pagesAtOpening, (QList<int>{0, 0, 0}));
    QVERIFY(h.endings.isEmpty());
}

void frmAlerterTrayTest::quittingIsNotTakenForTheCloseBox() {
    Harness h;
    QVERIFY(h.window->Form_Load());
    h.window->ShowMain();
    // Quitting closes every window, the hidden main window too; that close is not cancelled.
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(qApp, &quit);
    QVERIFY(h.window->isHidden());
    QCOMPARE(h.endings, QStringList{QStringLiteral("icon gone")});
}

QTEST_MAIN(frmAlerterTrayTest)
#include "frmAlerterTray_test.moc"
