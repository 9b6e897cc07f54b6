/*
 * Drives the data tool's main window through its menu actions and checks what follows: captions,
 * the About message, the tool asked for, and modal tools that open empty a second time. The window
 * is built in two ways: given a folder path it opens real tool windows, and given a callback it
 * only reports the ToolWindow and parent it wants. Opening a real tool blocks inside trigger()
 * until the tool closes, so those tests queue a timer first, which inspects the tool and closes
 * it. What the timer sees is collected in a list and compared after the last opening.
 */
#include <QApplication>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

#include "cleaner/frmDataClean.h"
#include "compare/frmCompare.h"
#include "frmMainDataTool.h"
#include "publisher/frmDataPublish.h"
#include "ui/ConnectionBox.h"
#include "ui/ScriptedPrompts.h"

using qz7::datatool::frmDataClean;
using qz7::datatool::frmCompare;
using qz7::datatool::frmDataPublish;
using qz7::datatool::frmMainDataTool;
using qz7::datatool::ToolWindow;
using qz7::ui::ConnectionBox;
using qz7::ui::Prompts;
using qz7::ui::ScriptedPrompts;

namespace {

// One expected menu entry. For a separator captionAndMenus compares neither caption nor enabled,
// so their values in kSeparator have no effect.
struct MenuItem {
    QString name;  // empty: a separator
    QString caption;
    bool enabled;
};

// The order of items matters: they are matched with the real menu by index, separators included.
struct Menu {
    QString name;
    QString caption;
    QList<MenuItem> items;
};

const MenuItem kSeparator{QString(), QString(), true};

// Searches the whole object tree under the window by object name. A missing item aborts the run
// through qFatal, because QVERIFY cannot be used in a function that returns a value; callers can
// therefore use the result without a null check.
QAction* menuItem(const QWidget& window, const char* name) {
    QAction* action = window.findChild<QAction*>(QLatin1String(name));
    if (!action) qFatal("no menu item %s", name);
    return action;
}

}  // namespace

class frmMainDataToolTest : public QObject {
    Q_OBJECT

private slots:
    void captionAndMenus();
    void aboutShowsTheFormatNote();
    void eachEnabledItemOpensItsWindow();
    void itemsWithoutActionDoNothing();
    void publisherOpensModalAndFreshEachTime();
    void cleanerOpensModalAndFreshEachTime();
    void compareOpensModalAndFreshEachTime();

private:
    // One folder serves all the test functions, since Qt Test runs them on the same object; it is
    // removed when that object is destroyed.
    QTemporaryDir folder_;
};

void frmMainDataToolTest::captionAndMenus() {
    ScriptedPrompts prompts;
    frmMainDataTool window(prompts, folder_.path());
    QCOMPARE(window.windowTitle(), QStringLiteral("QZ7 Database Tool V.1.0.41"));

    const QList<Menu> expected{
        {"mnuData",
         "Data",
         {{"mnuClean", "Clean PK, FK, INDEX, RELATION", true},
          kSeparator,
          {"mnuClone", "Clone Data", true},
          {"mnuImport", "Import", false}}},
        {"mnuTool",
         "Tool",
         {{"GetFieldList", "GetFieldList", false},
          {"mnuPublisher", "Publisher", true},
          kSeparator,
          {"mnuCheck", "Check Table and Field", true}}},
        {"mnuHelp", "Help", {{"mnuAbount", "About", true}, kSeparator, {"mnuExit", "Exit", true}}},
    };

    const QList<QAction*> bar = window.menuBar()->actions();
    // A mismatch here returns from the test, which keeps bar[m] below within range. The item count
    // is checked before its loop for the same reason.
    QCOMPARE(bar.size(), expected.size());
    for (int m = 0; m < expected.size(); ++m) {
        QMenu* menu = bar[m]->menu();
        QVERIFY(menu);
        QCOMPARE(menu->objectName(), expected[m].name);
        QCOMPARE(menu->title(), expected[m].caption);
        // Looking the name up from the window must lead to the same object as walking the menu
        // bar, so another menu found first under that name would fail.
        QCOMPARE(window.findChild<QMenu*>(expected[m].name), menu);
        const QList<QAction*> items = menu->actions();
        QCOMPARE(items.size(), expected[m].items.size());
        for (int i = 0; i < items.size(); ++i) {
            const MenuItem& item = expected[m].items[i];
            // Works both ways: a separator in place of an item fails, and so does an item in place
            // of a separator.
            QCOMPARE(items[i]->isSeparator(), item.name.isEmpty());
            if (item.name.isEmpty()) continue;
            QCOMPARE(items[i]->objectName(), item.name);
            QCOMPARE(items[i]->text(), item.caption);
            QCOMPARE(items[i]->isEnabled(), item.enabled);
        }
    }
}

