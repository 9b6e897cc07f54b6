/*
 * Lookups over a finished tree: child nodes are picked out of a node's mixed items, and layout is
 * rebuilt from the blank tokens kept in `tokens`.
 */
#include "QueryTree.h"

namespace qz7::sqltext {

int QueryTree::child(int node, int n) const {
    for (const TreeItem& item : nodes[node].items) {
        if (!item.node) continue;
        // n counts down on child nodes only: for the items token, node, token, node, n = 1 gives
        // the second node.
        if (n-- == 0) return item.index;
    }
    return -1;
}

QVector<int> QueryTree::children(int node) const {
    QVector<int> list;
    for (const TreeItem& item : nodes[node].items)
        if (item.node) list << item.index;
    return list;
}

QString QueryTree::leadOf(int index) const {
    int first = index;
    while (first > 0 && tokens[first - 1].isBlank()) --first;
    QString lead;
    for (int i = first; i < index; ++i) lead += tokens[i].text;
    return lead;
}

QString QueryTree::trail() const {
    int first = static_cast<int>(tokens.size());
    while (first > 0 && tokens[first - 1].isBlank()) --first;
    QString text;
    for (int i = first; i < tokens.size(); ++i) text += tokens[i].text;
    return text;
}

}  // namespace qz7::sqltext
