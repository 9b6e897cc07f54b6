#pragma once

#include <QListWidget>

namespace qz7::datatool {

// A list box that keeps its items in ascending order without regard to letter case; equal
// texts stay in the order they were added.
class SortedListBox : public QListWidget {
public:
    using QListWidget::QListWidget;

    void addSorted(const QString& text);
};

}  // namespace qz7::datatool
