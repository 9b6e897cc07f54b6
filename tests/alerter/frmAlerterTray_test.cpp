#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "AlerterIdentity.h"
#include "AlerterStores.h"
#include "TestSupport.h"
#include "InstanceLock.h"
#include "ManualClock.h"
#include "RecordingServiceHost.h"
#include "RecordingTrayIcon.h"
#include "TrayIcon.h"
#include "TrayTip.h"
#include "frmAbout.h"
#include "frmAlerter.h"
#include "frmAlerterTray.h"
#include "db/Open.h"
#include "runtime/SharedUtility.h"
#include "tasks/frmAlerterTask.h"
#include "ui/ScriptedPrompts.h"
#include "ui/Twips.h"

using namespace qz7::alerter;
using qz7::ui::ScriptedPrompts;

namespace {

// Scripted prompts that also let a test look around while a question is open.
struct WatchedPrompts : ScriptedPrompts {
    // Runs inside the question call, before the scripted answer is returned, so it sees the window
    // exactly as it is while the user would be deciding. Left empty, the prompts act like plain
    // scripted ones.
    std::function<void()> whileAsking;
    Answer question(const QString& text, Buttons buttons, Answer defaultButton, Icon icon) override {
        if (whileAsking) whileAsking();
        return ScriptedPrompts::question(text, buttons, defaultButton, icon);
    }
};

// One main window with recording parts around it. With stores, the folder holds the alerter's
// stores (see AlerterStores.h) and ERP clients are recorded instead of started, unless the real
// starter is asked for.
struct Harness {
    // None leaves the folder without task stores, which is enough for tests of the window, menus
    // and tray. Created is needed as soon as a test adds, lists or runs tasks.
    enum class Stores { None, Created };
    enum class Starter { Recording, Real };

    // The stores are created before the window, and the window gets the folder's path, so
    // Form_Load finds them in place. Form_Load is not called here: each test calls it itself,
    // which lets some check the state before the load or look at its return value.
    explicit Harness(const QString& commandLine = QString(), Stores stores = Stores::None,
                     Starter starter = Starter::Recording) {
        if (stores == Stores::Created) qz7::test::createAlerterStores(folder.path());
        AlerterParts parts{prompts, tray, host, lock, clock, folder.path(), commandLine, QStringLiteral("QZ7Alerter"),
                           [this] {
                               // What the program looked like when it was told to end.
                               endings << (tray.shown() ? QStringLiteral("icon shown") : QStringLiteral("icon gone"));
                           }};
        // Replaces only the program starter. With Starter::Real the member keeps the value
        // AlerterParts gives it, so a real process is launched.
        if (starter == Starter::Recording)
            parts.startProgram = [this](const QString& path, const QStringList& arguments) {
                started << QFileInfo(path).fileName() + QStringLiteral(" ") + arguments.join(u'\n');
            };
        // The window calls this between the steps of the pop-up's slide. Real Qt events are
        // handled first, then the test's hook, which may advance the clock or trigger Exit and so
        // re-enter the window's code in the middle of a slide.
        parts.pumpEvents = [this] {
            QCoreApplication::processEvents();
            if (duringSlide) duringSlide();
        };
        window = std::make_unique<frmAlerterTray>(parts);
    }
    // Order matters: the window goes first, so nothing of it still uses the stores when their idle
    // connections are closed. The members are destroyed only after this body, so the temporary
    // folder is removed once both steps are done.
    ~Harness() {
        window.reset();
        qz7::db::closeIdleConnections();
    }

    // Writes one task row, filling in only the columns the caller did not give. With the defaults
    // a task runs every minute and last ran a day ago, so it is due at the first tick; tests that
    // never advance the clock never see it run by the scheduler.
    void addTask(int id, QVariantMap columns = {}) {
        const QVariantMap defaults{{"TALTID", id},         {"TALTTDTSID", 1},           {"TALTUserName", "somchai"},
                                   {"TALTUserPassword", "Po@2024"}, {"TALTTBraCode", "001"}, {"TALTEvery", 1.0},
                                   {"TALTBottom", 450},    {"TALTRight", 30},           {"TALTAutohide", 0.0},
                                   {"TALTLastRun", clock.now().addDays(-1)}};
        // Caller values win, even a null one: a null TALTLastRun counts as present, is kept, and
        // makes a task that has never run.
        for (auto it = defaults.begin(); it != defaults.end(); ++it)
            if (!columns.contains(it.key())) columns.insert(it.key(), it.value());
        qz7::test::addTask(folder.path(), columns);
    }
    // A task every tick finds due: no pause between runs, last run a second ago.
    void addDueTask(int id, QVariantMap columns = {}) {
        // These two inserts replace whatever the caller passed for the same columns, so the task
        // is due no matter what else is set. addTask then supplies the rest.
        columns.insert(QStringLiteral("TALTEvery"), 0.0);
        columns.insert(QStringLiteral("TALTLastRun"), clock.now().addSecs(-1));
        addTask(id, columns);
    }
    // Reads the column from the store file, not from the window, so a test sees what was really
    // written.
    QVariant stored(int id, const char* column) const {
        return qz7::test::taskValue(folder.path(), id, QLatin1String(column));
    }
    // The pop-up has a list of the same name. This one is searched from the main window, while
    // alertRows searches from the alert window.
    QTreeWidget* list() const { return child<QTreeWidget>("ListView1"); }
    // The list's rows: "key|column 0|...|column 7".
    QStringList rows() const {
        // The key comes from the first column's user data, where it is not visible to the user,
        // and the texts follow in column order. Hidden columns are included as empty fields, so
        // task 9 of company 1 reads "K-9|9|Siam Trading Co., Ltd.|1||||somchai|Every 0.5
        // Minutes.".
        QStringList shown;
        for (int i = 0; i < list()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = list()->topLevelItem(i);
            QStringList texts{item->data(0, Qt::UserRole).toString()};
            for (int column = 0; column < list()->columnCount(); ++column) texts << item->text(column);
            shown << texts.join(u'|');
        }
        return shown;
    }
    // Clicks the middle of the row as a user would, so the list's own selection and click signals
    // fire. The rectangle is in viewport coordinates, which is why the click goes to the viewport
    // and not to the list. The tests call ShowMain first so that the rows are laid out; the row
    // must exist.
    void clickRow(int row) {
        QTreeWidget* view = list();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualItemRect(view->topLevelItem(row)).center());
    }
    // Returns an empty list when no pop-up has been loaded, so a test can compare without checking
    // for the window first. Unlike rows, it leaves out the key.
    QStringList alertRows() const {
        QStringList shown;
        if (!window->alertWindow()) return shown;
        auto* view = window->alertWindow()->findChild<QTreeWidget*>(QStringLiteral("ListView1"));
        for (int i = 0; i < view->topLevelItemCount(); ++i) {
            QStringList texts;
            for (int column = 0; column < view->columnCount(); ++column) texts << view->topLevelItem(i)->text(column);
            shown << texts.join(u'|');
        }
        return shown;
    }

