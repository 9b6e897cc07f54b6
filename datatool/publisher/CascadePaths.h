#pragma once

#include <QHash>
#include <QSet>
#include <QString>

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
    // Every table reachable from `from` along recorded cascades, `from` included.
    QSet<QString> reachableFrom(const QString& from) const;

    QHash<QString, QSet<QString>> children_;  // parent -> tables whose keys cascade from it
    QHash<QString, QSet<QString>> parents_;   // child -> parents it cascades from
};

}  // namespace qz7::publisher
