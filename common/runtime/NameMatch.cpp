/*
 * Compares names through lowered copies; folding keeps the length, so sameName can reject unequal
 * sizes before copying.
 */
#include "NameMatch.h"

namespace qz7::runtime {

QString foldedName(const QString& name) {
    QString folded = name;
    for (QChar& c : folded)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + (u'a' - u'A'));
    return folded;
}

bool sameName(const QString& a, const QString& b) {
    return a.size() == b.size() && foldedName(a) == foldedName(b);
}

}  // namespace qz7::runtime