    // Finds a control by object name and type. A missing one aborts the whole test program through
    // qFatal, so callers may use the result without a null check; a test that wants to handle
    // absence itself calls findChild directly.
    template <typename T>
    T* child(const char* name) const {
        T* found = window->findChild<T*>(QLatin1String(name));
        if (!found) qFatal("no child %s", name);
        return found;
    }

    // Declared first because the lock's path is built from it, and members are initialised in
    // declaration order. It is destroyed last for the same reason, after everything that keeps
    // files in it.
    QTemporaryDir folder;
    WatchedPrompts prompts;
    RecordingTrayIcon tray;
    RecordingServiceHost host;
    InstanceLock lock{folder.filePath(QStringLiteral("QZ7Alerter.lock"))};
    // Starts at a fixed moment, so times in messages and stores can be compared literally: a run
    // before any advance is reported at 08:00:00, the first tick comes at 08:00:05.
    ManualClock clock{QDateTime(QDate(2026, 3, 2), QTime(8, 0))};
    // One entry for each time the window told the program to end. A list of exactly one "icon
    // gone" therefore proves two things: the end was requested once, and the tray icon had been
    // removed before it.
    QStringList endings;
    QStringList started;  // ERP clients: "file argument\nargument..."
    // Called at each pumped slide step, also for slides of a tick nested in another, so a step
    // counter in a test counts across all slides.
    std::function<void()> duringSlide;
    std::unique_ptr<frmAlerterTray> window;
};

// The close box: a close the window system delivers (spontaneous), not one of program code.
void clickCloseBox(QWidget& window) {
    QCloseEvent close;
    QSpontaneKeyEvent::setSpontaneous(&close);
    // Delivered through notify because sendEvent would reset the spontaneous flag, and the window
    // would take the event for a close from program code.
    QCoreApplication::instance()->notify(&window, &close);
}

}  // namespace

// Qt Test runs the private slots in the order they are declared. The tests share nothing but the
// application object, because each builds its own harness, but the last slot sends that object a
// quit event and has to stay last.
class frmAlerterTrayTest : public QObject {
    Q_OBJECT

private slots:
    void controlsMenusAndClientArea();
    void maximizedTheListAndTheButtonRowGrow();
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
    void taskListShowsEveryTaskByCompanyWithKeys();
    void selectionSurvivesReloadsAndAnEmptyListLeavesIt();
    void runNowRunsOnlyASelectedTaskNumber();
    void removeAsksWithTheTimerOffAndDeletesOnlyOnce();
    void addAndEditOpenTheEditorModallyWithTheTimerOff();
    void editWithNothingSelectedSaysSo();
    void escapeHidesTheWindowAndReturnOnTheTrayMenuOpensIt();
    void tickRunsTheDueTasksAndLeavesTheLastInThePopUp();
    void autohideOfTheTaskHidesThePopUp();
    void aTickDuringTheSlideRunsAndTheSlideGoesOn();
    void aClosedPopUpIsLoadedAfresh();
    void exitDuringASlideEndsTheTick();
    void doubleClickInThePopUpStartsTheRealClient();
    void quittingIsNotTakenForTheCloseBox();  // last: it ends the application's event loops
};

// Checks the window as constructed, before Form_Load: the title has no version yet, the label
// still shows its design text and the scheduler's timer is set to five seconds but not running.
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

    // The 32 by 32 picture sits in a hidden label because it is not meant to be seen in the
    // window; loadRunsTheStartUp finds a picture of the same size in the tray record.
    auto* icon = h.child<QLabel>("imgIcon_5");
    QCOMPARE(icon->pixmap().size(), QSize(32, 32));
    QVERIFY(icon->isHidden());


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
    // The default action is the one a desktop draws emphasised, and it matches what a double-click
    // on the icon does: both open the window.
    QCOMPARE(popup->defaultAction(), h.child<QAction>("mnuPopupOpen"));

    // Compares count, order, object names, captions and visibility, so an item added, moved or
    // hidden in either menu has to be changed in the tables above too. Separators have no caption
    // to compare, and the hidden "&Config..." still takes its place in the count.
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

