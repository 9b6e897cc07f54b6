/*
 * Builds the menu bar from a table and connects its items to member functions. The tool items call
 * openTool_ with the kind of window and this window as parent, About goes through the prompts, and
 * Exit stops the event loop. Both constructors end in the same set-up, so the menus are the same
 * whichever opener is in use.
 */
#include "frmMainDataTool.h"

#include <QCoreApplication>
#include <QMenuBar>
#include <vector>

#include "frmCaptions.h"
#include "ui/Prompts.h"

namespace qz7::datatool {

// The prompts are held by reference, here and in the opener, so they must outlive this window.
frmMainDataTool::frmMainDataTool(ui::Prompts& prompts, QString programFolder, QWidget* parent)
    : frmMainDataTool(prompts, modalToolWindows(prompts, std::move(programFolder)), parent) {}

frmMainDataTool::frmMainDataTool(ui::Prompts& prompts, OpenToolWindow openTool, QWidget* parent)
    : QMainWindow(parent), prompts_(prompts), openTool_(std::move(openTool)) {
    setObjectName(QStringLiteral("frmMainDataTool"));
    setWindowTitle(mainCaption());
    createMenus();
}

void frmMainDataTool::createMenus() {
    struct Item {
        QAction* frmMainDataTool::*member;  // nullptr: a separator
        const char* name;
        const char* caption;
        bool enabled;
        void (frmMainDataTool::*action)();  // nullptr: choosing the item does nothing
    };
    struct Menu {
        QMenu* frmMainDataTool::*member;
        const char* name;
        const char* caption;
        std::vector<Item> items;
    };
    const Item separator{nullptr, "", "", true, nullptr};
    // Rows appear on screen in this order. A new item needs a pointer member in the class as well
    // as its row.
    const Menu menus[] = {
        {&frmMainDataTool::mnuData,
         "mnuData",
         "Data",
         {{&frmMainDataTool::mnuClean, "mnuClean", "Clean PK, FK, INDEX, RELATION", true,
           &frmMainDataTool::openCleaner},
          separator,
          {&frmMainDataTool::mnuClone, "mnuClone", "Clone Data", true,
           &frmMainDataTool::openUpdateSystem},
          {&frmMainDataTool::mnuImport, "mnuImport", "Import", false, nullptr}}},
        {&frmMainDataTool::mnuTool,
         "mnuTool",
         "Tool",
         // GetFieldList has no action: greyed, so choosing it never seems to fail silently.
         {{&frmMainDataTool::GetFieldList, "GetFieldList", "GetFieldList", false, nullptr},
          {&frmMainDataTool::mnuPublisher, "mnuPublisher", "Publisher", true,
           &frmMainDataTool::openPublisher},
          separator,
          {&frmMainDataTool::mnuCheck, "mnuCheck", "Check Table and Field", true,
           &frmMainDataTool::openCompare}}},
        {&frmMainDataTool::mnuHelp,
         "mnuHelp",
         "Help",
         {{&frmMainDataTool::mnuAbount, "mnuAbount", "About", true, &frmMainDataTool::showAbout},
          separator,
          {&frmMainDataTool::mnuExit, "mnuExit", "Exit", true, &frmMainDataTool::exitProgram}}},
    };

    for (const Menu& spec : menus) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(spec.caption));
        menu->setObjectName(QLatin1String(spec.name));
        // The row names the field that receives the menu: the first one sets mnuData.
        this->*spec.member = menu;
        for (const Item& item : spec.items) {
            // A separator row has a null member pointer, so it must leave the loop before that
            // pointer is used to store the action.
            if (!item.member) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(QString::fromUtf8(item.caption));
            action->setObjectName(QLatin1String(item.name));
            action->setEnabled(item.enabled);
            this->*item.member = action;
            // Import and GetFieldList have no function and stay unconnected; both are disabled as
            // well.
            if (item.action) connect(action, &QAction::triggered, this, item.action);
        }
    }
}

void frmMainDataTool::showAbout() {
    prompts_.message(QStringLiteral("Support QZ7 Data Format Only"));
}

// Ends the event loop at once: no question, no close handlers.
void frmMainDataTool::exitProgram() {
    // The exec() call in main then returns 0, and the window is destroyed as main ends.
    QCoreApplication::exit(0);
}

}  // namespace qz7::datatool
