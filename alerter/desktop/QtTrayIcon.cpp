/*
 * Shows the alerter's icon through QSystemTrayIcon and translates Qt's activation reasons into the
 * mouse messages that the callback expects.
 */
#include "QtTrayIcon.h"

#include <QCursor>
#include <QIcon>
#include <QPixmap>

namespace qz7::alerter {

namespace {

int mouseMessage(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
        case QSystemTrayIcon::DoubleClick: return kMouseLeftDoubleClick;
        case QSystemTrayIcon::Context: return kMouseRightButtonDown;
        case QSystemTrayIcon::Trigger: return kMouseLeftButtonDown;
        // 0 is none of the tray messages, so trayAction answers None to it.
        default: return 0;
    }
}

}  // namespace

QtTrayIcon::QtTrayIcon() {
    connect(&icon_, &QSystemTrayIcon::activated, this, &QtTrayIcon::activated);
}

bool QtTrayIcon::add(const TrayIconRecord& record) {
    // Remembered because remove() compares against it and activated() passes it on.
    iconId_ = record.iconId;
    icon_.setIcon(QIcon(record.picture.value<QPixmap>()));
    icon_.setToolTip(record.tip);
    // Shown even without a notification area: the icon appears when one starts later.
    icon_.show();
    return isAvailable();
}

bool QtTrayIcon::remove(int iconId) {
    // A second remove finds the icon hidden and returns false.
    if (iconId != iconId_ || !icon_.isVisible()) return false;
    icon_.hide();
    return true;
}

bool QtTrayIcon::isAvailable() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void QtTrayIcon::activated(QSystemTrayIcon::ActivationReason reason) {
    // Qt's signal carries no position, so the cursor's is used.
    if (callback_) callback_(iconId_, mouseMessage(reason), QCursor::pos());
}

}  // namespace qz7::alerter