// Positions are given in twips, 1440 to the inch. At 96 dots per inch a pixel is 15 twips, so the
// client area of 10440 by 6105 twips is 696 by 407 pixels. Converting through the client widget
// keeps the expected values right on screens of another density.
void frmAlerterTrayTest::maximizedTheListAndTheButtonRowGrow() {
    Harness h;
    frmAlerterTray& window = *h.window;
    window.ShowMain();
    QWidget* client = window.centralWidget();
    QCOMPARE(client->size(), qz7::ui::twipsToPixels(QSize(10440, 6105), *client));
    // Reads the geometry anew at each call, so the same helper serves before, during and after
    // maximizing.
    const auto place = [&](const char* name) { return h.child<QWidget>(name)->geometry(); };
    const auto designed = [&](int left, int top, int width, int height) {
        return qz7::ui::twipsRect(left, top, width, height, *client);
    };
    QCOMPARE(place("ListView1"), designed(0, 600, 10455, 4335));
    QCOMPARE(place("cmdAdd"), designed(120, 5220, 1680, 495));
    QCOMPARE(place("Command2"), designed(8640, 5220, 1680, 495));

    window.showMaximized();
    // The window manager may apply the new size later, hence the waiting check. The margin of 50
    // pixels makes sure the window really grew; with no growth the comparisons below would hold
    // for a layout that never moves anything.
    QTRY_VERIFY(client->width() > qz7::ui::twipsToPixelsX(10440, *client) + 50);
    QVERIFY(client->height() > qz7::ui::twipsToPixelsY(6105, *client) + 50);
    // All the extra space goes to the list. The button row moves down by the extra height, and
    // only "Close" also moves right by the extra width, so each expected place is the designed one
    // plus this difference.
    const QSize grown = client->size() - qz7::ui::twipsToPixels(QSize(10440, 6105), *client);
    QCOMPARE(place("ListView1"), designed(0, 600, 10455, 4335).adjusted(0, 0, grown.width(), grown.height()));
    // The task buttons stay under the list's left end, "Close" at its right end.
    QCOMPARE(place("cmdAdd"), designed(120, 5220, 1680, 495).translated(0, grown.height()));
    QCOMPARE(place("Command1"), designed(5520, 5220, 1680, 495).translated(0, grown.height()));
    QCOMPARE(place("Command2"), designed(8640, 5220, 1680, 495).translated(grown.width(), grown.height()));
    for (const char* name : {"cmdAdd", "Command2"}) QVERIFY(client->rect().contains(place(name)));

    // Going back must give the designed places exactly, which would fail if the layout added up
    // changes instead of working from the design.
    window.showNormal();
    QTRY_COMPARE(client->size(), qz7::ui::twipsToPixels(QSize(10440, 6105), *client));
    QCOMPARE(place("ListView1"), designed(0, 600, 10455, 4335));
}

// Follows a successful load in which no other copy runs and no switch is given: versioned title,
// window hidden, one icon added, service configured and then started, timer on, and no question or
// message.
void frmAlerterTrayTest::loadRunsTheStartUp() {
    Harness h;
    frmAlerterTray& window = *h.window;
    QVERIFY(!h.tray.send(kTrayIconId, kMouseLeftDoubleClick));  // not armed before the load
    QVERIFY(window.Form_Load());

    const QString title = mainTitle(qz7::runtime::SharedUtility::BuildNumberA(), qz7::runtime::SharedUtility::BuildNumberB());
    QCOMPARE(window.windowTitle(), title);
    // Checks the fixed parts of the title apart from mainTitle, since the comparison before it
    // would also hold if that function itself built a wrong text.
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
    // Thai characters take three bytes each in UTF-8, so 63 bytes hold at most 21 of them. The
    // added text alone is longer than that, so the limit is sure to apply, and it counts bytes,
    // not characters.
    QCOMPARE(h.tray.lastRecord().tip, trayTip(thai));
    QVERIFY(h.tray.lastRecord().tip.toUtf8().size() <= 63);
    QVERIFY(h.endings.isEmpty());
}

// A load that finds another copy returns false before it has touched the title, tray, service host
// or timer, so the caller can end the program without undoing anything.
void frmAlerterTrayTest::secondCopyEndsWithoutWindowIconOrMessage() {
    Harness h;
    // Plays the first copy by taking the lock on the same path. The check is also what acquires
    // it, so it has to come before Form_Load.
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

// Each switch does its service work, shows one message without an icon and makes Form_Load return
// false, so neither tray icon nor timer is started. The cases show that slash and dash, upper and
// lower case, and blanks around the slash are all accepted.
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
        // Both results are set alike, and the message then shows which of the two operations the
        // switch chose: "-U" with failure has to speak of uninstalling.
        h.host.setInstallResult(c.succeeds);
        h.host.setUninstallResult(c.succeeds);
        QVERIFY(!h.window->Form_Load());
        QCOMPARE(h.prompts.texts(ScriptedPrompts::Kind::Message), QStringList{QString::fromUtf8(c.message)});
        QCOMPARE(h.prompts.calls()[0].icon, qz7::ui::Prompts::Icon::None);
        QVERIFY(h.tray.calls().isEmpty());
        QVERIFY(!h.window->timer1().isEnabled());
    }
}

// Hiding must keep the window object and its contents. A row added by hand is the marker: it would
// be gone if the window were rebuilt or its list reloaded on showing.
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
    // The scheduler goes on while the window is hidden, since that is the program's normal state.
    QVERIFY(window.timer1().isEnabled());
}

