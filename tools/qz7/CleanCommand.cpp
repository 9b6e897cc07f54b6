/*
 * Runs the key and index cleaner from the command line and turns its result into text and an exit
 * status. The arguments are parsed into a CleanArgs and checked as a whole before a setting is
 * read or a database opened. The clean function then sets the store password, works out the
 * connection text and hands the cleaner a TerminalSink, through which questions, log lines and
 * failures come back during the run. Standard input may serve either the connection text or the
 * answers to questions, not both.
 */
#include "CleanCommand.h"

#include <unistd.h>
#include <QDir>

#include "DatabaseChoice.h"
#include "OptionValues.h"
#include "Qz7Command.h"
#include "cleaner/CleanRun.h"
#include "settings/Qz7Settings.h"
#include "store/StorePassword.h"

namespace qz7::cli {

namespace {

const char* const kProgram = "qz7 clean";

struct CleanArgs {
    QString connection;
    QString sourceStore;   // --store: a store of the store folder, opened with the store password
    QString storeFolder;   // where --store and the store password setting are
    QString scriptFolder;  // where the undo script goes
    bool yes = false;
    bool connectionFromInput = false;  // the connection text came on standard input
};

// Ties an option to the CleanArgs member that receives its value, so a new text option needs just
// a member and a row in kValues.
struct ValueSpec {
    const char* name;
    QString CleanArgs::*field;
    bool fileForm = false;
};

// Only --connection has a file form. Giving --store-file therefore ends as an unknown argument.
const ValueSpec kValues[] = {
    {"--connection", &CleanArgs::connection, true},
    {"--store", &CleanArgs::sourceStore},
    {"--store-folder", &CleanArgs::storeFolder},
    {"--script-folder", &CleanArgs::scriptFolder},
};

QString requireArgs(CleanArgs& parsed, bool inputIsTerminal) {
    const QString complaint = requireOneDatabase({parsed.connection, parsed.sourceStore},
                                                 QStringLiteral("--connection"), QStringLiteral("--store"));
    if (!complaint.isEmpty()) return complaint;
    // This comes before the terminal check so that the complaint names the real cause: a
    // connection text read from a pipe would fail both. With --yes no answer is read, so neither
    // check applies.
    if (!parsed.yes && parsed.connectionFromInput)
        return QStringLiteral(
            "the connection text came on standard input, which then cannot answer "
            "the questions; give --yes");
    if (!parsed.yes && !inputIsTerminal)
        return QStringLiteral(
            "standard input is not a terminal, so the questions cannot be asked; "
            "give --yes to clean without them");
    // Folders are resolved last because an empty one may lead to the user's store folder being
    // made, which a refused command line should not cause.
    parsed.storeFolder = folderOrProgram(parsed.storeFolder);
    parsed.scriptFolder = folderOrProgram(parsed.scriptFolder);
    return {};
}

QString parseArgs(const QStringList& args, QTextStream& in, bool inputIsTerminal,
                  CleanArgs& parsed) {
    OptionValues values(in);
    const QString complaint = readCommandLine(
        args, values, kValues,
        [&](const QString& arg) { return turnsOn(arg, "--yes", parsed.yes); },
        [&](const ValueSpec& option, const QString& value) { parsed.*option.field = value; });
    if (!complaint.isEmpty()) return complaint;
    // Only --connection-file can take standard input here, so a non-empty inputTakenBy means the
    // connection text came from it. It must be set before requireArgs, which reads it.
    parsed.connectionFromInput = !values.inputTakenBy().isEmpty();
    return requireArgs(parsed, inputIsTerminal);
}

// The run on a terminal: questions on the error stream answered from standard input (or by
// --yes), the log on standard output, failures on the error stream.
class TerminalSink : public cleaner::CleanSink {
public:
    TerminalSink(bool yes, QTextStream& in, QTextStream& out, QTextStream& err)
        : yes_(yes), in_(in), out_(out), err_(err) {}

