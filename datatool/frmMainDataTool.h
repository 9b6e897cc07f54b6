#pragma once

#include <QMainWindow>
#include <QString>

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

private:
    void createMenus();

    // Menu actions.
    void openCleaner();
    void openUpdateSystem();
    void openPublisher();
    void openCompare();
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
    QString programFolder_;
};

}  // namespace qz7::datatool
