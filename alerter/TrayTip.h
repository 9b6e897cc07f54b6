#pragma once

#include <QString>

namespace qz7::alerter {

// The tip field holds 64 bytes: the text and its end byte.
constexpr int kTrayTipBytes = 63;

// The window title as the tray tip: cut so that its UTF-8 form fits kTrayTipBytes, never inside a
// character (nor between a letter and its combining marks, as Thai vowels and tone marks are).
QString trayTip(const QString& title);

// What a tray mouse message asks for.
enum class TrayAction { None, ShowMain, PopupMenu };

// Left double-click on the alerter's icon shows the main window, right press opens the menu;
// anything else, or another icon, does nothing.
TrayAction trayAction(int iconId, int mouseMessage);

}  // namespace qz7::alerter
