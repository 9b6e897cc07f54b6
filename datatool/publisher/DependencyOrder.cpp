/*
 * Works out an order in which each item comes after what it depends on, by exchanging the numbers
 * items already have. The store's rows and dependency pairs are read into memory, names are
 * resolved to item positions, and a component search finds the cycles so that their pairs can be
 * dropped. Passes over the remaining pairs then swap numbers until one pass changes nothing. Only
 * after that are the changed numbers written back by rowid, so an error while reading leaves the
 * rows as they were.
 */
#include "DependencyOrder.h"

#include <QHash>
#include <algorithm>

namespace qz7::publisher {

namespace {

// The store compares text like Access: ASCII letters without regard to case, nothing else folded.
QString storeKey(const QString& name) {
    QString key = name;
    for (QChar& c : key)
        if (c.unicode() < 128) c = c.toLower();
    return key;
}

// Both members are item positions, which index the names, the numbers and the component list
// alike.
struct Pair {
    int dependent;
    int dependency;
};

// Strongly connected components (Tarjan, iterative so long chains cannot overflow the stack).
// Gives each item its component number and whether that component is a cycle.
struct Components {
    std::vector<int> of;
    // Indexed by component number, not by item.
    std::vector<bool> cyclic;
};

Components findComponents(int count, const std::vector<Pair>& pairs) {
    std::vector<std::vector<int>> edges(count);
    for (const Pair& p : pairs) edges[p.dependent].push_back(p.dependency);

    Components result;
    result.of.assign(count, -1);
    // index is the order of discovery, -1 while unvisited; low is the smallest discovery index
    // known to be reachable through items still on the stack.
    std::vector<int> index(count, -1), low(count, 0), stack;
    std::vector<bool> onStack(count, false);
    int nextIndex = 0;
    // One suspended visit: the item and the next of its edges to follow.
    struct Frame {
        int item;
        size_t edge;
    };
    for (int start = 0; start < count; ++start) {
        if (index[start] >= 0) continue;
        std::vector<Frame> frames{{start, 0}};
        index[start] = low[start] = nextIndex++;
        stack.push_back(start);
        onStack[start] = true;
        while (!frames.empty()) {
            Frame& frame = frames.back();
            const int v = frame.item;
            if (frame.edge < edges[v].size()) {
                // The edge counter moves on before the push below, so the visit resumes at the
                // next edge. That push may reallocate frames and invalidate the frame reference,
                // which is why the rest of the loop works with the copy v.
                const int w = edges[v][frame.edge++];
                if (index[w] < 0) {
                    index[w] = low[w] = nextIndex++;
                    stack.push_back(w);
                    onStack[w] = true;
                    frames.push_back({w, 0});
                } else if (onStack[w]) {
                    // An item already off the stack belongs to a finished component and must not
                    // lower the value.
                    low[v] = std::min(low[v], index[w]);
                }
                continue;
            }
            // Nothing earlier is reachable from v, so v and what lies above it on the stack form
            // one component. With A needing B, B needing A and C needing A, B's low drops to A's
            // index 0, so A closes {B, A} as a cycle; C then closes alone and is not one.
            if (low[v] == index[v]) {
                const int component = static_cast<int>(result.cyclic.size());
                int size = 0;
                int w;
                do {
                    w = stack.back();
                    stack.pop_back();
                    onStack[w] = false;
                    result.of[w] = component;
                    ++size;
                } while (w != v);
                // A lone item is no cycle, which holds because the caller drops pairs of an item
                // with itself.
                result.cyclic.push_back(size > 1);
            }
            frames.pop_back();
            // The parent reaches whatever its finished child reaches; without this a longer cycle
            // would fall apart into single items.
            if (!frames.empty()) low[frames.back().item] = std::min(low[frames.back().item], low[v]);
        }
    }
    return result;
}

QList<QStringList> cycleNames(const QStringList& names, const Components& components) {
    QHash<int, int> slot;  // component -> position in the result, in the order items appear
    QList<QStringList> cycles;
    for (int i = 0; i < names.size(); ++i) {
        const int c = components.of[i];
        if (!components.cyclic[c]) continue;
        if (!slot.contains(c)) {
            slot.insert(c, cycles.size());
            cycles.append(QStringList());
        }
        cycles[slot.value(c)] << names.at(i);
    }
    return cycles;
}

}  // namespace

OrderResult orderByExchange(const QStringList& names, const std::vector<int>& numbers,
                            const std::vector<std::pair<QString, QString>>& pairs,
                            const std::function<void(int)>& onPass) {
    // A lookup by name finds the first row that carries the name.
    QHash<QString, int> itemOf;
    // Walking backwards lets an earlier row's insert replace that of a later row with the same
    // key. The later duplicate then takes part in no pair and keeps its number.
    for (int i = names.size() - 1; i >= 0; --i) itemOf.insert(storeKey(names.at(i)), i);

    // Pairs naming a missing item, or one item twice, never exchange anything.
    std::vector<Pair> live;
    live.reserve(pairs.size());
    for (const auto& [dependent, dependency] : pairs) {
        const int a = itemOf.value(storeKey(dependent), -1);
        const int b = itemOf.value(storeKey(dependency), -1);
        if (a >= 0 && b >= 0 && a != b) live.push_back({a, b});
    }

    OrderResult result;
    // The passes only swap these values, so the set of numbers stays the same. There must be one
    // for each name.
    result.numbers = numbers;
    const Components components = findComponents(names.size(), live);
    result.cycles = cycleNames(names, components);
    if (!result.cycles.isEmpty()) {
        // Inside a cycle every pass would find an exchange; those pairs are left out so the
        // passes end and everything outside the cycles still gets its order.
        live.erase(std::remove_if(live.begin(), live.end(),
                                  [&](const Pair& p) {
                                      return components.of[p.dependent] == components.of[p.dependency];
                                  }),
                   live.end());
    }

    std::vector<int>& number = result.numbers;
    // Starts at 1 so that one pass is run and reported even without pairs.
    int exchanges = 1;
    while (exchanges > 0) {
        ++result.passes;
        if (onPass) onPass(result.passes);
        exchanges = 0;
        for (const Pair& p : live) {
            // Equal numbers are left alone, as swapping them would repeat forever. Take A, B, C
            // numbered 1, 2, 3, A needing B and B needing C: pass 1 swaps twice to 2, 3, 1, pass 2
            // swaps A and B to 3, 2, 1, and pass 3 finds nothing and ends the loop.
            if (number[p.dependency] > number[p.dependent]) {
                std::swap(number[p.dependency], number[p.dependent]);
                ++exchanges;
            }
        }
    }
    return result;
}

namespace {

struct StoreNames {
    QString list, name, number, pairsQuery, label;
};

// The ORDER BY matters beyond neatness: where several orders satisfy the pairs, the sequence of
// exchanges decides which one comes out.
StoreNames storeNames(OrderKind kind) {
    if (kind == OrderKind::Views)
        return {QStringLiteral("ViewList"), QStringLiteral("ViewName"), QStringLiteral("ViewNo"),
                QStringLiteral("SELECT * from ViewDependNo ORDER BY ViewName,ViewDepend,ViewNo"),
                QStringLiteral("Sorting VIEW loop  ")};
    return {QStringLiteral("TableList"), QStringLiteral("TableName"), QStringLiteral("TableNo"),
            QStringLiteral("SELECT * from TableDependNo ORDER BY TableName,TableDepend,TableNo"),
            QStringLiteral("Sorting Table loop  ")};
}

}  // namespace

OrderResult orderStoreRows(db::Connection& store, OrderKind kind,
                           const std::function<void(const QString&)>& onPass) {
    const StoreNames n = storeNames(kind);
    QStringList names;
    std::vector<int> numbers;
    // Parallel to names and numbers; a rowid still picks out one row when two rows share a name.
    std::vector<qlonglong> rowids;
    {
        // Rowid order fixes which of several rows with one name counts as the first.
        auto rows = store.query(QStringLiteral("SELECT rowid, %1, %2 FROM %3 ORDER BY rowid").arg(n.name, n.number, n.list));
        while (rows->next()) {
            rowids.push_back(rows->value(0).toLongLong());
            names << rows->value(1).toString();
            numbers.push_back(rows->value(2).toInt());
        }
    }
    // The pairs keep the order of the stored query; only identical pairs tie, and those act alike.
    std::vector<std::pair<QString, QString>> pairs;
    {
        auto rows = store.query(n.pairsQuery);
        // The query selects *, so the columns are found by name rather than by a fixed position.
        const int dependent = rows->columnIndex(n.name);
        const int dependency = rows->columnIndex(kind == OrderKind::Views ? QStringLiteral("ViewDepend")
                                                                           : QStringLiteral("TableDepend"));
        while (rows->next()) pairs.emplace_back(rows->value(dependent).toString(), rows->value(dependency).toString());
    }

    OrderResult result = orderByExchange(names, numbers, pairs, [&](int pass) {
        if (onPass) onPass(n.label + QString::number(pass));
    });

    const QString update = QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?").arg(n.list, n.number);
    // A row is written only when its number differs from the one read, so a store already in order
    // gets no UPDATE.
    for (size_t i = 0; i < rowids.size(); ++i)
        if (result.numbers[i] != numbers[i]) store.execute(update, {result.numbers[i], rowids[i]});
    return result;
}

// Empty without cycles, so a caller can test the text itself. The cycles {A, B} and {C, D} end the
// text with "A, B; C, D".
QString cycleText(const QList<QStringList>& cycles) {
    QStringList parts;
    for (const QStringList& cycle : cycles) parts << cycle.join(QStringLiteral(", "));
    if (parts.isEmpty()) return QString();
    return QStringLiteral("Dependency cycle, creation order incomplete: ") + parts.join(QStringLiteral("; "));
}

}  // namespace qz7::publisher
