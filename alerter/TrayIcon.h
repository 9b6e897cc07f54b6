#pragma once

#include <QPoint>
#include <QString>
#include <QVariant>
#include <functional>

namespace qz7::alerter {

// The alerter's one tray icon and the mouse messages its callback receives.
constexpr int kTrayIconId = 100;
constexpr int kMouseLeftButtonDown = 513;
constexpr int kMouseLeftButtonUp = 514;
constexpr int kMouseLeftDoubleClick = 515;
constexpr int kMouseRightButtonDown = 516;

// What an icon is added with; built afresh for every add.
struct TrayIconRecord {
    int iconId = kTrayIconId;
    QString tip;
    QVariant picture;  // the icon's picture (a QPixmap); the tray adapter knows how to show it
};

// The notification area as the alerter uses it: add and delete an icon with a tip and an id,
// and a callback for its mouse messages (the icon id, the message, the screen position).
class TrayIcon {
public:
    using Callback = std::function<void(int iconId, int mouseMessage, QPoint globalPosition)>;

    virtual ~TrayIcon() = default;

    // Whether the icon could be shown: false when the desktop has no notification area.
    virtual bool add(const TrayIconRecord& record) = 0;
    virtual bool remove(int iconId) = 0;
    // Whether the desktop has a notification area now.
    virtual bool isAvailable() const = 0;
    // Mouse messages go to callback from now on; an empty callback drops them.
    virtual void setCallback(Callback callback) = 0;
};

}  // namespace qz7::alerter
