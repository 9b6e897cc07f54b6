#include "CascadePaths.h"

#include <QStringList>

namespace qz7::publisher {

namespace {

QSet<QString> walk(const QHash<QString, QSet<QString>>& edges, const QString& from) {
    QSet<QString> seen{from};
    QStringList queue{from};
    while (!queue.isEmpty()) {
        const QString at = queue.takeFirst();
        for (const QString& next : edges.value(at))
            if (!seen.contains(next)) {
                seen.insert(next);
                queue << next;
            }
    }
    return seen;
}

}  // namespace

QSet<QString> CascadePaths::reachableFrom(const QString& from) const { return walk(children_, from); }

bool CascadePaths::admit(const QString& parent, const QString& child) {
    const QString p = parent.toLower();
    const QString c = child.toLower();
    // The new cascade runs from every table that reaches the parent (the parent too) to every
    // table the child reaches (the child too). It makes a second path when one of those sources
    // already reaches one of those targets, and a cycle when the parent is among the targets.
    const QSet<QString> targets = reachableFrom(c);
    for (const QString& source : walk(parents_, p))
        if (reachableFrom(source).intersects(targets)) return false;
    children_[p].insert(c);
    parents_[c].insert(p);
    return true;
}

}  // namespace qz7::publisher
