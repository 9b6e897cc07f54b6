#pragma once

class QGridLayout;
class QPushButton;
class QWidget;

namespace qz7::ui {
class ConnectionBox;
}

namespace qz7::datatool {

// The three connection rows of the compare and update windows: From (its button, box and "..."),
// the read-only command-store box below it, To (button, box, "..."). The window keeps the
// controls as its own members; this names them.
struct ConnectionRows {
    QPushButton*& cmdBuild;
    ui::ConnectionBox*& txtConnectionStringFrom;
    QPushButton*& Command1;
    ui::ConnectionBox*& txtConnectionStringFrom2;
    QPushButton*& cmdBuild2;
    ui::ConnectionBox*& txtConnectionStringTo;
    QPushButton*& Command2;
};

// Creates the rows' controls on `window` with their names and captions; the command-store box
// only shows its text.
void createConnectionRows(QWidget* window, const ConnectionRows& rows);

// Button, box and "..." in three rows, the boxes taking the width.
QGridLayout* connectionRowsLayout(const ConnectionRows& rows);

}  // namespace qz7::datatool