    bool ask(const QString& question, Question kind) override {
        if (yes_) {
            // A run that cannot be undone says so even when nobody is asked.
            if (kind == Question::Irreversible)
                err_ << kProgram << ": " << question << " (--yes: going on)\n";
            err_.flush();
            return true;
        }
        err_ << question << " [y/N] ";
        // The stream is buffered, so without the flush the program could wait for an answer to a
        // question not yet displayed.
        err_.flush();
        // At the end of input readLine gives a null text, which matches neither word and so counts
        // as no. " Y " and "YES" are accepted, since blanks are trimmed and case is ignored.
        const QString answer = in_.readLine().trimmed();
        return answer.compare(QLatin1String("y"), Qt::CaseInsensitive) == 0 ||
               answer.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
    }
    void showStartTime() override {}
    void showEndTime() override {}
    void busy(bool) override {}
    void remark(const QString&) override {}
    void log(const QString& line) override {
        out_ << line << '\n';
        out_.flush();
    }
    void pump() override {}
    // Messages that are not errors are dropped; the summary of a finished run is printed by clean
    // instead.
    void message(const QString& text, bool error) override {
        if (error) err_ << kProgram << ": " << text << '\n';
    }

private:
    bool yes_;
    QTextStream& in_;
    QTextStream& out_;
    QTextStream& err_;
};

int clean(const CleanArgs& args, QTextStream& in, QTextStream& out, QTextStream& err) {
    // The password comes from the settings of the chosen store folder and is set before the run
    // starts, so that a store named by --store can be opened with it.
    store::setStorePassword(settings::readSettings(args.storeFolder).storePassword);
    const QString connection = connectionTextOf({args.connection, args.sourceStore}, args.storeFolder);
    TerminalSink sink(args.yes, in, out, err);
    const cleaner::CleanResult result =
        cleaner::runClean(connection, {args.scriptFolder, QDir::homePath()}, sink);
    switch (result.outcome) {
        case cleaner::CleanResult::Outcome::Done:
            out << "Removed " << result.removed << " keys and indexes.\n";
            if (!result.undoScript.isEmpty()) out << "Undo script: " << result.undoScript << '\n';
            return kExitOk;
        case cleaner::CleanResult::Outcome::NotStarted:
        case cleaner::CleanResult::Outcome::Stopped:
            err << kProgram << ": nothing was changed.\n";
            return kExitFailed;
        // A failed run may have left changes behind, so it leaves the switch and the closing line
        // depends on keptChanges.
        case cleaner::CleanResult::Outcome::Failed:
            break;
    }
    // Otherwise the failure's message has said what stays changed.
    if (result.keptChanges.isEmpty()) err << kProgram << ": nothing was changed.\n";
    return kExitFailed;
}

}  // namespace

QStringList cleanUsage() {
    return {QStringLiteral(
                "qz7 clean (--connection-file FILE | --connection TEXT | --store FILE) [--yes]"),
            QStringLiteral("          [--store-folder DIR] [--script-folder DIR]")};
}

int runCleanCommand(const QStringList& args, QTextStream& in, QTextStream& out, QTextStream& err,
                    bool inputIsTerminal) {
    CleanArgs parsed;
    const QString complaint = parseArgs(args, in, inputIsTerminal, parsed);
    if (!complaint.isEmpty()) {
        err << kProgram << ": " << complaint << '\n';
        return kExitBadCommand;
    }
    return clean(parsed, in, out, err);
}

int runCleanCommand(const QStringList& args, QTextStream& in, QTextStream& out, QTextStream& err) {
    // This asks about the process's own descriptor, not about `in`. A caller that passes some
    // other stream should use the overload that takes inputIsTerminal.
    return runCleanCommand(args, in, out, err, isatty(STDIN_FILENO) == 1);
}

}  // namespace qz7::cli
