#pragma once

#include <QMainWindow>
#include <QPoint>
#include <QString>
#include <functional>
#include <memory>

#include "Clock.h"
#include "KeptConnections.h"
#include "ServiceHost.h"
#include "StartupSequence.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;

namespace qz7::ui {
class Prompts;
}

namespace qz7::alerter {

class InstanceLock;
class TrayIcon;

// What the main window works with; main() hands in the real parts, tests recording ones.
struct AlerterParts {
    ui::Prompts& prompts;
    TrayIcon& tray;
    ServiceHost& NTService1;
    InstanceLock& instance;
    Clock& clock;
    QString programFolder;   // the stores lie there
    QString commandLine;     // the arguments after the program name
    QString executableName;  // the service name
    std::function<void()> endProgram;  // leaves the event loop
};

// The alerter's main window: task list, scheduler timer, menus and the tray icon. It lives
// hidden; the tray icon shows it. Its close box only hides it; E&xit ends the program.
// Controls carry their names as object names; the image control array element imgIcon(5) is
// the label imgIcon_5, the tray menu is the QMenu mnuPopup (not in the menu bar).
class frmAlerterTray : public QMainWindow, private StartupSteps, private ServiceEvents {
    Q_OBJECT

public:
    explicit frmAlerterTray(AlerterParts parts, QWidget* parent = nullptr);
    ~frmAlerterTray() override;

    // The load of the window, which is the program's start-up. False: this copy ends now.
    bool Form_Load();

    void ShowMain();
    // 0 adds the tray icon, 2 deletes it; the record is built afresh from the current title.
    void SetTrayIcon(int action) override;
    // Reloads the task list and the kept connection texts.
    void FillData() override;
    // E&xit: unload the window (which removes the icon), close every other window of the
    // program, then end it.
    void exitProgram();

    const Timer& timer1() const { return *Timer1; }
    const KeptConnections& keptConnections() const { return kept_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void createMenus();

    // Start-up steps.
    bool StartNTService() override;
    void setMainTitle() override;
    void hideMain() override;
    void armTrayCallback() override;
    void enableScheduler() override;

    // Service host events.
    void serviceStart(bool& success) override;
    void serviceStop() override {}
    void servicePause(bool& success) override { success = true; }
    void serviceContinue(bool& success) override { success = true; }

    void trayMessage(int iconId, int mouseMessage, QPoint globalPosition);
    void hideByUser();
    void noTrayAvailable();
    void Form_Unload();
    void closeOtherWindows();
    void showAbout();
    void Timer1_Timer();

    // Controls, named as the window names them.
    QTreeWidget* ListView1 = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdRemove = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QLabel* lblSelect = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* imgIcon_5 = nullptr;
    std::unique_ptr<Timer> Timer1;

    QMenu* mnuFile = nullptr;
    QAction* mnuFileClose = nullptr;
    QAction* mnuconfig = nullptr;
    QAction* mnuFileAbout = nullptr;
    QAction* mnuFileSep10 = nullptr;
    QAction* mnuFileExit = nullptr;
    QMenu* mnuPopup = nullptr;
    QAction* mnuPopupOpen = nullptr;
    QAction* mnuPopupAbout = nullptr;
    QAction* mnuPopupSep10 = nullptr;
    QAction* mnuPopupExit = nullptr;

    AlerterParts parts_;
    KeptConnections kept_;
    bool ending_ = false;    // a close now is the program's end, not the close box
    bool unloaded_ = false;
    bool noTrayNoticeShown_ = false;
};

}  // namespace qz7::alerter
