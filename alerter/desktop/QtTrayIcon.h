#pragma once

#include <QObject>
#include <QSystemTrayIcon>

#include "TrayIcon.h"

namespace qz7::alerter {

// The notification area through QSystemTrayIcon. Its activations come back as the mouse
// messages of the tray callback: double-click as a left double-click, the context request (a
// right press) as a right button press, a single click as a left press.
class QtTrayIcon : public QObject, public TrayIcon {
    Q_OBJECT

public:
    QtTrayIcon();

    bool add(const TrayIconRecord& record) override;
    bool remove(int iconId) override;
    bool isAvailable() const override;
    void setCallback(Callback callback) override { callback_ = std::move(callback); }

private:
    void activated(QSystemTrayIcon::ActivationReason reason);

    QSystemTrayIcon icon_;
    int iconId_ = kTrayIconId;
    Callback callback_;
};

}  // namespace qz7::alerter
