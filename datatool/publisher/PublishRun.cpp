#include "PublishRun.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <future>
#include <memory>

#include "catalogue/SchemaCatalogue.h"
#include "db/LineBreak.h"
#include "db/Open.h"
#include "sqltext/QuerySources.h"
#include "publisher/CatalogueStore.h"
#include "publisher/CheckTable.h"
#include "publisher/DependencyOrder.h"
#include "publisher/KeyScript.h"
#include "publisher/SourceDialect.h"
#include "publisher/TableScript.h"
#include "publisher/ViewScript.h"
#include "publisher/WritableNames.h"
#include "runtime/FreedMemory.h"

namespace qz7::publisher {

namespace {

using db::kCrLf;

// What one run carries through its steps: the source, the store and the running numbers.
struct RunState {
    catalogue::SchemaCatalogue& source;
    CatalogueStore& store;
    const PublishOptions& options;
    PublishSink& sink;
    PublishResult& result;
    int tableNo = 0;
    int viewNo = 0;
    ConstraintNames constraintNames;  // one per run: constraint names are unique per database
    CascadePaths cascades;            // one per run: the cascades of the keys written so far
    sqltext::SqlDialect dialect = sqltext::SqlDialect::Access;  // of the source's view queries
    QHash<QString, QString> viewNames;  // the source's views by lower-case name
};

// A table or view that cannot be written is left out whole: no catalogue row, so no place
// in the creation order, the lists or the register either.
bool leftOut(RunState& run, const QString& kind, const QString& name, const QString& reason) {
    if (reason.isEmpty()) return false;
    run.result.leftOut << leftOutItem(kind, name, reason);
    return true;
}

QString nameLeftOutReason(const QString& name) {
    const QString reason = unwritableNameReason(name);
    return reason.isEmpty() ? reason : QStringLiteral("its name ") + reason;
}

// The views a view reads: those the prefix scan found, then the other views its query names
// after FROM, JOIN and the commas of a FROM list, each once and as the catalogue spells it.
QStringList viewsRead(const RunState& run, const QString& viewName, const QString& query,
                      const QStringList& byPrefix) {
    QStringList views = byPrefix;
    QSet<QString> seen{viewName.toLower()};
    for (const QString& name : byPrefix) seen.insert(name.toLower());
    for (const QString& source : sqltext::querySources(query, run.dialect)) {
        const QString view = run.viewNames.value(source.toLower());
        if (view.isEmpty() || seen.contains(view.toLower())) continue;
        seen.insert(view.toLower());
        views << view;
    }
    return views;
}

// The view step: its script and the views it reads; the ViewList row is written last. A view
// whose name or query cannot be copied into the script is left out.
void recordView(RunState& run, const catalogue::Entry& entry) {
    const QString kind = QStringLiteral("view");
    if (leftOut(run, kind, entry.name, nameLeftOutReason(entry.name))) return;
    const QString query = run.source.viewText(entry.name);
    if (leftOut(run, kind, entry.name, separatorLineReason(query, run.options.batchSeparator))) return;
    ++run.result.viewCount;
    ++run.viewNo;
    const ViewScript view = buildViewScript(entry.name, query, run.options.batchSeparator, run.dialect);
    if (!view.commentReason.isEmpty())
        run.result.viewsAsComments << leftOutItem(kind, entry.name, view.commentReason);
    for (const QString& read : viewsRead(run, entry.name, query, view.views)) run.store.addViewDepend(entry.name, read);
    run.store.addView(run.viewNo, entry.dateCreated, entry.name, view.script, view.depend,
                      view.dependOn);
}

void appendKeyScripts(RunState& run, const catalogue::Entry& entry) {
    const KeyScripts keys =
        buildKeyScripts(entry, run.source, run.options, run.constraintNames, run.cascades);
    run.result.key += keys.key;
    run.result.foreign += keys.foreign;
    run.result.index += keys.index;
    run.result.leftOut += keys.leftOut;
    run.result.withoutCascade += keys.withoutCascade;
    for (const QString& depend : keys.dependencies) run.store.addTableDepend(entry.name, depend);
}

// The table step: catalogue row with its CREATE TABLE text, type fixes, then the key step.
void recordTable(RunState& run, const catalogue::Entry& entry) {
    ++run.result.tableCount;
    ++run.tableNo;
    const bool withColumns = run.options.table;
    // The column rows are only read when the column lists are written.
    const std::vector<catalogue::ColumnRow> rows =
        withColumns ? run.source.columnRows(entry.name) : std::vector<catalogue::ColumnRow>();
    const TableScript table =
        buildTableScript(entry, rows, withColumns, run.options.batchSeparator);
    run.result.totalFields += table.columnDefinitions;
    run.store.addTable(run.tableNo, entry.dateCreated, entry.name, keyPrefix(entry), table.script);
    if (run.options.dataType)
        run.result.dataType += typeFixStatements(entry, run.options.batchSeparator);
    appendKeyScripts(run, entry);
}

// The catalogue walk, in the catalogue's own order. Each entry shows its place in the remark
// and lets the window repaint before it is examined, and counts as done once it is.
void walkCatalogue(RunState& run) {
    const std::vector<catalogue::Entry>& entries = run.source.entries();
    const int total = static_cast<int>(entries.size());
    int counter = 0;
    for (const catalogue::Entry& entry : entries) {
        ++counter;
        run.sink.remark(QStringLiteral("Generate Table/View %1/%2").arg(counter).arg(total));
        run.sink.pump();
        if (entry.type == QLatin1String("VIEW")) {
            if (run.options.view) recordView(run, entry);
        } else if (entry.type == QLatin1String("TABLE")) {
            if (!leftOut(run, QStringLiteral("table"), entry.name, tableLeftOutReason(entry))) recordTable(run, entry);
        }
        run.sink.progress(counter, total);
    }
}

// Orders one kind of store rows, showing each pass in the remark; cycles go to the result.
void putInCreationOrder(CatalogueStore& store, PublishSink& sink, PublishResult& result,
                        OrderKind kind) {
    const OrderResult ordered =
        orderStoreRows(store.connection(), kind, [&sink](const QString& label) {
            sink.remark(label);
            sink.pump();
        });
    result.cycles += ordered.cycles;
}

// With a filled check listing the scripts are set apart by one more line break.
QString blockSeparator(const PublishOptions& options) {
    return options.checkListingFilled ? kCrLf : QString();
}

void listViews(CatalogueStore& store, const PublishOptions& options, PublishResult& result) {
    const QString separator = blockSeparator(options);
    auto rows =
        store.connection().query(QStringLiteral("SELECT * from ViewList ORDER BY ViewNo"));
    const int script = rows->columnIndex(QStringLiteral("ViewSQLScript"));
    while (rows->next())
        result.view += separator + listedViewScript(rows->value(script).toString()) + kCrLf;
}

void listTables(CatalogueStore& store, const PublishOptions& options, PublishResult& result) {
    const QString separator = blockSeparator(options);
    auto rows =
        store.connection().query(QStringLiteral("SELECT * from TableList ORDER BY TableNo"));
    const int script = rows->columnIndex(QStringLiteral("TableSQLScript"));
    const int name = rows->columnIndex(QStringLiteral("TableName"));
    const int prefix = rows->columnIndex(QStringLiteral("TableKeyPrefix"));
    while (rows->next()) {
        result.table += separator + rows->value(script).toString() + kCrLf;
        result.tableNames << rows->value(name).toString();
        result.keyPrefixes << rows->value(prefix).toString();
    }
    QStringList reversed = result.tableNames;
    std::reverse(reversed.begin(), reversed.end());
    result.relateList = joinLines(result.tableNames);
    result.relateListDesc = joinLines(reversed);
}

// The catalogue store is opened (its key derivation, the lock, the deletion of the previous
// catalogue) on a second thread while the source's catalogue is read. A store that cannot be
// opened is still the error reported, as when it was opened first.
std::unique_ptr<CatalogueStore> openStoreWhileReading(catalogue::SchemaCatalogue& source,
                                                      const QString& storeFolder) {
    std::future<std::unique_ptr<CatalogueStore>> opening =
        std::async(std::launch::async,
                   [&storeFolder] { return std::make_unique<CatalogueStore>(storeFolder); });
    try {
        source.entries();
    } catch (...) {
        opening.get();
        throw;
    }
    return opening.get();
}

}  // namespace

PublishResult runPublish(const QString& connectionText, const PublishOptions& options,
                         const QString& storeFolder, PublishSink& sink) {
    PublishResult result;
    if (connectionText.isEmpty()) return result;
    std::unique_ptr<catalogue::SchemaCatalogue> source =
        catalogue::openCatalogue(db::open(connectionText));
    const sqltext::SqlDialect dialect = sourceDialect(source->connection());
    const std::unique_ptr<CatalogueStore> opened = openStoreWhileReading(*source, storeFolder);
    CatalogueStore& store = *opened;
    // The walk reads only the catalogue: a source that holds much memory while open lets go of
    // it, and what reading it needed for a while goes back too.
    source->releaseConnection();
    runtime::releaseFreedMemory();
    {
        RunState run{*source, store, options, sink, result, 0, 0, {}, {}, dialect, {}};
        for (const catalogue::Entry& entry : source->entries())
            if (entry.type == QLatin1String("VIEW")) run.viewNames.insert(entry.name.toLower(), entry.name);
        walkCatalogue(run);
    }
    // Everything the scripts need is in the store now: the source's catalogue and connection go
    // before the scripts are listed, instead of staying beside them.
    source.reset();
    runtime::releaseFreedMemory();
    if (options.view) {
        putInCreationOrder(store, sink, result, OrderKind::Views);
        listViews(store, options, result);
    }
    putInCreationOrder(store, sink, result, OrderKind::Tables);
    listTables(store, options, result);
    store.commit();
    const QString notes = publishNotesText(result);
    if (!notes.isEmpty()) sink.warning(notes);
    return result;
}

QString leftOutText(const PublishResult& result) {
    if (result.leftOut.isEmpty()) return QString();
    return QStringLiteral("Left out of the scripts: ") + result.leftOut.join(QStringLiteral("; "));
}

QString publishNotesText(const PublishResult& result) {
    QStringList lines;
    if (!result.leftOut.isEmpty()) lines << leftOutText(result);
    if (!result.withoutCascade.isEmpty())
        lines << QStringLiteral("Written without ON UPDATE CASCADE: ")
                     + result.withoutCascade.join(QStringLiteral("; "));
    if (!result.viewsAsComments.isEmpty())
        lines << QStringLiteral("%1 view(s) left as comments: ").arg(result.viewsAsComments.size())
                     + result.viewsAsComments.join(QStringLiteral("; "));
    return lines.join(u'\n');
}

QString publishTotalText(const PublishResult& result, bool tableOption) {
    const QString counts = QStringLiteral("Total: %1 tables,   %2 views.")
                               .arg(result.tableCount)
                               .arg(result.viewCount);
    if (tableOption)
        return counts + QStringLiteral("    TOTALFIELD=%1  -- DONE.").arg(result.totalFields);
    return counts + QStringLiteral(" -- DONE.  ");
}

}  // namespace qz7::publisher
