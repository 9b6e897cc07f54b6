/*
 * Walks the catalogue once and collects check lines, counts, maximum lengths and table names in
 * one result. Each table or view goes through examine, which updates the totals and decides
 * whether the entry is listed. After the walk the names are sorted and the lines joined into the
 * texts the window shows.
 */
#include "CheckTable.h"

#include <algorithm>

#include "catalogue/NameOrder.h"
#include "db/LineBreak.h"

namespace qz7::publisher {

namespace {

const QString kTable = QStringLiteral("TABLE");
const QString kView = QStringLiteral("VIEW");

int longestColumnName(const catalogue::Entry& entry) {
    int longest = 0;
    for (const catalogue::Column& column : entry.columns)
        longest = std::max(longest, int(column.name.size()));
    return longest;
}

// The listing's prefix comes from the last column of the collection; a view has one only when
// that column's name begins with "V".
QString lastColumnPrefix(const catalogue::Entry& entry) {
    // A view whose last column is "VendorNo" gives "Vend", one ending in "Total" gives nothing.
    // The test for "V" is case-sensitive.
    if (entry.columns.isEmpty()) return QString();
    const QString& last = entry.columns.last().name;
    if (entry.type == kView && !last.startsWith(u'V')) return QString();
    return last.left(4);
}

// The limits themselves are allowed: a name of 18 characters passes and 19 breaks, 255 columns
// pass and 256 break.
bool breaksNamingLimits(const catalogue::Entry& entry) {
    return longestColumnName(entry) > kMaxNameLength || entry.name.size() > kMaxNameLength ||
           entry.columns.size() > kMaxColumns;
}

// wrongOnly filters only the listing; counts, maximum lengths and table names still take in every
// entry. totalFields adds up the columns of tables, not of views.
void examine(const catalogue::Entry& entry, catalogue::SchemaCatalogue& catalogue, bool wrongOnly,
             CheckTableResult& result, QStringList& lines) {
    const bool isView = entry.type == kView;
    if (isView) {
        ++result.viewCount;
        catalogue.readAll(entry.name);  // proves the view opens before its columns are walked
    } else {
        ++result.tableCount;
        result.totalFields += int(entry.columns.size());
    }
    result.columnCount = int(entry.columns.size());
    result.maxFieldLen = std::max(result.maxFieldLen, longestColumnName(entry));
    result.maxTableLen = std::max(result.maxTableLen, int(entry.name.size()));
    if (!wrongOnly || breaksNamingLimits(entry)) lines << checkLine(entry);
    if (!isView) result.tableNames << entry.name;
}

}  // namespace

QString joinLines(const QStringList& lines) {
    return lines.join(db::kCrLf);
}

// The descending list is the sorted one reversed, so names equal but for case also swap places
// there. Both texts are built before the names are moved out.
NameLists nameLists(QStringList tableNames) {
    catalogue::sortByName(tableNames);
    const QStringList descending(tableNames.crbegin(), tableNames.crend());
    NameLists lists;
    lists.ascending = joinLines(tableNames);
    lists.descending = joinLines(descending);
    lists.names = std::move(tableNames);
    return lists;
}

// Taken from the first column, unlike the prefix in the check line: "CustNo" gives "CUST", and an
// entry without columns gives an empty text.
QString keyPrefix(const catalogue::Entry& entry) {
    return entry.columns.isEmpty() ? QString() : entry.columns.first().name.left(4).toUpper();
}

// A table Orders with the columns OrderID and CustomerName gives "Orders,Cust,TABLE,6,12,2".
QString checkLine(const catalogue::Entry& entry) {
    return QStringList{entry.name,
                       lastColumnPrefix(entry),
                       entry.type,
                       QString::number(entry.name.size()),
                       QString::number(longestColumnName(entry)),
                       QString::number(entry.columns.size())}
        .join(u',');
}

CheckTableResult checkCatalogue(catalogue::SchemaCatalogue& catalogue, bool wrongOnly,
                                const std::function<void()>& pump) {
    CheckTableResult result;
    QStringList lines;
    for (const catalogue::Entry& entry : catalogue.entries()) {
        // Reset for each entry, so the count ends at 0 when the last entry is neither a table nor
        // a view.
        result.columnCount = 0;
        if (entry.type == kTable || entry.type == kView)
            examine(entry, catalogue, wrongOnly, result, lines);
        if (pump) pump();
    }
    // Until here the names are in catalogue order; the sorted list replaces them.
    NameLists names = nameLists(result.tableNames);
    result.tableNames = std::move(names.names);
    result.listing = joinLines(lines);
    result.tableList = std::move(names.ascending);
    result.tableListDesc = std::move(names.descending);
    result.totalText = QStringLiteral("Total: %1 tables,   %2 views. -- DONE.  TF=%3")
                           .arg(result.tableCount)
                           .arg(result.viewCount)
                           .arg(result.totalFields);
    result.remarkText = QStringLiteral("Max Table Len = %1  , Max Field len = %2")
                            .arg(result.maxTableLen)
                            .arg(result.maxFieldLen);
    return result;
}

}  // namespace qz7::publisher
