/*
 * Compares names by case-folded character codes, not locale rules, and sorts lists stably.
 */
#include "NameOrder.h"

namespace qz7::catalogue {

bool lessByName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

void sortByName(QStringList& names) {
    std::stable_sort(names.begin(), names.end(), lessByName);
}

}  // namespace qz7::catalogue