// Only a double-click or a right press on the program's own icon does something. The window must
// be loaded first, because before that no message is taken.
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
    // Waits, because the menu may become visible only once the event loop has run.
    QTRY_VERIFY(popup->isVisible());
    QCOMPARE(popup->defaultAction(), h.child<QAction>("mnuPopupOpen"));
    QVERIFY(window.isHidden());
    popup->hide();

    h.child<QAction>("mnuPopupOpen")->trigger();
    QVERIFY(window.isVisible());
}

// Both Exit items must do the same. Each round uses its own harness, because a window that has
// ended cannot be used again for the second item.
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
        // False means no handler took the message, so a late click on the icon cannot bring back a
        // window whose program is ending.
        QVERIFY(!h.tray.send(kTrayIconId, kMouseLeftDoubleClick));
    }
}

// The counterpart of the close box: a close that does not come from the window system is accepted
// and ends the program just as Exit does, with the icon removed first.
void frmAlerterTrayTest::closeByProgramCodeIsNotCancelled() {
    Harness h;
    QVERIFY(h.window->Form_Load());
    h.window->ShowMain();
    QVERIFY(h.window->close());
    QVERIFY(h.window->isHidden());
    QCOMPARE(h.endings, QStringList{QStringLiteral("icon gone")});
}

// With no tray to click on, a hidden window could not be brought back. So the load shows the
// window at once and puts a notice in the status bar, while the scheduler runs as usual.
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
    // Minimized counts as not hidden: the window keeps its place on the desktop and the user can
    // restore it.
    QVERIFY(!window.isHidden());
    QVERIFY(window.isMinimized());
    QVERIFY(h.endings.isEmpty());

    // Once the desktop has a notification area the icon works and the notice goes.
    h.tray.setAvailable(true);
    h.tray.send(kTrayIconId, kMouseLeftDoubleClick);
    QVERIFY(!window.isMinimized());
    QCOMPARE(status->currentMessage(), QString());
    // The same close box now hides, so availability is looked at on each close and not fixed at
    // load time.
    clickCloseBox(window);
    QVERIFY(window.isHidden());
}

// A start event configures and starts the host once more, giving four calls in all, and reaches
// the tray a second time. Pause, continue and stop add no host calls and leave the icon, the timer
// and the program as they were.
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
        // Queued before the menu action because trigger blocks until the modal window closes. The
        // timer fires inside that window's own event loop, where the window is the active modal
        // widget. If none opened, nothing is recorded and the comparison after the loop fails.
        QTimer::singleShot(0, [&] {
            auto* about = qobject_cast<frmAbout*>(QApplication::activeModalWidget());
            if (!about) return;
            pagesAtOpening << about->PS;
            QVERIFY(about->findChild<QWidget*>(QStringLiteral("Picture1_0"))->isVisible());
            // Moves two pages on before closing, so a window that kept its page would not open at
            // the first page in the next round.
            about->findChild<QPushButton*>(QStringLiteral("cndNext"))->click();
            about->findChild<QPushButton*>(QStringLiteral("cndNext"))->click();
            about->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        });
        h.child<QAction>(item)->trigger();  // returns when the About window has closed
    }
    QCOMPARE(pagesAtOpening, (QList<int>{0, 0, 0}));
    QVERIFY(h.endings.isEmpty());
}

