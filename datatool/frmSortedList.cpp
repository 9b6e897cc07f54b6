#include "frmSortedList.h"

#include "catalogue/NameOrder.h"

namespace qz7::datatool {

void SortedListBox::addSorted(const QString& text) {
    // Binary search for the first item that sorts after the text.
    int low = 0;
    int high = count();
    while (low < high) {
        const int middle = (low + high) / 2;
        if (catalogue::lessByName(text, item(middle)->text()))
            high = middle;
        else
            low = middle + 1;
    }
    insertItem(low, text);
}

}  // namespace qz7::datatool
