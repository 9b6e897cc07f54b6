#pragma once

#include <QMainWindow>
#include <QString>

#include "frmToolWindows.h"

class QAction;
class QMenu;

namespace qz7::ui {
class Prompts;
}

namespace qz7::datatool {

// The data tool's frame: menus that open each tool window modally, fresh every time. It holds
// no data of its own and keeps no tool window after it closes.
class frmMainDataTool : public QMainWindow {
    Q_OBJECT

public:
    // programFolder is handed to the tool windows: the stores lie there.
    frmMainDataTool(ui::Prompts& prompts, QString programFolder, QWidget* parent = nullptr);
    // openTool opens the tool windows instead of the program's own opener.
    frmMainDataTool(ui::Prompts& prompts, OpenToolWindow openTool, QWidget* parent = nullptr);

private:
    void createMenus();

    // Menu actions.
    void openCleaner() { openTool_(ToolWindow::Cleaner, this); }
    void openUpdateSystem() { openTool_(ToolWindow::UpdateSystem, this); }
    void openPublisher() { openTool_(ToolWindow::Publisher, this); }
    void openCompare() { openTool_(ToolWindow::Compare, this); }
    void showAbout();
    void exitProgram();

    QMenu* mnuData = nullptr;
    QAction* mnuClean = nullptr;
    QAction* mnuClone = nullptr;
    QAction* mnuImport = nullptr;
    QMenu* mnuTool = nullptr;
    QAction* GetFieldList = nullptr;
    QAction* mnuPublisher = nullptr;
    QAction* mnuCheck = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuAbount = nullptr;
    QAction* mnuExit = nullptr;

    ui::Prompts& prompts_;
    OpenToolWindow openTool_;
};

}  // namespace qz7::datatool
