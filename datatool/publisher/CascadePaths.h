#pragma once

#include <QHash>
#include <QString>
#include <vector>

namespace qz7::publisher {

// The update cascades of the foreign keys a run has written so far. SQL Server refuses a foreign
// key with ON UPDATE CASCADE (error 1785) when it would give one table two cascade paths from
// another table, or close a cycle of cascades (a key to its own table included); such a key is
// written without the cascade, and the keys before it keep theirs.
class CascadePaths {
public:
    // Whether a key of `child` that refers to `parent` may cascade updates; when it may, its
    // cascade is recorded. Names match without regard to letter case, as SQL Server's do.
    bool admit(const QString& parent, const QString& child);

private:
    int idOf(const QString& table);
    // Marks with `mark` every table reachable from `from` along `edges`, `from` included, and
    // returns them. Tables already marked with `mark` are not entered again.
    const std::vector<int>& walk(const std::vector<std::vector<int>>& edges, std::vector<int> from,
                                 std::vector<unsigned>& marks, unsigned mark);

    QHash<QString, int> ids_;                 // lower-case table name -> id
    std::vector<std::vector<int>> children_;  // id -> tables whose keys cascade from it
    std::vector<std::vector<int>> parents_;   // id -> tables it cascades from
    // Per table, the number of the last walk that reached it; a walk's number is never reused,
    // so nothing has to be cleared between keys.
    std::vector<unsigned> targetMarks_, sourceMarks_;
    unsigned walks_ = 0;
    std::vector<int> reached_;
};

}  // namespace qz7::publisher
