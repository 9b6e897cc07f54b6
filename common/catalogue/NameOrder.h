#pragma once

#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>

namespace qz7::catalogue {

// The one order of names: ascending without regard to letter case, as Access compares names
// and as a sorted list box keeps its items. Names that differ only in case are equal here, so a
// stable sort (and an item sorted into a list after its equals) keeps them in the order they came.
bool lessByName(const QString& a, const QString& b);

// Sorts items by name in that order, keeping equal names in their order; nameOf gives an
// item's name (a member such as &Column::name, or a function).
template <typename Items, typename NameOf>
void sortByName(Items& items, NameOf nameOf) {
    std::stable_sort(items.begin(), items.end(), [&nameOf](const auto& a, const auto& b) {
        return lessByName(std::invoke(nameOf, a), std::invoke(nameOf, b));
    });
}

void sortByName(QStringList& names);

}  // namespace qz7::catalogue
