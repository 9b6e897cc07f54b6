#include "TableComparison.h"

#include "db/ErrorCodes.h"

#include <QHash>
#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

#include "CompareLines.h"
#include "catalogue/SchemaCatalogue.h"
#include "db/ErrorCodes.h"
#include "db/Open.h"
#include "runtime/DataHelper.h"

namespace qz7::compare {

namespace {

using catalogue::EntrySummary;

// Runs work for one side; an error of the connection layer becomes that side's error.
template <typename Work>
decltype(auto) onSide(Side side, Work&& work) {
    try {
        return work();
    } catch (const CompareError&) {
        throw;
    } catch (const db::Error& error) {
        throw CompareError(side, error);
    }
}

// One database of a run: its connection, opened once for the whole run, and its catalogue's
// entries, read once.
class Database {
public:
    Database(Side side, db::ConnectionPtr connection)
        : side_(side), connection_(std::move(connection)) {}

    Side side() const { return side_; }
    const db::ConnectionPtr& connection() const { return connection_; }

    void readCatalogue() {
        onSide(side_, [&] { entries_ = catalogue::openCatalogue(connection_)->summaries(); });
        for (const EntrySummary& entry : entries_)
            if (isTable(entry)) tableColumns_.insert(entry.name, entry.columnCount);
    }
    const std::vector<EntrySummary>& entries() const { return entries_; }

    // GetFieldCount of DataHelper on this database, with the same answers. A table of exactly
    // that name in the catalogue answers with its column count, since every backend finds an
    // exact name first; any other name is asked of the database, which matches it its own way
    // (without regard to letter case, views too).
    qint16 fieldCount(const QString& table) {
        const auto listed = tableColumns_.constFind(table);
        if (listed != tableColumns_.cend())
            return static_cast<qint16>(
                std::min<qsizetype>(*listed, std::numeric_limits<qint16>::max()));
        return onSide(side_,
                      [&] { return runtime::DataHelper::GetFieldCount(table, *connection_, 0); });
    }

    static bool isTable(const EntrySummary& entry) { return entry.type == QLatin1String("TABLE"); }

private:
    Side side_;
    db::ConnectionPtr connection_;
    std::vector<EntrySummary> entries_;
    QHash<QString, qsizetype> tableColumns_;  // by exact name
};

// An empty box is said as such, not as a provider the connection layer does not know.
db::ConnectionPtr openSide(Side side, const QString& connectionText) {
    return onSide(side, [&] {
        if (connectionText.trimmed().isEmpty())
            throw db::Error(db::errc::kBadConnectionText,
                            QStringLiteral("no connection text, the box is empty."),
                            QStringLiteral("Connection text"));
        return db::open(connectionText);
    });
}

// The line a table gives from the other database's GetFieldCount answer; empty for none.
using LineRule = std::function<QString(const EntrySummary& table, qint16 otherCount)>;

// One pass over the tables of `over`, in catalogue order, each asked of `other`.
void comparePass(const Database& over, Database& other, CompareSink& sink,
                 const LineRule& lineFor) {
    for (const EntrySummary& entry : over.entries()) {
        if (!Database::isTable(entry)) continue;
        const QString line = lineFor(entry, other.fieldCount(entry.name));
        if (!line.isEmpty()) sink.addLine(line);
        sink.pump();
    }
}

}  // namespace

QString sideName(Side side) {
    return side == Side::From ? QStringLiteral("From") : QStringLiteral("To");
}

CompareError::CompareError(Side side, const db::Error& cause)
    : db::Error(cause.number(), sideName(side) + QStringLiteral(" database: ") + cause.text(),
                cause.source()),
      side_(side),
      cause_(cause) {}

void runTableComparison(const CompareOptions& options, CompareSink& sink) {
    // Cleared first, so a run that fails to open shows no lines of an earlier run as its own.
    sink.clearLines();
    Database from(Side::From, openSide(Side::From, options.fromText));
    // One connection per connection text: the same text on both sides is the same database.
    Database to(Side::To, options.toText == options.fromText ? from.connection()
                                                             : openSide(Side::To, options.toText));
    // Both catalogues first: each pass asks the other database about every table, and its
    // catalogue answers for the names it lists.
    from.readCatalogue();
    to.readCatalogue();
    comparePass(from, to, sink, [&](const EntrySummary& table, qint16 toCount) {
        if (toCount == -1) return tableNotFoundLine(table.name);
        if (options.compareFieldCounts && table.columnCount != toCount)
            return fieldCountLine(table.name, table.columnCount, toCount);
        return QString();
    });
    comparePass(to, from, sink, [](const EntrySummary& table, qint16 fromCount) {
        return fromCount == -1 ? noLongerUsedLine(table.name) : QString();
    });
}

}  // namespace qz7::compare
