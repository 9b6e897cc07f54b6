#include "frmSortedList.h"

namespace qz7::datatool {

void SortedListBox::addSorted(const QString& text) {
    // Binary search for the first item that sorts after the text.
    int low = 0;
    int high = count();
    while (low < high) {
        const int middle = (low + high) / 2;
        if (item(middle)->text().compare(text, Qt::CaseInsensitive) <= 0)
            low = middle + 1;
        else
            high = middle;
    }
    insertItem(low, text);
}

}  // namespace qz7::datatool
