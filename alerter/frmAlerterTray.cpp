#include "frmAlerterTray.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>

#include "AlerterIdentity.h"
#include "InstanceLock.h"
#include "StartNTService.h"
#include "TrayIcon.h"
#include "desktop/TaskSwitcherHint.h"
#include "frmAbout.h"
#include "runtime/SkipOnError.h"
#include "ui/Prompts.h"

namespace qz7::alerter {

using runtime::skipOnError;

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

void frmAlerterTray::hideMain() {
    hide();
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

// Escape, as in a dialog: the window goes back to the tray.
void frmAlerterTray::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        hideByUser();
        return;
    }
    QMainWindow::keyPressEvent(event);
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
