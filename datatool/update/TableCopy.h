#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "db/Connection.h"

namespace qz7::update {

// A table as one side of a copy names it in statements, with its columns in their order.
struct SideTable {
    QString name;  // as the database stores it
    QStringList columns;
};

// The table of that name on the connection; db::Error naming the table and the side ("source",
// "target", "command store") when the database has none.
SideTable findTable(db::Connection& connection, const QString& table, const QString& side);

// Where a column of the target takes its value from, by position in the source rows.
struct ColumnSource {
    QString targetColumn;
    int sourceColumn;
};

// A match column: the target column looked up and the source column holding the value.
struct MatchSource {
    QString targetColumn;
    int sourceColumn;
    bool number;  // compared as a number; otherwise as text, a null as the empty text
};

// What one table's copy does with each source row: the columns the row fills (the others keep
// the target's default), the columns it is matched on and the column that takes a new number.
struct CopyPlan {
    SideTable target;
    std::vector<ColumnSource> columns;
    std::vector<MatchSource> match;
    QString numbered;  // target column filled by GetNextNumber, empty for none
};

// Adds source rows that the target lacks, one at a time. Writing, it inserts each missing row on
// the target connection (inside the caller's transaction), so a later lookup sees it; counting,
// it writes nothing and remembers the match values it would have added instead.
class RowCopier {
public:
    enum class Kind { Write, Count };

    RowCopier(db::Connection& target, CopyPlan plan, Kind kind);

    // Whether the row was (or would be) added.
    bool add(const db::Cursor& source);

private:
    QVariantList matchValues(const db::Cursor& source) const;
    bool present(const QVariantList& values);
    QString pendingKey(const QVariantList& values) const;
    void insert(const db::Cursor& source);

    db::Connection& target_;
    CopyPlan plan_;
    Kind kind_;
    QString lookupSql_;
    QString insertSql_;
    bool foldsCase_;
    QSet<QString> pending_;
};

}  // namespace qz7::update
