#include "CascadePaths.h"

namespace qz7::publisher {

int CascadePaths::idOf(const QString& table) {
    const QString key = table.toLower();
    const auto known = ids_.constFind(key);
    if (known != ids_.constEnd()) return known.value();
    const int id = static_cast<int>(children_.size());
    ids_.insert(key, id);
    children_.emplace_back();
    parents_.emplace_back();
    targetMarks_.push_back(0);
    sourceMarks_.push_back(0);
    return id;
}

const std::vector<int>& CascadePaths::walk(const std::vector<std::vector<int>>& edges, std::vector<int> from,
                                           std::vector<unsigned>& marks, unsigned mark) {
    reached_.clear();
    for (int start : from)
        if (marks[start] != mark) {
            marks[start] = mark;
            reached_.push_back(start);
        }
    for (size_t i = 0; i < reached_.size(); ++i)
        for (int next : edges[reached_[i]])
            if (marks[next] != mark) {
                marks[next] = mark;
                reached_.push_back(next);
            }
    return reached_;
}

bool CascadePaths::admit(const QString& parent, const QString& child) {
    const int p = idOf(parent);
    const int c = idOf(child);
    // A child, or a parent, that no cascade touches yet cannot close a cycle or a second path:
    // nothing reaches the one, and the other reaches nothing. Tables are written one after the
    // other along their keys, so one of the two is nearly always new.
    const auto untouched = [this](int table) { return children_[table].empty() && parents_[table].empty(); };
    if (p != c && (untouched(c) || untouched(p))) {
        children_[p].push_back(c);
        parents_[c].push_back(p);
        return true;
    }
    const unsigned mark = ++walks_;
    // The new cascade runs from every table that reaches the parent (the parent too) to every
    // table the child reaches (the child too). It makes a second path when one of those sources
    // already reaches one of those targets, and a cycle when the parent is among the targets.
    // Three walks in all: the targets down from the child, the sources up from the parent, and
    // down from all the sources at once, looking for a target.
    walk(children_, {c}, targetMarks_, mark);
    const std::vector<int> sources = walk(parents_, {p}, sourceMarks_, mark);
    for (int reached : walk(children_, sources, sourceMarks_, ++walks_))
        if (targetMarks_[reached] == mark) return false;
    children_[p].push_back(c);
    parents_[c].push_back(p);
    return true;
}

}  // namespace qz7::publisher
