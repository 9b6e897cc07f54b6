/*
 * Works out which source column feeds which target column, before any row is copied. stepPlan
 * pairs columns by equal name, while registerPlan also pairs names that agree after their key
 * prefix. Both return a CopyPlan whose source positions come from the cursor handed in, so a plan
 * fits only rows with that same column order. A target column without a partner is left out of the
 * plan, but a missing match column raises db::Error, since rows could not be recognised without
 * it.
 */
#include "CopyPlans.h"

#include "db/ErrorCodes.h"
#include "runtime/DataHelper.h"
#include "runtime/NameMatch.h"

namespace qz7::update {

using runtime::sameName;

namespace {

constexpr int kKeyPrefixLength = 4;

// Gives the position of the first name that sameName accepts, or -1, which callers must test
// before using it as an index.
int indexOf(const QStringList& names, const QString& name) {
    for (int i = 0; i < names.size(); ++i)
        if (sameName(names.at(i), name)) return i;
    return -1;
}

// The name without its table's key prefix; empty for a name that is no longer than a prefix.
QString afterPrefix(const QString& name) {
    return name.size() > kKeyPrefixLength ? name.mid(kKeyPrefixLength) : QString();
}

// TRpSAlias is not in the register by that name, so its rest "Alias" is looked for and found in
// TTblAlias. An exact name wins over a prefix match, and among several prefix matches the first
// register column wins.
int registerColumnFor(const QString& target, const QStringList& registerColumns) {
    const int same = indexOf(registerColumns, target);
    if (same >= 0) return same;
    const QString meaning = afterPrefix(target);
    // Without this stop, the empty rest of a short target name would equal the empty rest of a
    // short register name and pair two unrelated columns.
    if (meaning.isEmpty()) return -1;
    for (int i = 0; i < registerColumns.size(); ++i)
        if (sameName(afterPrefix(registerColumns.at(i)), meaning)) return i;
    return -1;
}

}  // namespace

bool SourceFields::has(const QString& table, const QString& column) {
    // Both names are folded, so spellings that differ only in case share one remembered answer.
    const QString key = runtime::foldedName(table) + u'.' + runtime::foldedName(column);
    const auto known = answers_.constFind(key);
    if (known != answers_.cend()) return *known;
    const bool found = runtime::DataHelper::FindField(column, table, source_, 0) > 0;
    // A negative answer is remembered too, so an absent column is not asked for again.
    answers_.insert(key, found);
    return found;
}

QString columnOf(const SideTable& table, const QString& column, const QString& side,
                 const db::Connection& connection) {
    const int index = indexOf(table.columns, column);
    if (index < 0)
        throw db::Error(db::errc::kNoSuchColumn,
                        QStringLiteral("The table %1 of the %2 %3 has no column %4.")
                            .arg(table.name, side, connection.dataSource(), column),
                        connection.dataSource());
    // The table's own spelling goes back because the caller quotes it, and some servers compare
    // quoted names exactly.
    return table.columns.at(index);
}

CopyPlan stepPlan(const CopyStep& step, const db::Cursor& source, const SideTable& target,
                  SourceFields& fields) {
    CopyPlan plan;
    plan.target = target;
    const QStringList sourceColumns = source.columnNames();
    for (const QString& column : target.columns) {
        // Tested before the source is asked: even when the source has this column, its number must
        // not be copied, because the target gives its own.
        if (!step.numbered.isEmpty() && sameName(column, step.numbered)) {
            plan.numbered = column;
            continue;
        }
        if (fields.has(step.table, column))
            plan.columns.push_back({column, source.columnIndex(column)});
    }
    // Match columns must exist on both sides: the source one supplies the value and the target one
    // is searched for it.
    for (const MatchColumn& match : step.match) {
        const int sourceIndex = indexOf(sourceColumns, match.name);
        const int targetIndex = indexOf(target.columns, match.name);
        if (sourceIndex < 0 || targetIndex < 0)
            throw db::Error(db::errc::kNoSuchColumn,
                            QStringLiteral("The %1 table %2 has no column %3.")
                                .arg(sourceIndex < 0 ? QStringLiteral("source")
                                                     : QStringLiteral("target"),
                                     step.table, match.name),
                            QStringLiteral("Update System Data"));
        plan.match.push_back({target.columns.at(targetIndex), sourceIndex, match.number});
    }
    // Reached when the step wants a new number but no target column took that role; going on would
    // insert rows without it.
    if (!step.numbered.isEmpty() && plan.numbered.isEmpty())
        throw db::Error(db::errc::kNoSuchColumn,
                        QStringLiteral("The target table %1 has no column %2.")
                            .arg(step.table, step.numbered),
                        QStringLiteral("Update System Data"));
    return plan;
}

CopyPlan registerPlan(const db::Cursor& registerRows, const SideTable& target) {
    CopyPlan plan;
    plan.target = target;
    const QStringList registerColumns = registerRows.columnNames();
    int aliasSource = -1;
    QString aliasTarget;
    for (const QString& column : target.columns) {
        const int source = registerColumnFor(column, registerColumns);
        if (source < 0) continue;
        plan.columns.push_back({column, source});
        // The pair found for the alias column is kept aside as well, since it serves both as a
        // copied value and as the match.
        if (sameName(column, kReportSystemAlias)) {
            aliasSource = source;
            aliasTarget = column;
        }
    }
    if (aliasSource < 0)
        throw db::Error(
            db::errc::kNoSuchColumn,
            QStringLiteral("The register %1 gives no value for %2 of %3: it needs a column %2 or "
                           "%4, and %3 a column %2.")
                .arg(kRegisterTable, kReportSystemAlias, kReportSystemTable, kRegisterAlias),
            QStringLiteral("Update System Data"));
    // The false means the alias is compared as text, so a null alias is looked up as the empty
    // text.
    plan.match.push_back({aliasTarget, aliasSource, false});
    return plan;
}

}  // namespace qz7::update