void frmMainDataToolTest::aboutShowsTheFormatNote() {
    ScriptedPrompts prompts;
    frmMainDataTool window(prompts, folder_.path());
    menuItem(window, "mnuAbount")->trigger();

    // Checked first so that calls()[0] exists; it also rules out a second prompt.
    QCOMPARE(prompts.calls().size(), std::size_t(1));
    QCOMPARE(prompts.calls()[0].kind, ScriptedPrompts::Kind::Message);
    QCOMPARE(prompts.calls()[0].text, QStringLiteral("Support QZ7 Data Format Only"));
    QCOMPARE(prompts.calls()[0].icon, Prompts::Icon::None);
}

void frmMainDataToolTest::eachEnabledItemOpensItsWindow() {
    ScriptedPrompts prompts;
    // Declared before the window because the callback holds a reference to it and must not outlive
    // it.
    QList<std::pair<ToolWindow, QWidget*>> opened;
    frmMainDataTool window(prompts, [&](ToolWindow tool, QWidget* parent) {
        opened.append({tool, parent});
    });

    const std::pair<const char*, ToolWindow> cases[] = {
        {"mnuClean", ToolWindow::Cleaner},
        {"mnuClone", ToolWindow::UpdateSystem},
        {"mnuPublisher", ToolWindow::Publisher},
        {"mnuCheck", ToolWindow::Compare},
    };
    for (const auto& [name, tool] : cases) {
        // Emptied for each case, so a size of 1 counts only the opening made by this trigger.
        opened.clear();
        menuItem(window, name)->trigger();
        QCOMPARE(opened.size(), 1);
        // As ints, a mismatch is printed as two numbers.
        QCOMPARE(int(opened[0].first), int(tool));
        QCOMPARE(opened[0].second, static_cast<QWidget*>(&window));
    }
    QVERIFY(prompts.calls().empty());
}

void frmMainDataToolTest::itemsWithoutActionDoNothing() {
    ScriptedPrompts prompts;
    int opened = 0;
    frmMainDataTool window(prompts, [&](ToolWindow, QWidget*) { ++opened; });
    // The count is taken before the triggers and compared after them, so a window or helper object
    // created under the main window shows up even if the callback was not used.
    const int childrenBefore = window.findChildren<QObject*>().size();
    // GetFieldList and Import have no action: both are greyed, and even triggered do nothing.
    QVERIFY(!menuItem(window, "GetFieldList")->isEnabled());
    QVERIFY(!menuItem(window, "mnuImport")->isEnabled());
    for (const char* name : {"GetFieldList", "mnuImport"}) menuItem(window, name)->trigger();
    QCOMPARE(opened, 0);
    QVERIFY(prompts.calls().empty());
    QCOMPARE(window.findChildren<QObject*>().size(), childrenBefore);
}

