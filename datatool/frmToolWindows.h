#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace qz7::ui {
class Prompts;
}

namespace qz7::datatool {

// The tool windows the main window's menus open.
enum class ToolWindow { Cleaner, UpdateSystem, Publisher, Compare };

// Opens one tool window modally over parent, fresh, and returns when it has closed and is gone.
// The main window takes this as a parameter so a test can see which window an item opens.
using OpenToolWindow = std::function<void(ToolWindow, QWidget* parent)>;

// The program's own opener: real windows on the given prompts and program folder.
OpenToolWindow modalToolWindows(ui::Prompts& prompts, QString programFolder);

}  // namespace qz7::datatool
