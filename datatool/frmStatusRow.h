#pragma once

#include <initializer_list>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace qz7::datatool {

// The foot of the compare and update windows: "Total:" and "Remark:" on the left with the
// window's buttons at their right, the progress bar below. The window keeps the controls as its
// own members; this names them.
struct StatusRow {
    QLabel*& lblTotal;
    QLabel*& lblRemark;
    QProgressBar*& ProgressBar1;
};

// Creates the labels and an empty bar on `window` with their names and captions.
void createStatusRow(QWidget* window, const StatusRow& row);

// Adds the labels beside `buttons` (bottom-aligned), then the bar, to `layout`.
void addStatusRow(QVBoxLayout* layout, const StatusRow& row,
                  std::initializer_list<QPushButton*> buttons);

}  // namespace qz7::datatool
