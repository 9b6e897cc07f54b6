/*
 * Runs a whole update, either writing it (runUpdate) or only counting what it would add
 * (countUpdate). Both open the two databases and go through copyMode, which picks the ticked
 * steps; each step finds its tables, opens an ordered source cursor, builds a plan from it and
 * lets a RowCopier handle the rows. A writing run keeps all its inserts in one transaction, so it
 * succeeds or fails as a whole. Errors derived from std::exception end up as text in the result.
 */
#include "UpdateRun.h"

#include <exception>
#include <functional>

#include "CopyPlans.h"
#include "TableCopy.h"
#include "db/Open.h"
#include "store/StoreFolderLock.h"

namespace qz7::update {

namespace {

using Kind = RowCopier::Kind;

// How often a long table lets the window repaint, in source rows.
constexpr int kRowsBetweenPumps = 1000;

// What the steps report back while they go on.
struct StepEvents {
    std::function<void()> stepDone;  // a gated step has handled its last source row
    std::function<void()> pump;
};

// Selects every column because the plan addresses source values by position in this very result.
// The order list must not be empty, or the ORDER BY would have nothing after it.
QString sourceQuery(db::Connection& source, const SideTable& table, const QStringList& order) {
    QStringList names;
    for (const QString& column : order) names << source.quoteIdentifier(column);
    return QStringLiteral("SELECT * FROM %1 ORDER BY %2")
        .arg(source.quoteIdentifier(table.name), names.join(u','));
}

int copyRows(db::Cursor& rows, RowCopier& copier, const StepEvents& events) {
    int added = 0;
    // Counting starts at 1, so the first pump comes after row 1000; a table of 2500 rows pumps
    // twice. Rows already present count as read but not as added.
    for (int read = 1; rows.next(); ++read) {
        if (copier.add(rows)) ++added;
        if (read % kRowsBetweenPumps == 0) events.pump();
    }
    return added;
}

int copyStep(db::Connection& source, db::Connection& target, const CopyStep& step,
             SourceFields& fields, Kind kind, const StepEvents& events) {
    const SideTable from = findTable(source, step.table, QStringLiteral("source"));
    const SideTable to = findTable(target, step.table, QStringLiteral("target"));
    QStringList order;
    for (const MatchColumn& match : step.match)
        order << columnOf(from, match.name, QStringLiteral("source"), source);
    // The query has to run before the plan is made, since stepPlan takes the column positions from
    // the open cursor.
    const auto rows = source.query(sourceQuery(source, from, order));
    RowCopier copier(target, stepPlan(step, *rows, to, fields), kind);
    return copyRows(*rows, copier, events);
}

int copyRegister(db::Connection& store, db::Connection& target, Kind kind,
                 const StepEvents& events) {
    const SideTable from = findTable(store, kRegisterTable, QStringLiteral("command store"));
    const SideTable to = findTable(target, kReportSystemTable, QStringLiteral("target"));
    const QString alias = columnOf(from, kRegisterAlias, QStringLiteral("command store"), store);
    // Ordered by alias, so register rows are added in a repeatable order when the aliases differ.
    const auto rows = store.query(sourceQuery(store, from, {alias}));
    RowCopier copier(target, registerPlan(*rows, to), kind);
    return copyRows(*rows, copier, events);
}

// The register mode's progress maximum: its number of register rows, 3 when there are none.
int registerMaximum(db::Connection& store) {
    const SideTable table = findTable(store, kRegisterTable, QStringLiteral("command store"));
    const QString alias = columnOf(table, kRegisterAlias, QStringLiteral("command store"), store);
    const int count = store
                          .scalar(QStringLiteral("SELECT COUNT(%1) FROM %2")
                                      .arg(store.quoteIdentifier(alias),
                                           store.quoteIdentifier(table.name)))
                          .toInt();
    // Gives the bar a positive maximum even for an empty register.
    return count <= 0 ? 3 : count;
}

// The gated steps of the mode, in order; source is the command store in the register mode.
std::vector<TableRows> copyMode(const UpdateOptions& options, db::Connection& source,
                                db::Connection& target, Kind kind, const StepEvents& events) {
    std::vector<TableRows> added;
    if (options.mode == Mode::Register) {
        // The register copy hangs on the Level3 box alone; without it the run adds nothing and
        // still ends normally.
        if (options.groups.has(Group::Level3)) {
            added.push_back({kReportSystemTable, copyRegister(source, target, kind, events)});
            events.stepDone();
        }
        return added;
    }
    // One object serves all steps of the run, so its remembered answers about the source are
    // shared and end with the run.
    SourceFields fields(source);
    for (const CopyStep& step : copySteps(options.mode)) {
        if (!options.groups.has(step.gate)) continue;
        // A step that adds no rows still gets its entry, with 0, so the result shows which tables
        // were gone through.
        added.push_back({step.table, copyStep(source, target, step, fields, kind, events)});
        events.stepDone();
    }
    return added;
}

// Returns a reference into options, which must outlive its use.
const QString& sourceText(const UpdateOptions& options) {
    return options.mode == Mode::Register ? options.registerText : options.fromText;
}

// A db::Error carries its text as a QString; the what() of other exceptions is 8-bit text and is
// decoded in the local encoding.
QString describe(const std::exception& error) {
    if (const auto* dbError = dynamic_cast<const db::Error*>(&error)) return dbError->text();
    return QString::fromLocal8Bit(error.what());
}

}  // namespace

// After a failed run the list has been cleared, so the total is 0.
int UpdateResult::total() const {
    int sum = 0;
    for (const TableRows& table : added) sum += table.rows;
    return sum;
}

// Two steps read like "QZ7TCode 3, QZ7TCustomTool 0"; "nothing" appears only when no step ran, not
// when the steps added no rows.
QString rowsText(const std::vector<TableRows>& rows) {
    QStringList parts;
    for (const TableRows& table : rows) parts << QStringLiteral("%1 %2").arg(table.table).arg(table.rows);
    return parts.isEmpty() ? QStringLiteral("nothing") : parts.join(QStringLiteral(", "));
}

UpdateResult runUpdate(const UpdateOptions& options, UpdateSink& sink) {
    UpdateResult result;
    try {
        // A store target is written under its folder's lock, so that no change of the store
        // password replaces the file under the run; released after the commit.
        const auto folderLock = store::StoreFolderLock::forStoreOf(options.toText);
        // Declared first in the block and so destroyed last, after the transaction and both
        // connections.
        const db::ConnectionPtr source = db::open(sourceText(options));
        // Must be declared before the transaction, which is then destroyed, and rolled back if
        // need be, while the connection still exists.
        const db::ConnectionPtr target = db::open(options.toText);
        // An Access/Jet target refuses here, before anything is read or written.
        db::Transaction transaction(*target);
        sink.busy(true);
        const int maximum = options.mode == Mode::Register ? registerMaximum(*source)
                                                           : progressMaximum(options.mode);
        sink.progressMaximum(maximum);
        // The counter lives outside the lambda, which holds it by reference, so it goes on from
        // step to step. With all command store steps ticked the bar shows 1 to 6.
        int value = 0;
        const StepEvents events{[&] {
                                    sink.progressValue(++value);
                                    sink.pump();
                                },
                                [&] { sink.pump(); }};
        result.added = copyMode(options, *source, *target, Kind::Write, events);
        // Fills the bar whatever the number of steps run, for example from 6 to 9 in command store
        // mode.
        sink.progressValue(maximum);
        transaction.commit();
        // Set only after the commit has returned, so a failing commit is reported as a failed run.
        result.ok = true;
    } catch (const std::exception& error) {
        // The transaction has rolled back on the way out: nothing of the run stays.
        result.error = describe(error);
        // Counts gathered before the failure would describe rows that were rolled back.
        result.added.clear();
    }
    // Reached on success and failure alike, even when opening a database failed before busy(true),
    // so the window does not stay busy.
    sink.busy(false);
    sink.message(result.ok ? kDoneMessage : kFailedMessage + result.error, !result.ok);
    return result;
}

// Goes the same way as a writing run but with Kind::Count, so it needs no folder lock or
// transaction and reports to no sink.
UpdateResult countUpdate(const UpdateOptions& options) {
    UpdateResult result;
    try {
        const db::ConnectionPtr source = db::open(sourceText(options));
        const db::ConnectionPtr target = db::open(options.toText);
        // The two empty functions stand in for stepDone and pump, which are called without a
        // check.
        result.added = copyMode(options, *source, *target, Kind::Count, {[] {}, [] {}});
        result.ok = true;
    } catch (const std::exception& error) {
        result.error = describe(error);
        // A partial count is dropped, so a caller gets either the counts of all ticked steps or an
        // error.
        result.added.clear();
    }
    return result;
}

}  // namespace qz7::update
