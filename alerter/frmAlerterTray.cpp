#include "frmAlerterTray.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>

#include "AlerterIdentity.h"
#include "InstanceLock.h"
#include "StartNTService.h"
#include "TrayIcon.h"
#include "TrayTip.h"
#include "TaskRun.h"
#include "desktop/TaskSwitcherHint.h"
#include "frmAbout.h"
#include "frmAlerter.h"
#include "runtime/SkipOnError.h"
#include "store/StorePassword.h"
#include "tasks/TaskList.h"
#include "tasks/TaskTexts.h"
#include "tasks/AlerterTaskStore.h"
#include "tasks/frmAlerterTask.h"
#include "ui/Prompts.h"

namespace qz7::alerter {

using runtime::skipOnError;

namespace {

const QString kNoTrayNotice = QStringLiteral(
    "No notification area on this desktop: the alerter runs without a tray icon; tasks and alerts go on.");

}  // namespace

frmAlerterTray::frmAlerterTray(AlerterParts parts, QWidget* parent)
    : QMainWindow(parent),
      parts_(std::move(parts)),
      scheduler_([this] { return parts_.clock.now(); }, [this](qint32 id) { RUNNow(id); }) {
    setObjectName(QStringLiteral("frmAlerterTray"));
    setWindowTitle(kDesignCaption);
    createControls();
    createMenus();
    connect(Command2, &QPushButton::clicked, this, &frmAlerterTray::hideByUser);
    connect(cmdAdd, &QPushButton::clicked, this, &frmAlerterTray::cmdAdd_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &frmAlerterTray::cmdEdit_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &frmAlerterTray::cmdRemove_Click);
    connect(Command1, &QPushButton::clicked, this, &frmAlerterTray::Command1_Click);
    connect(ListView1, &QTreeWidget::itemClicked, this, &frmAlerterTray::ListView1_Click);
    connect(ListView1, &QTreeWidget::itemSelectionChanged, this, &frmAlerterTray::ListView1_Click);
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, &frmAlerterTray::ListView1_DblClick);
    Timer1->onTimeout([this] { Timer1_Timer(); });
    parts_.NTService1.setEvents(this);
    // The session is ending: the close that follows is not the user's close box.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { ending_ = true; });
}

frmAlerterTray::~frmAlerterTray() {
    delete frmAlerter_.data();
    parts_.NTService1.setEvents(nullptr);
    parts_.tray.setCallback({});
    if (!unloaded_) skipOnError([&] { SetTrayIcon(kTrayDelete); });
}

bool frmAlerterTray::Form_Load() {
    return runStartup(*this);
}

bool frmAlerterTray::StartNTService() {
    const ServiceStartHooks hooks{
        [this] { return parts_.instance.anotherInstanceRunning(); },
        [this] { keepOutOfTaskSwitcher(*this); },
        [this](const QString& text) { parts_.prompts.message(text); },
    };
    return alerter::StartNTService(parts_.NTService1, alerterServiceSettings(parts_.executableName),
                                   parts_.commandLine, hooks);
}

void frmAlerterTray::setMainTitle() {
    setWindowTitle(mainTitle());
}

void frmAlerterTray::FillData() {
    lblSelect->clear();
    kept_ = buildKeptConnections(parts_.programFolder);
    std::vector<TaskListRow> rows;
    skipOnError([&] { rows = readTaskList(kept_); });
    ListView1->clear();
    for (const TaskListRow& row : rows) {
        // Columns 3 and 4 are empty; column 5 is left untouched.
        auto* item = new QTreeWidgetItem(ListView1, {row.id, row.companyName, row.companyId, QString(), QString(),
                                                     QString(), row.userName, row.schedule});
        item->setData(0, Qt::UserRole, QStringLiteral("K-") + row.id);
    }
}

void frmAlerterTray::ListView1_Click() {
    if (ListView1->topLevelItemCount() == 0) return;
    const QList<QTreeWidgetItem*> selected = ListView1->selectedItems();
    if (selected.isEmpty()) return;
    selectedID = selected.first()->data(0, Qt::UserRole).toString().remove(QStringLiteral("K-"));
    lblSelect->setText(selectedID);
}

void frmAlerterTray::ListView1_DblClick() {
    ListView1_Click();
    cmdEdit_Click();
}

void frmAlerterTray::cmdAdd_Click() { editTask(std::nullopt); }

void frmAlerterTray::cmdEdit_Click() { editTask(selectedID); }

void frmAlerterTray::editTask(const std::optional<QString>& taskId) {
    Timer1->setEnabled(false);
    skipOnError([&] {
        frmAlerterTask editor({parts_.prompts, parts_.clock, kept_.AlerterConnection, parts_.programFolder}, this);
        if (taskId) {
            editor.Text13->setText(*taskId);
            editor.FillData();
        }
        editor.exec();
    });
    FillData();
    Timer1->setEnabled(true);
}

void frmAlerterTray::cmdRemove_Click() {
    // No task runs while the question is open.
    Timer1->setEnabled(false);
    ui::Prompts::Answer answer = ui::Prompts::Answer::No;
    skipOnError([&] {
        answer = parts_.prompts.question(QStringLiteral("Are you sure to remove list ?"), ui::Prompts::Buttons::YesNo,
                                         ui::Prompts::Answer::No);
    });
    if (answer == ui::Prompts::Answer::Yes) {
        if (const std::optional<qint32> id = taskIdFromText(selectedID))
            skipOnError([&] { removeTask(kept_.AlerterConnection, *id); });
        FillData();
    }
    Timer1->setEnabled(true);
}

