// What a test's X display shows, asked of the X server itself: who holds the notification area,
// and every window with its class, title, place on the screen and whether it is viewable.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

struct xcb_connection_t;

namespace qz7::testing {

struct DesktopWindow {
    std::uint32_t id = 0;
    QString instance;   // WM_CLASS, first part
    QString className;  // WM_CLASS, second part
    QString title;      // _NET_WM_NAME, else WM_NAME
    QRect geometry;     // in screen coordinates
    bool viewable = false;
    bool topLevel = false;  // a child of the root window (an embedded tray icon is not)
};

class DesktopWindows {
public:
    explicit DesktopWindows(const QString& display);
    DesktopWindows(const DesktopWindows&) = delete;
    DesktopWindows& operator=(const DesktopWindows&) = delete;
    ~DesktopWindows();

    // Empty once connected, else why not.
    const QString& error() const { return error_; }

    // True while some program owns the screen's system tray selection.
    bool trayIsOwned();

    // All windows, parents before their children.
    std::vector<DesktopWindow> windows();

    // One line per window, for failure messages.
    QString describe();

private:
    void addChildren(std::uint32_t parent, const QPoint& parentOrigin, bool topLevel,
                     std::vector<DesktopWindow>& into);
    QString textProperty(std::uint32_t window, const char* name, const char* type);
    std::uint32_t atom(const char* name);

    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
    int screen_ = 0;
    QString error_;
};

}  // namespace qz7::testing