void frmMainDataToolTest::publisherOpensModalAndFreshEachTime() {
    ScriptedPrompts prompts;
    frmMainDataTool window(prompts, folder_.path());

    // What each opening showed: modal, its connection text, whether a counter had a value.
    QStringList seen;
    // The second round is the real test: it would show the traces left by the first if the window
    // were kept.
    for (int opening = 0; opening < 2; ++opening) {
        // Must be queued before trigger(), which does not return while the modal window is open;
        // the timer then fires in that window's own event loop. Results go into seen because a
        // failing QCOMPARE in here would only leave the lambda.
        QTimer::singleShot(0, &window, [&] {
            if (auto* publisher = window.findChild<frmDataPublish*>()) {
                auto* connection = publisher->findChild<ConnectionBox*>("txtConnectionString");
                seen << QStringLiteral("modal=%1 text=%2 counter=%3")
                            .arg(publisher->isModal() && publisher->isVisible())
                            .arg(connection->text())
                            .arg(publisher->TableCount.has_value());
                // Traces that a reused window would still show.
                connection->setText(QStringLiteral("Provider=SQLite;Data Source=/first.db"));
                // A kept window would have a value here at the next opening and report counter=1
                // instead of counter=0.
                publisher->TableCount = 7;
            }
            // Closed whatever happened, so a failing check cannot leave the test waiting.
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        menuItem(window, "mnuPublisher")->trigger();
        // Once trigger() returns, the closed window must no longer be a child of the main window;
        // hiding it is not enough.
        QVERIFY(!window.findChild<frmDataPublish*>());
    }
    const QString fresh = QStringLiteral("modal=1 text= counter=0");
    // Also fails when a window was not found, since seen then has fewer than two entries.
    QCOMPARE(seen, (QStringList{fresh, fresh}));
    QVERIFY(prompts.calls().empty());
}

void frmMainDataToolTest::cleanerOpensModalAndFreshEachTime() {
    ScriptedPrompts prompts;
    frmMainDataTool window(prompts, folder_.path());

    QStringList seen;
    for (int opening = 0; opening < 2; ++opening) {
        QTimer::singleShot(0, &window, [&] {
            if (auto* cleaner = window.findChild<frmDataClean*>()) {
                auto* connection = cleaner->findChild<ConnectionBox*>("txtConnectionString");
                auto* log = cleaner->findChild<QPlainTextEdit*>("Text1");
                // The bool fills %1 as 1 or 0. The three strings then go in with a single arg()
                // call, so a percent sign inside one of them is not taken for a placeholder.
                seen << QStringLiteral("modal=%1 title=%2 text=%3 log=%4")
                            .arg(cleaner->isModal() && cleaner->isVisible())
                            .arg(cleaner->windowTitle(), connection->text(), log->toPlainText());
                connection->setText(QStringLiteral("Provider=SQLite;Data Source=/first.db"));
                log->setPlainText(QStringLiteral("1 - 0 - T - Deleting FKEY F"));
            }
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        menuItem(window, "mnuClean")->trigger();
        // A leftover cleaner would also be what findChild returns in the next round, so its
        // absence is checked after each opening.
        QVERIFY(!window.findChild<frmDataClean*>());
    }
    const QString fresh = QStringLiteral("modal=1 title=Database Cleaner- V.1.0.41 text= log=");
    QCOMPARE(seen, (QStringList{fresh, fresh}));
    QVERIFY(prompts.calls().empty());
}

void frmMainDataToolTest::compareOpensModalAndFreshEachTime() {
    ScriptedPrompts prompts;
    frmMainDataTool window(prompts, folder_.path());

    // What each opening showed: modal, its caption, its To text and the lines of its list.
    QStringList seen;
    for (int opening = 0; opening < 2; ++opening) {
        QTimer::singleShot(0, &window, [&] {
            if (auto* compare = window.findChild<frmCompare*>()) {
                auto* to = compare->findChild<ConnectionBox*>("txtConnectionStringTo");
                auto* list = compare->findChild<QListWidget*>("List1");
                // Filled in three steps, lowest placeholder first: the bool takes %1, the two
                // strings %2 and %3, and the row count %4.
                seen << QStringLiteral("modal=%1 caption=%2 to=%3 lines=%4")
                            .arg(compare->isModal() && compare->isVisible())
                            .arg(compare->windowTitle(), to->text())
                            .arg(list->count());
                // Traces that a reused window would still show.
                to->setText(QStringLiteral("Provider=SQLite;Data Source=/first.db"));
                // One added row is enough: a kept list would report lines=1 at the second opening.
                list->addItem(QStringLiteral("0 - Stock -  Table Not Found."));
            }
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        menuItem(window, "mnuCheck")->trigger();
        QVERIFY(!window.findChild<frmCompare*>());
    }
    const QString fresh = QStringLiteral("modal=1 caption=Compare Data- V.1.0.41 to= lines=0");
    QCOMPARE(seen, (QStringList{fresh, fresh}));
    QVERIFY(prompts.calls().empty());
}

// Creates the QApplication the widgets need and runs the private slots. The moc include below is
// required because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(frmMainDataToolTest)
#include "frmMainDataTool_test.moc"