void frmAlerterTray::Command1_Click() {
    if (const std::optional<qint32> id = taskIdFromText(selectedID)) RUNNow(*id);
}

frmAlerter& frmAlerterTray::loadAlertWindow() {
    if (!frmAlerter_ || frmAlerter_->isUnloaded()) {
        frmAlerter_ = new frmAlerter({parts_.clock, parts_.programFolder, [this] { return kept_.CommandConnection; },
                                      parts_.startProgram,
                                      [this] {
                                          const SchedulerTick::Yield yield(scheduler_);
                                          parts_.pumpEvents();
                                      },
                                      [this](const QString& text) {
                                          const SchedulerTick::Yield yield(scheduler_);
                                          parts_.prompts.message(text, ui::Prompts::Icon::Warning);
                                      }});
    }
    return *frmAlerter_;
}

void frmAlerterTray::RUNNow(qint32 TALTID) {
    if (unloaded_) return;  // the program ends: a tick still running shows nothing more
    std::optional<AlertRun> run;
    skipOnError([&] { run = runTask(TALTID, kept_, parts_.clock.now(), store::StorePassword()); });
    if (!run) return;
    frmAlerter& popUp = loadAlertWindow();
    popUp.clearRows();
    popUp.addRow(run->row);
    popUp.bottomSpace = run->bottomSpace;
    popUp.rightSpace = run->rightSpace;
    popUp.autohide = run->autohide;
    popUp.armHideTimer(popUp.autohide);
    skipOnError([&] {
        keepOutOfTaskSwitcher(popUp);
        popUp.placeBelowScreen();
        popUp.show();
        popUp.DOANI();
    });
}

void frmAlerterTray::hideMain() {
    hide();
}

void frmAlerterTray::armTrayCallback() {
    parts_.tray.setCallback([this](int iconId, int mouseMessage, QPoint globalPosition) {
        trayMessage(iconId, mouseMessage, globalPosition);
    });
}

void frmAlerterTray::SetTrayIcon(int action) {
    const TrayIconRecord record{kTrayIconId, trayTip(windowTitle()), QVariant(imgIcon_5->pixmap())};
    if (action == kTrayDelete) {
        parts_.tray.remove(record.iconId);
    } else if (action == kTrayAdd && !parts_.tray.add(record)) {
        noTrayAvailable();
    }
}

void frmAlerterTray::enableScheduler() {
    Timer1->setEnabled(true);
}

// The scheduler tick: each due task of the task store runs here.
void frmAlerterTray::Timer1_Timer() { scheduler_.tick(kept_.AlerterConnection); }

void frmAlerterTray::serviceStart(bool& success) {
    runStartup(*this);
    success = true;
}

void frmAlerterTray::trayMessage(int iconId, int mouseMessage, QPoint globalPosition) {
    // A notification area started after the program: its icon is there now.
    if (noTrayNoticeShown_) statusBar()->clearMessage();
    switch (trayAction(iconId, mouseMessage)) {
        case TrayAction::ShowMain:
            ShowMain();
            break;
        case TrayAction::PopupMenu:
            mnuPopup->setDefaultAction(mnuPopupOpen);
            mnuPopup->popup(globalPosition);
            break;
        case TrayAction::None:
            break;
    }
}

void frmAlerterTray::ShowMain() {
    if (isHidden() || isMinimized()) {
        // The window manager forgets a window's states when it is hidden; ask again each time.
        keepOutOfTaskSwitcher(*this);
        showNormal();
    }
    raise();
    activateWindow();
}

// Without a notification area a hidden window could never be shown again, so it stays on the
// screen (minimized at most) and says once why there is no icon.
void frmAlerterTray::noTrayAvailable() {
    if (noTrayNoticeShown_) return;
    noTrayNoticeShown_ = true;
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->showMessage(kNoTrayNotice);
    ShowMain();
}

void frmAlerterTray::hideByUser() {
    if (parts_.tray.isAvailable()) hide();
    else showMinimized();
}

void frmAlerterTray::showAbout() {
    frmAbout about(parts_.programFolder, isVisible() ? this : nullptr);
    about.exec();
}

void frmAlerterTray::exitProgram() {
    ending_ = true;
    close();
    Form_Unload();  // close() on a window that is already closing does nothing
}

void frmAlerterTray::closeEvent(QCloseEvent* event) {
    // A close that comes from the window system while the program is not ending is the user's
    // close box or system menu: it only hides the window. (Closes by program code, quitting
    // included, are not spontaneous.)
    if (event->spontaneous() && !ending_) {
        event->ignore();
        hideByUser();
        return;
    }
    event->accept();
    Form_Unload();
}

void frmAlerterTray::Form_Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    ending_ = true;
    skipOnError([&] { Timer1->setEnabled(false); });
    skipOnError([&] { SetTrayIcon(kTrayDelete); });
    parts_.tray.setCallback({});
    closeOtherWindows();
    if (parts_.endProgram) skipOnError([&] { parts_.endProgram(); });
}

void frmAlerterTray::closeOtherWindows() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible()) window->close();
    }
}

}  // namespace qz7::alerter
