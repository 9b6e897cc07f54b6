#pragma once

#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Clock.h"
#include "ErpClientLaunch.h"
#include "KeptConnections.h"
#include "SchedulerTick.h"
#include "ServiceHost.h"
#include "StartupSequence.h"
#include "frmAlerter.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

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
    ProgramStarter startProgram = startProgramStarter();  // starts the ERP client
    // Lets pending events run between two steps of the pop-up's slide.
    std::function<void()> pumpEvents = paceSlideStep;
};

// The alerter's main window: task list, scheduler timer, menus and the tray icon. It lives
// hidden; the tray icon shows it. Its jobs lie in files of their own: the window and its
// start and end here, its controls (frmAlerterTrayControls), the task list's buttons
// (frmAlerterTrayTasks), the scheduler and the pop-up (frmAlerterTrayRuns), the tray icon
// (frmAlerterTrayNotification) and the service events (frmAlerterTrayService). Its close box only
// hides it; E&xit ends the program. Controls carry their names as object names; the image control
// array element imgIcon(5) is the label imgIcon_5, the tray menu is the QMenu mnuPopup (not in the
// menu bar).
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
    // Runs task TALTID: stamps it and shows its alert in the pop-up, which slides in. False when
    // the task could not be read, so nothing was shown.
    bool RUNNow(qint32 TALTID);
    // E&xit: unload the window (which removes the icon), close every other window of the
    // program, then end it.
    void exitProgram();

    const Timer& timer1() const { return *Timer1; }
    const KeptConnections& keptConnections() const { return kept_; }
    // The pop-up while it is loaded, else null.
    frmAlerter* alertWindow() const { return frmAlerter_; }

    // The TALTID of the task last selected in the list; survives reloads of the list.
    QString selectedID;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createControls();
    void createMenus();
    // The twip places are the initial size: the list and the button row grow with the window.
    void placeControls();
    // Each shown column as wide as its header and texts; the columns the list never fills stay
    // collapsed.
    void fitColumns();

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

    // Task list actions.
    void ListView1_Click();
    void ListView1_DblClick();
    // lblSelect with its caption, shown only when it names a task.
    void showSelection(const QString& text);
    // The list row of selectedID, highlighted again after a reload; null when the list has none.
    QTreeWidgetItem* selectedRow() const;
    void reselectRow();
    void report(const QString& text);
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdRemove_Click();
    void Command1_Click();
    // Shows the task editor modally with Timer1 off, then reloads the list; with a task number
    // the editor loads that task first.
    void editTask(const std::optional<QString>& taskId);
    frmAlerter& loadAlertWindow();

    // Controls, named as the window names them.
    QTreeWidget* ListView1 = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdRemove = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QLabel* lblSelect = nullptr;
    QLabel* lblSelectCaption = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* imgIcon_5 = nullptr;
    std::unique_ptr<Timer> Timer1;
    // The button row's places: twips from the left, and whether a button keeps its distance
    // from the right edge as the window grows.
    struct ButtonPlace {
        QPushButton* button;
        int left;
        bool followsRightEdge;
    };
    std::vector<ButtonPlace> buttonPlaces_;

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
    SchedulerTick scheduler_;
    QPointer<frmAlerter> frmAlerter_;
    bool ending_ = false;    // a close now is the program's end, not the close box
    bool unloaded_ = false;
    bool noTrayNoticeShown_ = false;
};

}  // namespace qz7::alerter
