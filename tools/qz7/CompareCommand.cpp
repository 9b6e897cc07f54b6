/*
 * Compares the tables of two databases and reports the differences through both its output and its
 * exit status. Parsing fills one DatabaseChoice for each side, and each must name exactly one
 * database. The run delivers its lines to a LineCollector, and they are sorted and printed after
 * it ends. Errors go to the error stream, so standard output holds result lines alone.
 */
#include "CompareCommand.h"

#include <exception>

#include "DatabaseChoice.h"
#include "OptionValues.h"
#include "Qz7Command.h"
#include "compare/CompareLines.h"
#include "compare/TableComparison.h"
#include "settings/Qz7Settings.h"
#include "store/StorePassword.h"

namespace qz7::cli {

namespace {

const char* const kProgram = "qz7 compare";

// These statuses are particular to this command: 1 means that differences were found, so failures
// and a wrong command line share 2.
constexpr int kNoDifference = 0;
constexpr int kDifferences = 1;
constexpr int kFailed = 2;

struct CompareArgs {
    DatabaseChoice from;
    DatabaseChoice to;
    QString storeFolder;
    bool fields = false;
};

// Options that take the next argument as their value; a connection text also has its file form.
struct ValueSpec {
    const char* name;
    // Two member pointers lead to the target: side picks the database and field the text within
    // it. For --to-store, parsed.*side.*field is parsed.to.store.
    QString DatabaseChoice::*field;
    DatabaseChoice CompareArgs::*side;
    bool fileForm;
};

const ValueSpec kValues[] = {
    {"--from", &DatabaseChoice::connection, &CompareArgs::from, true},
    {"--from-store", &DatabaseChoice::store, &CompareArgs::from, false},
    {"--to", &DatabaseChoice::connection, &CompareArgs::to, true},
    {"--to-store", &DatabaseChoice::store, &CompareArgs::to, false},
    {"--store-folder", nullptr, nullptr, false},  // of the whole run, not of a side
};

QString parseArgs(const QStringList& args, QTextStream& in, CompareArgs& parsed) {
    OptionValues values(in);
    const QString complaint = readCommandLine(
        args, values, kValues,
        [&](const QString& arg) { return turnsOn(arg, "--fields", parsed.fields); },
        [&](const ValueSpec& option, const QString& value) {
            // A null field marks --store-folder, the row that belongs to neither side; following
            // its pointers would be undefined.
            if (option.field)
                parsed.*option.side.*option.field = value;
            else
                parsed.storeFolder = value;
        });
    if (!complaint.isEmpty()) return complaint;
    // The pairs hold pointers, so the check sees the parsed sides without copying them. From is
    // checked first, so when both sides are wrong the complaint is about --from.
    for (const auto& [side, name] :
         {std::pair{&parsed.from, "from"}, std::pair{&parsed.to, "to"}}) {
        const QString complaint = requireOneDatabase(*side, QStringLiteral("--%1").arg(QLatin1String(name)),
                                                     QStringLiteral("--%1-store").arg(QLatin1String(name)));
        if (!complaint.isEmpty()) return complaint;
    }
    parsed.storeFolder = folderOrProgram(parsed.storeFolder);
    return {};
}

// Keeps the lines; they are printed sorted once the run has ended, also when it failed.
class LineCollector : public compare::CompareSink {
public:
    // The run can discard what it has delivered so far, so the collected lines are final only once
    // it has ended.
    void clearLines() override { lines.clear(); }
    void addLine(const QString& line) override { lines << line; }
    QStringList lines;
};

int compare(const CompareArgs& args, QTextStream& out, QTextStream& err) {
    store::setStorePassword(settings::readSettings(args.storeFolder).storePassword);
    compare::CompareOptions options;
    options.fromText = connectionTextOf(args.from, args.storeFolder);
    options.toText = connectionTextOf(args.to, args.storeFolder);
    options.compareFieldCounts = args.fields;
    LineCollector collector;
    // Failure is the starting value, and only a run that returns normally replaces it. Both
    // handlers can thus just report the error and leave the status at 2.
    int status = kFailed;
    try {
        compare::runTableComparison(options, collector);
        status = collector.lines.isEmpty() ? kNoDifference : kDifferences;
    } catch (const db::Error& error) {
        // The run names the side at fault; the layer's texts never hold a password.
        err << kProgram << ": Error " << error.number() << ": " << error.text() << '\n';
    } catch (const std::exception& error) {
        err << kProgram << ": Error: " << QString::fromLocal8Bit(error.what()) << '\n';
    }
    // Lines gathered before a failure are printed too, so output alone does not prove a complete
    // comparison; the status does.
    for (const QString& line : compare::sortedLines(collector.lines)) out << line << '\n';
    return status;
}

}  // namespace

QStringList compareUsage() {
    return {QStringLiteral("qz7 compare (--from-file FILE | --from TEXT | --from-store FILE)"),
            QStringLiteral("            (--to-file FILE | --to TEXT | --to-store FILE)"),
            QStringLiteral("            [--fields] [--store-folder DIR]")};
}

int runCompareCommand(const QStringList& args, QTextStream& in, QTextStream& out,
                      QTextStream& err) {
    CompareArgs parsed;
    const QString complaint = parseArgs(args, in, parsed);
    if (complaint.isEmpty()) return compare(parsed, out, err);
    err << kProgram << ": " << complaint << '\n';
    printUsage(compareUsage(), err);
    return kFailed;
}

}  // namespace qz7::cli
