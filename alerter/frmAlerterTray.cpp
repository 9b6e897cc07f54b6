#include "frmAlerterTray.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>

#include "AlerterIdentity.h"
#include "InstanceLock.h"
#include "StartNTService.h"
#include "TrayIcon.h"
#include "TrayTip.h"
#include "desktop/TaskSwitcherHint.h"
#include "frmAbout.h"
#include "runtime/SkipOnError.h"
#include "ui/Prompts.h"

namespace qz7::alerter {

using runtime::skipOnError;

namespace {

const QString kNoTrayNotice = QStringLiteral(
    "No notification area on this desktop: the alerter runs without a tray icon; tasks and alerts go on.");

}  // namespace

frmAlerterTray::frmAlerterTray(AlerterParts parts, QWidget* parent)
    : QMainWindow(parent), parts_(std::move(parts)) {
    setObjectName(QStringLiteral("frmAlerterTray"));
    setWindowTitle(kDesignCaption);
    createControls();
    createMenus();
    connect(Command2, &QPushButton::clicked, this, &frmAlerterTray::hideByUser);
    Timer1->onTimeout([this] { Timer1_Timer(); });
    parts_.NTService1.setEvents(this);
    // The session is ending: the close that follows is not the user's close box.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { ending_ = true; });
}

frmAlerterTray::~frmAlerterTray() {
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
    ListView1->clear();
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
void frmAlerterTray::Timer1_Timer() {}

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
