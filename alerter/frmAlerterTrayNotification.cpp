// The tray icon: its record, its mouse messages and the tray menu, and a desktop without one.
#include <QLabel>
#include <QMenu>
#include <QStatusBar>

#include "TrayIcon.h"
#include "TrayTip.h"
#include "frmAlerterTray.h"

namespace qz7::alerter {

namespace {

const QString kNoTrayNotice = QStringLiteral(
    "No notification area on this desktop: the alerter runs without a tray icon; tasks and alerts "
    "go on.");

}  // namespace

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
            // The default item starts highlighted, so Return opens the window and the arrow
            // keys move on from there.
            mnuPopup->setActiveAction(mnuPopupOpen);
            break;
        case TrayAction::None:
            break;
    }
}

// Without a notification area a hidden window could never be shown again, so it stays on the
// screen (minimized at most) and says once why there is no icon.
void frmAlerterTray::noTrayAvailable() {
    if (noTrayNoticeShown_) return;
    noTrayNoticeShown_ = true;
    statusBar()->showMessage(kNoTrayNotice);
    ShowMain();
}

}  // namespace qz7::alerter
