/*
 * Works out the removals of a cleaning run in advance, by simulating them on its own lists of each
 * table's keys and indexes. Each planned key removal also strikes the key and its backing index
 * from those lists, so the later passes plan no second removal for them. The result is an ordered
 * list of steps, each with its finished log line.
 */
#include "CleanPlan.h"

#include <algorithm>

namespace qz7::cleaner {

namespace {

using catalogue::Index;
using catalogue::Key;

const char* const kForeignKeyText = " - Deleting FKEY ";
const char* const kKeyText = " - Deleting KEY ";
const char* const kIndexText = " - Deleting INDEX ";

// A table's keys and indexes as the run leaves them, pass after pass.
struct TableState {
    QString name;
    QList<Key> keys;
    QList<Index> indexes;
};

// Good for one call of plan(), which empties the index lists and moves the steps out.
class Planner {
public:
    Planner(const std::vector<catalogue::Entry>& entries, catalogue::KeyRemoval& removal)
        : removal_(removal) {
        // Indexes that the entry does not list are added from the removal object, so that the
        // third pass covers them too.
        for (const catalogue::Entry& entry : entries)
            tables_.push_back(
                {entry.name, entry.keys, entry.indexes + removal.unlistedIndexes(entry)});
    }

    std::vector<CleanStep> plan() {
        for (TableState& table : tables_) {
            // Loops over a copy, because removeKey takes keys out of table.keys.
            for (const Key& key : QList<Key>(table.keys)) {
                // Counted before the type test. If the only table, T, has primary key P and then
                // foreign key F, P takes item 1 and F is logged as "2 - 0 - T - Deleting FKEY F";
                // the second pass then logs "3 - 1 - T - Deleting KEY P".
                ++item_;
                if (key.type == catalogue::kForeignKey) removeKey(table, key, 0, kForeignKeyText);
            }
        }
        // Starts once the foreign keys of all tables are planned, so none is left that refers to a
        // key removed here.
        for (TableState& table : tables_) {
            int perTable = 0;
            for (const Key& key : QList<Key>(table.keys)) {
                ++item_;
                removeKey(table, key, ++perTable, kKeyText);
            }
        }
        for (TableState& table : tables_) {
            int perTable = 0;
            for (const Index& index : QList<Index>(table.indexes)) {
                ++item_;
                CleanStep step;
                step.removal = {table.name, true, index.name, 0};
                step.index = index;
                step.logLine = cleanLogLine(item_, ++perTable, table.name, kIndexText, index.name);
                steps_.push_back(step);
            }
            table.indexes.clear();
        }
        return std::move(steps_);
    }

private:
    void removeKey(TableState& table, const Key& key, int perTable, const char* passText) {
        CleanStep step;
        step.removal = {table.name, false, key.name, key.type};
        step.key = key;
        step.logLine = cleanLogLine(item_, perTable, table.name, passText, key.name);
        steps_.push_back(step);
        table.keys.removeIf([&](const Key& k) { return k.name == key.name && k.type == key.type; });
        // An empty name means that no index goes with the key. A name missing from the list is
        // passed over, as erasing end() is undefined.
        const QString backing = removal_.backingIndex(table.name, key);
        if (backing.isEmpty()) return;
        const auto it = std::find_if(table.indexes.begin(), table.indexes.end(),
                                     [&](const Index& index) { return index.name == backing; });
        if (it != table.indexes.end()) table.indexes.erase(it);
    }

    catalogue::KeyRemoval& removal_;
    std::vector<TableState> tables_;
    std::vector<CleanStep> steps_;
    int item_ = 0;
};

}  // namespace

std::vector<CleanStep> planClean(const std::vector<catalogue::Entry>& entries,
                                 catalogue::KeyRemoval& removal) {
    return Planner(entries, removal).plan();
}

// Joined, not put through arg(): a name holding "%1" would take the next argument.
QString cleanLogLine(int item, int perTable, const QString& table, const char* passText,
                     const QString& name) {
    return QString::number(item) + QStringLiteral(" - ") + QString::number(perTable) +
           QStringLiteral(" - ") + table + QLatin1String(passText) + name;
}

}  // namespace qz7::cleaner
