#include "PublishRun.h"

#include "catalogue/SchemaCatalogue.h"
#include "db/Open.h"

namespace qz7::publisher {

namespace {

// The catalogue walk, in the catalogue's own order. Each entry shows its place in the remark
// and lets the window repaint before it is examined. Recording tables and views in the
// catalogue store and generating their scripts belong inside this walk.
void walkCatalogue(catalogue::SchemaCatalogue& source, const PublishOptions& options,
                   PublishSink& sink, PublishResult& result) {
    const std::vector<catalogue::Entry>& entries = source.entries();
    const int total = static_cast<int>(entries.size());
    int counter = 0;
    for (const catalogue::Entry& entry : entries) {
        ++counter;
        sink.remark(QStringLiteral("Generate Table/View %1/%2").arg(counter).arg(total));
        sink.pump();
        if (entry.type == QLatin1String("VIEW")) {
            if (options.view) ++result.viewCount;
        } else if (entry.type == QLatin1String("TABLE")) {
            ++result.tableCount;
        }
    }
}

}  // namespace

PublishResult runPublish(const QString& connectionText, const PublishOptions& options,
                         [[maybe_unused]] const QString& storeFolder, PublishSink& sink) {
    PublishResult result;
    if (connectionText.isEmpty()) return result;
    const std::unique_ptr<catalogue::SchemaCatalogue> source =
        catalogue::openCatalogue(db::open(connectionText));
    // Before the walk: open the catalogue store in storeFolder, begin its transaction and empty it.
    walkCatalogue(*source, options, sink, result);
    // After the walk: the view and table orderings, the creation-order listings, then the commit.
    return result;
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
