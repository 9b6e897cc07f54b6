#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "db/Connection.h"

namespace qz7::publisher {

// The creation order of tables or views: passes over the dependency pairs that exchange the
// numbers of any pair found in the wrong order, until a pass makes no exchange. The result is
// computed in memory and equals what those passes give on the store rows.
struct OrderResult {
    std::vector<int> numbers;  // the items' numbers after the ordering, by item position
    int passes = 0;
    // Each dependency cycle as the names that form it. Pairs inside a cycle take no part in the
    // ordering (the passes could never end); every other pair is satisfied.
    QList<QStringList> cycles;
};

// names/numbers: the items (rows) in store order; pairs: (dependent, dependency) names in the
// order the pass reads them. Names match as the store matches text: ASCII letters without regard
// to case. onPass is called with the pass counter at the start of every pass.
OrderResult orderByExchange(const QStringList& names, const std::vector<int>& numbers,
                            const std::vector<std::pair<QString, QString>>& pairs,
                            const std::function<void(int)>& onPass = {});

enum class OrderKind { Tables, Views };

// Orders the TableList or ViewList rows of the catalogue store inside its open transaction and
// writes the changed numbers back. onPass receives the label text of each pass
// ("Sorting Table loop  3").
OrderResult orderStoreRows(db::Connection& store, OrderKind kind, const std::function<void(const QString&)>& onPass);

// "A -> B -> A" lines of the cycles, for the remark label and the run's result.
QString cycleText(const QList<QStringList>& cycles);

}  // namespace qz7::publisher