// Rows are sorted by company name, then by task number: 9 for Siam Trading comes first, then 3 and
// 7 for the second company, although 7 was added before 3. Task 4 names company 77, which has no
// name in the store; it is still listed, last and with an empty name.
void frmAlerterTrayTest::taskListShowsEveryTaskByCompanyWithKeys() {
    Harness h(QString(), Harness::Stores::Created);
    h.addTask(7, {{"TALTTDTSID", 2}, {"TALTUserName", "malee"}, {"TALTEvery", 15.0}});
    h.addTask(3, {{"TALTTDTSID", 2}, {"TALTEvery", 60.0}});
    h.addTask(9, {{"TALTTDTSID", 1}, {"TALTEvery", 0.5}});
    h.addTask(4, {{"TALTTDTSID", 77}});
    QVERIFY(h.window->Form_Load());
    const QString chiangMai = QStringLiteral("บริษัท เชียงใหม่ฟู้ดส์ จำกัด");
    QCOMPARE(h.rows(), (QStringList{
                           "K-9|9|Siam Trading Co., Ltd.|1||||somchai|Every 0.5 Minutes.",
                           "K-3|3|" + chiangMai + "|2||||somchai|Every 60 Minutes.",
                           "K-7|7|" + chiangMai + "|2||||malee|Every 15 Minutes.",
                           "K-4|4||77||||somchai|Every 1 Minutes.",
                       }));
    // Shown at the window's first size, every header and text is whole, without a horizontal
    // scroll bar; the command columns the list never fills are collapsed.
    h.window->ShowMain();
    const QFontMetrics metrics(h.list()->font());
    for (int column = 0; column < 8; ++column) {
        QCOMPARE(h.list()->isColumnHidden(column), column >= 3 && column <= 5);
        if (h.list()->isColumnHidden(column)) continue;
        const int width = h.list()->header()->sectionSize(column);
        QVERIFY2(width > metrics.horizontalAdvance(h.list()->headerItem()->text(column)),
                 qPrintable(QString::number(column)));
        for (int row = 0; row < h.list()->topLevelItemCount(); ++row)
            QVERIFY2(width > metrics.horizontalAdvance(h.list()->topLevelItem(row)->text(column)),
                     qPrintable(h.list()->topLevelItem(row)->text(column)));
    }
    // Waits for the layout to settle. A maximum of zero means that there is nothing to scroll to,
    // so the visible columns fit the list's width.
    QTRY_COMPARE(h.list()->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(h.list()->topLevelItem(1)->toolTip(1), chiangMai);
    const KeptConnections& kept = h.window->keptConnections();
    QVERIFY(kept.CommandConnection.contains(QStringLiteral("QZ7Command.dat")));
    QVERIFY(h.prompts.calls().empty());

    // A task store that cannot be opened: an empty list, no message; a later load finds it again.
    QFile::rename(h.folder.filePath(QStringLiteral("QZ7Alerter.dat")), h.folder.filePath(QStringLiteral("moved")));
    // Drops connections that are still open on the file, so that FillData has to open the store
    // anew and meets the missing file.
    qz7::db::closeIdleConnections();
    h.window->FillData();
    QCOMPARE(h.list()->topLevelItemCount(), 0);
    QFile::rename(h.folder.filePath(QStringLiteral("moved")), h.folder.filePath(QStringLiteral("QZ7Alerter.dat")));
    h.window->FillData();
    QCOMPARE(h.list()->topLevelItemCount(), 4);
    QVERIFY(h.prompts.calls().empty());
}

// Separates two things a reload treats differently: selectedID, on which the buttons act, is kept,
// while the label that shows the number is cleared together with its caption.
void frmAlerterTrayTest::selectionSurvivesReloadsAndAnEmptyListLeavesIt() {
    Harness h(QString(), Harness::Stores::Created);
    QVERIFY(h.window->Form_Load());
    // Needed for the isVisible checks below, which are false for any control of a hidden window,
    // and for the clicks on the list.
    h.window->ShowMain();
    auto* label = h.child<QLabel>("lblSelect");
    // An empty store: a click changes nothing.
    QTest::mouseClick(h.list()->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(h.window->selectedID, QString());
    QCOMPARE(label->text(), QString());

    h.addTask(12);
    h.addTask(5);
    h.window->FillData();
    auto* caption = h.child<QLabel>("lblSelectCaption");
    QVERIFY(caption->isHidden());
    // Rows are in number order, so after tasks 12 and 5 were added row 1 is task 12.
    h.clickRow(1);
    QCOMPARE(h.window->selectedID, QStringLiteral("12"));
    QCOMPARE(label->text(), QStringLiteral("12"));
    QVERIFY(caption->isVisible());  // the number does not stand alone beside the prompt
    QVERIFY(caption->geometry().right() < label->geometry().left());
    h.window->FillData();
    QCOMPARE(h.window->selectedID, QStringLiteral("12"));
    QCOMPARE(label->text(), QString());
    QVERIFY(caption->isHidden());
    // The row the buttons act on stays highlighted.
    QCOMPARE(h.list()->selectedItems().size(), 1);
    QCOMPARE(h.list()->selectedItems()[0]->text(0), QStringLiteral("12"));
}

// Run Now accepts only plain digits. "2 OR 1=1" and "2.0" both begin with the number of a task
// that exists, so a lenient conversion would run it, and the run count and the missing pop-up
// would show that.
void frmAlerterTrayTest::runNowRunsOnlyASelectedTaskNumber() {
    Harness h(QString(), Harness::Stores::Created);
    h.addTask(2);
    QVERIFY(h.window->Form_Load());
    auto* runNow = h.child<QPushButton>("Command1");
    auto* status = h.child<QStatusBar>("StatusBar1");
    // Before any selection, and with selections that are no task number: nothing runs, and the
    // status line says why.
    for (const QString& selected : {QString(), QStringLiteral("abc"), QStringLiteral("2 OR 1=1"), QStringLiteral("2.0")}) {
        h.window->selectedID = selected;
        // Clears the notice of the round before, so each round has to produce its own.
        status->clearMessage();
        runNow->click();
        QVERIFY(!h.window->alertWindow());
        QVERIFY(h.stored(2, "TALTRunCount").toInt() == 0);
        QVERIFY(status->currentMessage().startsWith(QStringLiteral("No task is selected")));
    }
    h.window->selectedID = QStringLiteral("2");
    runNow->click();
    QVERIFY(h.window->alertWindow());
    QVERIFY(h.window->alertWindow()->isVisible());
    QCOMPARE(h.stored(2, "TALTRunCount").toInt(), 1);
    QVERIFY(status->currentMessage().startsWith(QStringLiteral("Task 2 ran at 08:00:00")));
    QCOMPARE(h.alertRows(), QStringList{"2|Siam Trading Co., Ltd.|1|001|Purchase Order Approval|"
                                        "Purchase Order Approval|PURPOAPPROVE|somchai| 2 Documents"});

    // A task removed meanwhile: nothing is shown or written.
    h.window->alertWindow()->hide();
    qz7::test::runInStore(h.folder.path(), QStringLiteral("QZ7Alerter.dat"), QStringLiteral("DELETE FROM QZ7TAlerterTask"));
    runNow->click();
    QVERIFY(h.window->alertWindow()->isHidden());
    QVERIFY(status->currentMessage().startsWith(QStringLiteral("Task 2 did not run")));
    QVERIFY(h.prompts.calls().empty());
}

// The question is asked with the scheduler stopped, so no tick can run a task or change the list
// while the user decides. The timer is on again afterwards, whichever answer was given.
void frmAlerterTrayTest::removeAsksWithTheTimerOffAndDeletesOnlyOnce() {
    Harness h(QString(), Harness::Stores::Created);
    h.addTask(1);
    h.addTask(2);
    QVERIFY(h.window->Form_Load());
    h.window->ShowMain();
    QList<bool> timerWhileAsking;
    h.prompts.whileAsking = [&] { timerWhileAsking << h.window->timer1().isEnabled(); };
    auto* remove = h.child<QPushButton>("cmdRemove");

    h.clickRow(1);
    // An answer has to be queued before the click, because the click returns only after the
    // question has been answered and acted on.
    h.prompts.answerQuestion(qz7::ui::Prompts::Answer::No);
    remove->click();
    QCOMPARE(qz7::test::taskCount(h.folder.path()), 2);

    h.prompts.answerQuestion(qz7::ui::Prompts::Answer::Yes);
    remove->click();
    QCOMPARE(qz7::test::taskCount(h.folder.path()), 1);
    QCOMPARE(h.list()->topLevelItemCount(), 1);
    // The number stays after the removal, which is why the next click can ask once more. The
    // delete then matches no row, and the other task remains.
    QCOMPARE(h.window->selectedID, QStringLiteral("2"));  // still the removed number

    // Again without a new selection: it asks again and deletes nothing.
    h.prompts.answerQuestion(qz7::ui::Prompts::Answer::Yes);
    remove->click();
    QCOMPARE(qz7::test::taskCount(h.folder.path()), 1);

    // A selection that is no number deletes nothing either (the list is reloaded all the same).
    h.window->selectedID = QStringLiteral("1 OR 1=1");
    h.prompts.answerQuestion(qz7::ui::Prompts::Answer::Yes);
    remove->click();
    QCOMPARE(qz7::test::taskCount(h.folder.path()), 1);

    // Four clicks, one refused and three accepted, asked four questions, each with the timer off.
    QCOMPARE(timerWhileAsking, (QList<bool>{false, false, false, false}));
    QVERIFY(h.window->timer1().isEnabled());
    // The default button is No, so a Return pressed without reading keeps the task.
    for (const auto& call : h.prompts.calls()) {
        QCOMPARE(call.text, QStringLiteral("Are you sure to remove list ?"));
        QCOMPARE(call.buttons, qz7::ui::Prompts::Buttons::YesNo);
        QCOMPARE(call.defaultButton, qz7::ui::Prompts::Answer::No);
    }
}

void frmAlerterTrayTest::addAndEditOpenTheEditorModallyWithTheTimerOff() {
    Harness h(QString(), Harness::Stores::Created);
    h.addTask(4, {{"TALTUserName", "malee"}});
    QVERIFY(h.window->Form_Load());
    h.window->ShowMain();
    // What the editor looked like at the moment it opened, copied out because the editor is closed
    // before the checks are made.
    struct Seen {
        bool timerOn;
        QString taskId;
        QString user;
    };
    QList<Seen> seen;
    const auto whenEditorOpens = [&](std::function<void()> alsoDo = {}) {
        // Has to be set before the click that opens the editor, since that click returns only when
        // the editor has closed. alsoDo is captured by value because it is a parameter and is gone
        // by the time the timer fires; the other captures live until the test ends.
        QTimer::singleShot(0, [&, alsoDo] {
            auto* editor = qobject_cast<frmAlerterTask*>(QApplication::activeModalWidget());
            if (!editor) return;
            seen << Seen{h.window->timer1().isEnabled(), editor->Text13->text(), editor->Text14->text()};
            if (alsoDo) alsoDo();
            editor->Command2->click();
        });
    };

    // Adds a row to the store while the editor is open. The list can show two rows afterwards only
    // if it is read again when the editor closes.
    whenEditorOpens([&] { h.addTask(8); });  // as a save in the editor would
    h.child<QPushButton>("cmdAdd")->click();
    QCOMPARE(h.list()->topLevelItemCount(), 2);  // reloaded after the editor closed
    QVERIFY(h.window->timer1().isEnabled());

    h.clickRow(0);
    whenEditorOpens();
    h.child<QPushButton>("cmdEdit")->click();
    whenEditorOpens();
    h.clickRow(0);  // the first click of the double-click
    QTest::mouseDClick(h.list()->viewport(), Qt::LeftButton, {},
                       h.list()->visualItemRect(h.list()->topLevelItem(0)).center());
    QCOMPARE(seen.size(), 3);
    QCOMPARE(seen[0].timerOn, false);
    // Adding opens an empty editor, while editing opens it with the number and user of the
    // selected task. The double-click takes the same way as the Edit button.
    QCOMPARE(seen[0].taskId, QString());
    QCOMPARE(seen[1].timerOn, false);
    QCOMPARE(seen[1].taskId, QStringLiteral("4"));
    QCOMPARE(seen[1].user, QStringLiteral("malee"));
    QCOMPARE(seen[2].taskId, QStringLiteral("4"));
    QVERIFY(h.window->timer1().isEnabled());
}

// Edit has to refuse both an empty selection and one whose task has been removed, where selectedID
// still holds the old number. Only a new click on a row makes it open again.
void frmAlerterTrayTest::editWithNothingSelectedSaysSo() {
    Harness h(QString(), Harness::Stores::Created);
    h.addTask(3);
    h.addTask(4);
    QVERIFY(h.window->Form_Load());
    h.window->ShowMain();
    QStringList opened;  // the task numbers the editor opened with
    const auto edit = [&] {
        QTimer::singleShot(0, [&] {
            if (auto* editor = qobject_cast<frmAlerterTask*>(QApplication::activeModalWidget())) {
                opened << editor->Text13->text();
                editor->Command2->click();
            }
        });
        h.child<QPushButton>("cmdEdit")->click();
        // When the editor did not open, the timer above is still waiting. Running it now lets it
        // find nothing and be used up; otherwise it could fire in the next editor.
        QCoreApplication::processEvents();
    };
    const QString nothing = QStringLiteral("No task is selected: click a task in the list first.");

    edit();  // nothing chosen yet
    QCOMPARE(opened, QStringList());
    QCOMPARE(h.prompts.texts(ScriptedPrompts::Kind::Message), QStringList{nothing});

    // The selected task removed: its number is not opened again.
    h.clickRow(0);
    h.prompts.answerQuestion(qz7::ui::Prompts::Answer::Yes);
    h.child<QPushButton>("cmdRemove")->click();
    QCOMPARE(h.window->selectedID, QStringLiteral("3"));
    edit();
    QCOMPARE(opened, QStringList());
    QCOMPARE(h.prompts.texts(ScriptedPrompts::Kind::Message), (QStringList{nothing, nothing}));

    // Task 3 is gone, so row 0 is now task 4.
    h.clickRow(0);
    edit();
    QCOMPARE(opened, QStringList{"4"});
    QVERIFY(h.window->timer1().isEnabled());
}

// The key goes to the list, which has to let Escape through to the window. On the tray menu the
// first item is already active, so Return alone opens the window without an arrow key.
void frmAlerterTrayTest::escapeHidesTheWindowAndReturnOnTheTrayMenuOpensIt() {
    Harness h;
    frmAlerterTray& window = *h.window;
    QVERIFY(window.Form_Load());
    window.ShowMain();
    QTest::keyClick(h.list(), Qt::Key_Escape);
    QVERIFY(window.isHidden());
    QVERIFY(h.tray.shown());
    QVERIFY(h.endings.isEmpty());

    auto* popup = h.child<QMenu>("mnuPopup");
    h.tray.send(kTrayIconId, kMouseRightButtonDown, QPoint(40, 30));
    QTRY_VERIFY(popup->isVisible());
    QCOMPARE(popup->activeAction(), h.child<QAction>("mnuPopupOpen"));  // highlighted from the start
    QTest::keyClick(popup, Qt::Key_Return);
    QTRY_VERIFY(window.isVisible());
    QVERIFY(!popup->isVisible());
}

// Covers one tick with two due tasks, then two more ticks. Tasks run in number order, so 3 runs
// before 8 although it was added later, and the pop-up ends up with the row of 8 alone.
void frmAlerterTrayTest::tickRunsTheDueTasksAndLeavesTheLastInThePopUp() {
    Harness h(QString(), Harness::Stores::Created);
    const QDateTime start = h.clock.now();
    h.addDueTask(8, {{"TALTUserName", "eight"}});
    h.addDueTask(3, {{"TALTUserName", "three"}});
    h.addTask(5, {{"TALTEvery", 1.0}, {"TALTLastRun", QVariant()}});
    QVERIFY(h.window->Form_Load());
    QVERIFY(!h.window->alertWindow());

    // One millisecond short of the interval nothing may have happened; the next one completes the
    // five seconds and the whole tick runs inside advance.
    h.clock.advance(4999);
    QVERIFY(!h.window->alertWindow());
    h.clock.advance(1);
    QCOMPARE(h.alertRows().size(), 1);
    QVERIFY(h.alertRows()[0].startsWith(QStringLiteral("8|")));
    QVERIFY(h.window->alertWindow()->isVisible());
    QCOMPARE(h.stored(3, "TALTRunCount").toInt(), 1);
    // The stored time is the manual clock's at the tick, 08:00:05, not the real time of day.
    QCOMPARE(h.stored(3, "TALTLastRun").toDateTime(), start.addSecs(5));

    h.clock.advance(10000);  // every 0: on each tick
    // Ten more seconds are two more ticks, at 08:00:10 and 08:00:15, so the count goes from one to
    // three.
    QCOMPARE(h.stored(8, "TALTRunCount").toInt(), 3);
    // A task without a last run is never taken as due, however short its interval, and it gets no
    // time written either.
    QVERIFY(h.stored(5, "TALTLastRun").isNull());  // never run by the scheduler
    QCOMPARE(h.stored(5, "TALTRunCount").toInt(), 0);
}

void frmAlerterTrayTest::autohideOfTheTaskHidesThePopUp() {
    const struct {
        double minutes;
        int interval;
    } cases[] = {{0.0, 0}, {1.0, 60000}, {10.0, 600000}};
    for (const auto& c : cases) {
        Harness h(QString(), Harness::Stores::Created);
        h.addTask(1, {{"TALTAutohide", c.minutes}});
        QVERIFY(h.window->Form_Load());
        h.window->RUNNow(1);
        frmAlerter* popUp = h.window->alertWindow();
        QVERIFY(popUp && popUp->isVisible());
        QCOMPARE(popUp->autohide, c.interval);
        QCOMPARE(popUp->timer1().isEnabled(), c.interval > 0);
        if (c.interval > 0) QCOMPARE(popUp->timer1().interval(), c.interval);
        h.window->selectedID.clear();
        h.clock.setNow(h.clock.now());
        // The scheduler does not run task 1 again within the hour (every minute, last run now).
        qz7::test::runInStore(h.folder.path(), QStringLiteral("QZ7Alerter.dat"),
                              QStringLiteral("UPDATE QZ7TAlerterTask SET TALTEvery = 600"));
        // Stops one millisecond before the pop-up should go; the next advance completes the
        // interval. For zero an hour passes, and the pop-up has to outlast it.
        h.clock.advance(c.interval > 0 ? c.interval - 1 : 3600 * 1000);
        QVERIFY(popUp->isVisible());
        h.clock.advance(1);
        QCOMPARE(popUp->isVisible(), c.interval == 0);
    }
}

// Ticks may nest, because a slide pumps events. Tick 1 starts at 08:00:05; during its first slide
// the clock moves to 08:00:10 and tick 2 runs both tasks. Back in tick 1 the clock still says
// 08:00:10, equal to task 2's last run, so task 2 is not due even with an interval of zero. That
// gives two runs for task 1 and one for task 2.
void frmAlerterTrayTest::aTickDuringTheSlideRunsAndTheSlideGoesOn() {
    Harness h(QString(), Harness::Stores::Created);
    h.addDueTask(1);
    h.addDueTask(2);
    QVERIFY(h.window->Form_Load());
    int steps = 0;
    h.duringSlide = [&] {
        // Five seconds pass during the first slide's tenth step: the next tick runs in between.
        if (++steps == 10) h.clock.advance(5000);
    };
    h.clock.advance(5000);
    // Tick 1 ran task 1, whose slide let tick 2 run tasks 1 and 2; then tick 1 went on to task 2,
    // found it run by tick 2 a moment ago and left it.
    QCOMPARE(h.stored(1, "TALTRunCount").toInt(), 2);
    QCOMPARE(h.stored(2, "TALTRunCount").toInt(), 1);
    QVERIFY(h.alertRows()[0].startsWith(QStringLiteral("2|")));
    QVERIFY(h.window->alertWindow()->isVisible());
}

// A closed pop-up is not shown again: the next run builds a new one without the old selection. The
// key set here is the marker that would survive if the old window were reused.
void frmAlerterTrayTest::aClosedPopUpIsLoadedAfresh() {
    Harness h(QString(), Harness::Stores::Created);
    h.addTask(1);
    QVERIFY(h.window->Form_Load());
    h.window->RUNNow(1);
    // A QPointer turns null when the window is deleted, so it can be looked at after the close,
    // when a plain pointer might dangle.
    QPointer<frmAlerter> first = h.window->alertWindow();
    first->selectedKey = QStringLiteral("K-1");
    first->close();  // the close box
    QVERIFY(!h.window->alertWindow() || h.window->alertWindow()->isUnloaded());
    h.window->RUNNow(1);
    QVERIFY(h.window->alertWindow() != first.data());
    QCOMPARE(h.window->alertWindow()->selectedKey, QString());
    QVERIFY(h.window->alertWindow()->isVisible());
    // The old window may be deleted only when control is back in the event loop, so this waits for
    // it.
    QTRY_VERIFY(first.isNull());
}

// Exit arrives while the tick is still on the call stack, inside the slide of task 1. The slide
// has to notice that its window is gone, and the tick has to stop before task 2.
void frmAlerterTrayTest::exitDuringASlideEndsTheTick() {
    Harness h(QString(), Harness::Stores::Created);
    h.addDueTask(1);
    h.addDueTask(2);
    QVERIFY(h.window->Form_Load());
    int steps = 0;
    h.duringSlide = [&] {
        if (++steps == 3) h.child<QAction>("mnuPopupExit")->trigger();
    };
    h.clock.advance(5000);
    QCOMPARE(h.endings, QStringList{QStringLiteral("icon gone")});
    // Any further slide step would have raised the counter, so three proves that nothing was
    // pumped after Exit.
    QCOMPARE(steps, 3);  // the slide stopped with its window
    QVERIFY(!h.window->alertWindow() || h.window->alertWindow()->isHidden());
    QCOMPARE(h.stored(2, "TALTRunCount").toInt(), 0);  // and the tick ran nothing more
}

// The only test that starts a process. A small shell script takes the client's place in the folder
// and writes down the arguments it receives, one to a line, which shows where one ends and the
// next begins.
void frmAlerterTrayTest::doubleClickInThePopUpStartsTheRealClient() {
    Harness h(QString(), Harness::Stores::Created, Harness::Starter::Real);
    QFile client(h.folder.filePath(QLatin1String(qz7::test::kErpClientFile)));
    QVERIFY(client.open(QIODevice::WriteOnly));
    // Writes to a second name and renames at the end, so as soon as arguments.txt exists it is
    // complete. The wait below checks only for existence and relies on this.
    client.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/arguments.part\"\n"
                 "mv \"$(dirname \"$0\")/arguments.part\" \"$(dirname \"$0\")/arguments.txt\"\n");
    client.close();
    client.setPermissions(client.permissions() | QFileDevice::ExeOwner);
    // The blank in "Lanna 99" shows that the value arrives as one argument; if it were split, the
    // recorded file would have an extra line.
    h.addTask(6, {{"TALTTDTSID", 3}, {"TALTUserName", "malee"}, {"TALTUserPassword", "Lanna 99"}, {"TALTTBraCode", "002"}});
    QVERIFY(h.window->Form_Load());
    h.window->RUNNow(6);
    auto* view = h.window->alertWindow()->findChild<QTreeWidget*>(QStringLiteral("ListView1"));
    const QPoint onRow = view->visualItemRect(view->topLevelItem(0)).center();
    // A double-click: the press of its first click comes first.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, onRow);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, onRow);
    const QString recorded = h.folder.filePath(QStringLiteral("arguments.txt"));
    // The client runs as a process of its own, so its file appears some time after the
    // double-click.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(recorded), 10000);
    QCOMPARE(QString::fromUtf8(qz7::test::fileBytes(recorded)),
             QStringLiteral("/U=malee\n/P=Lanna 99\n/DTSID=3\n/AB=002\n/ULD=True\n/SN=PURPOAPPROVE\n"));
}

// Sends the quit event directly instead of calling quit, so its effect on the windows can be
// checked as soon as sendEvent returns. The window was shown with ShowMain, and a close taken for
// the close box would only hide it and leave endings empty.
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

// Supplies main with a QApplication, which the widgets need. The moc include below is required
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(frmAlerterTrayTest)
#include "frmAlerterTray_test.moc"
