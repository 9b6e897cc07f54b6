/*
 * Runs one update from the command line. The arguments are first collected as plain texts, then
 * checked and turned into update options, which go either to a count (dry run) or to a real run.
 * The parsing steps report trouble as a returned text, where empty means success, and the first
 * complaint ends the command before anything is counted or copied. Row counts and the closing
 * message go to the output stream, complaints and errors to the error stream.
 */
#include "UpdateCommand.h"

#include "DatabaseChoice.h"
#include "OptionValues.h"
#include "Qz7Command.h"
#include "settings/Qz7Settings.h"
#include "store/StoreConnection.h"
#include "store/StoreFiles.h"
#include "store/StorePassword.h"
#include "update/UpdateRun.h"

namespace qz7::cli {

namespace {

const char* const kProgram = "qz7 update";

struct UpdateArgs {
    QString mode;
    QString from;
    QString fromStore;  // a store of the store folder, opened with the store password
    QString to;
    QString toStore;
    QString registerText;
    QString groups;
    QString storeFolder;
    bool dryRun = false;
};

// One row ties an option's name to the member it fills, so a new value option needs a field and a
// row here but no parsing code of its own.
struct ValueSpec {
    const char* name;
    // A pointer to member: it names the field without an object, and readValues applies it to the
    // UpdateArgs being filled.
    QString UpdateArgs::*field;
    bool fileForm;  // a connection text, which also comes from a file
};

const ValueSpec kValues[] = {
    {"--mode", &UpdateArgs::mode, false},
    {"--from", &UpdateArgs::from, true},
    {"--from-store", &UpdateArgs::fromStore, false},
    {"--to", &UpdateArgs::to, true},
    {"--to-store", &UpdateArgs::toStore, false},
    {"--register", &UpdateArgs::registerText, true},
    {"--groups", &UpdateArgs::groups, false},
    {"--store-folder", &UpdateArgs::storeFolder, false},
};

// The two callbacks split the work: the first claims the one switch that takes no value, the
// second stores a value in the field its table row names. Returns the complaint, empty when the
// line was read.
QString readValues(const QStringList& args, QTextStream& in, UpdateArgs& parsed) {
    OptionValues values(in);
    return readCommandLine(
        args, values, kValues,
        [&](const QString& arg) { return turnsOn(arg, "--dry-run", parsed.dryRun); },
        [&](const ValueSpec& option, const QString& value) { parsed.*option.field = value; });
}

// Compares with the decimal text of the enum values, so the match is exact: "01" or an empty text,
// as when --mode is not given, yields nullopt.
std::optional<update::Mode> modeOf(const QString& text) {
    const update::Mode modes[] = {update::Mode::CommandStore, update::Mode::SystemDatabase,
                                  update::Mode::Register};
    for (update::Mode mode : modes)
        if (text == QString::number(static_cast<int>(mode))) return mode;
    return std::nullopt;
}

// The boxes as the window has them, with the list's boxes ticked; a box of another mode's frame
// is taken and, as in the window, changes nothing.
QString readGroups(const QString& list, update::Groups& groups) {
    // Empty parts are dropped, so "code,,command" gives two names and an empty list ticks nothing.
    for (const QString& name : list.split(u',', Qt::SkipEmptyParts)) {
        // Trimming lets "code, command" work; the complaint below quotes the name untrimmed.
        const std::optional<update::Group> group = update::groupNamed(name.trimmed());
        if (!group)
            return QStringLiteral(
                       "unknown group %1; the groups are report, quickform, code, command, "
                       "accountformat, level0 to level3 and newonly")
                .arg(name);
        groups.set(*group);
    }
    return {};
}

// Fills options step by step, so after a complaint they may be half filled and must not be used.
// dryRun is written only on success.
QString parseArgs(const QStringList& args, QTextStream& in, update::UpdateOptions& options,
                  bool& dryRun) {
    UpdateArgs parsed;
    QString complaint = readValues(args, in, parsed);
    if (!complaint.isEmpty()) return complaint;
    const std::optional<update::Mode> mode = modeOf(parsed.mode);
    if (!mode) return QStringLiteral("give --mode 0, 1 or 2");
    options.mode = *mode;
    // The register mode reads the command store, not From.
    const DatabaseChoice from{parsed.from, parsed.fromStore}, to{parsed.to, parsed.toStore};
    const bool needsFrom = *mode != update::Mode::Register;
    // In register mode From may be missing, but one that is given still goes through the same
    // check.
    if (needsFrom || !from.connection.isEmpty() || !from.store.isEmpty())
        complaint = requireOneDatabase(from, QStringLiteral("--from"), QStringLiteral("--from-store"));
    // Each further check runs only while there is no complaint, so the user sees the first one.
    if (complaint.isEmpty()) complaint = requireOneDatabase(to, QStringLiteral("--to"), QStringLiteral("--to-store"));
    if (complaint.isEmpty()) complaint = readGroups(parsed.groups, options.groups);
    if (!complaint.isEmpty()) return complaint;

    const QString folder = folderOrProgram(parsed.storeFolder);
    // Stores are opened with this password, so it is set before the connection texts are built and
    // before the update runs.
    store::setStorePassword(settings::readSettings(folder).storePassword);
    options.fromText = connectionTextOf(from, folder);
    options.toText = connectionTextOf(to, folder);
    // Without a register text the command store in the store folder serves as the register.
    options.registerText =
        parsed.registerText.isEmpty()
            ? store::StoreConnectionString(store::storePath(folder, store::kCommandStore))
            : parsed.registerText;
    dryRun = parsed.dryRun;
    return {};
}

// The run's closing message goes to the terminal; progress and pointer have no place there.
class TerminalSink : public update::UpdateSink {
public:
    explicit TerminalSink(QTextStream& err) : err_(err) {}
    void progressMaximum(int) override {}
    void progressValue(int) override {}
    void busy(bool) override {}
    // Errors are printed at once. Other messages are held, a later one replacing an earlier, so
    // that runUpdateCommand can print the last one after the rows.
    void message(const QString& text, bool error) override {
        if (error)
            err_ << kProgram << ": " << text << '\n';
        else
            done = text;  // printed below the rows
    }
    QString done;

private:
    QTextStream& err_;
};

// Writes one line per table, such as "added T 12" for twelve rows in a table T.
void printRows(const update::UpdateResult& result, const char* verb, QTextStream& out) {
    for (const update::TableRows& table : result.added)
        out << verb << ' ' << table.table << ' ' << table.rows << '\n';
}

}  // namespace

QStringList updateUsage() {
    return {QStringLiteral("qz7 update --mode 0|1|2 (--from TEXT | --from-file FILE | --from-store FILE)"),
            QStringLiteral("           (--to TEXT | --to-file FILE | --to-store FILE) [--groups LIST]"),
            QStringLiteral("           [--register TEXT | --register-file FILE] [--dry-run] [--store-folder DIR]"),
            QStringLiteral("           LIST: report,quickform (mode 0), code,command,accountformat (mode 1),"),
            QStringLiteral("           level0..level3,newonly (mode 2); --from is not read in mode 2")};
}

int runUpdateCommand(const QStringList& args, QTextStream& in, QTextStream& out, QTextStream& err) {
    update::UpdateOptions options;
    bool dryRun = false;
    const QString complaint = parseArgs(args, in, options, dryRun);
    if (!complaint.isEmpty()) {
        err << kProgram << ": " << complaint << '\n';
        return kExitBadCommand;
    }
    // Counting takes no sink, so its error comes back in the result and is printed here.
    if (dryRun) {
        const update::UpdateResult counted = update::countUpdate(options);
        if (!counted.ok) {
            err << kProgram << ": " << counted.error << '\n';
            return kExitFailed;
        }
        printRows(counted, "would add", out);
        return kExitOk;
    }
    TerminalSink sink(err);
    const update::UpdateResult result = update::runUpdate(options, sink);
    // Unlike the dry run, nothing is printed here, since error messages of a real run go through
    // the sink.
    if (!result.ok) return kExitFailed;
    printRows(result, "added", out);
    // If the run gave no closing message, this prints an empty line.
    out << sink.done << '\n';
    return kExitOk;
}

}  // namespace qz7::cli
