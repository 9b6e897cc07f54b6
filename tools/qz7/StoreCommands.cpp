/*
 * Runs the store subcommands that work on one folder, driven by a table that says which flags each
 * accepts and whether it takes a new password. Control passes from the table lookup to the parser,
 * then to the recovery of an interrupted password change, and only then to the subcommand, which
 * reads the folder's settings itself. The store layer does the work and hands back reports, which
 * become lines on out and an exit status. The import and where subcommands branch off before this
 * path.
 */
#include "StoreCommands.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

#include "ImportCommand.h"
#include "OptionValues.h"
#include "Qz7Command.h"
#include "StoreRecovery.h"
#include "settings/Qz7Settings.h"
#include "store/StoreAdmin.h"
#include "store/StoreFiles.h"
#include "store/StoreFolder.h"

namespace qz7::cli {

namespace {

using store::StoreReport;
using store::StoreStatus;

// A store subcommand's command line: one folder and its options.
struct StoreArgs {
    QString folder;
    bool sample = false;
    bool keepExisting = false;
    // Without a value the option was not given, which the parser refuses; an empty text counts as
    // given and is turned down later, in runRekey.
    std::optional<QString> newPassword;
};

// Ties an option's spelling to the flag it sets, so the parser handles each subcommand's options
// without knowing them.
struct OptionSpec {
    const char* name;
    bool StoreArgs::*flag;
};

const char* const kProgram = "qz7 store";

// Parses DIR and the options the subcommand allows; returns an empty text or the complaint.
QString parseArgs(const QStringList& args, const std::vector<OptionSpec>& options,
                  bool takesNewPassword, QTextStream& in, StoreArgs& parsed) {
    OptionValues values(in);
    QStringList positional;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (takesNewPassword && arg == QLatin1String("--new-password")) {
            parsed.newPassword = values.takePassword(args, i);
            if (!parsed.newPassword) return values.complaint();
            continue;
        }
        // Only a double dash marks an option, so "init DIR -x" has two positional arguments and
        // ends with "expected one folder, got 2 arguments".
        if (!arg.startsWith(QLatin1String("--"))) {
            positional << arg;
            continue;
        }
        bool known = false;
        // The chained assignment sets the flag and known together. Flags are only switched on, so
        // giving an option twice changes nothing.
        for (const OptionSpec& option : options)
            if (arg == QLatin1String(option.name)) parsed.*option.flag = known = true;
        if (!known) return QStringLiteral("unknown option %1").arg(arg);
    }
    // Counted after the loop, so options may stand before or after the folder.
    if (positional.size() != 1)
        return QStringLiteral("expected one folder, got %1 arguments").arg(positional.size());
    if (takesNewPassword && !parsed.newPassword)
        return QStringLiteral("--new-password is required");
    parsed.folder = QFileInfo(positional.first()).absoluteFilePath();  // messages name it in full
    return {};
}

QString shownFolder(const QString& folder) {
    return QDir::toNativeSeparators(folder);
}

// Any count but 1 takes the plural: "0 tables", "1 table", "2 tables".
QString counted(int count, const char* noun) {
    return QStringLiteral("%1 %2%3").arg(count).arg(QLatin1String(noun),
                                                    count == 1 ? QString() : QStringLiteral("s"));
}

QString statusText(const StoreReport& report) {
    // There is no default case, so a compiler that warns about unhandled enumerators can point
    // here when a status is added; the empty text below covers a value outside the list.
    switch (report.status) {
        case StoreStatus::Ok:
            return QStringLiteral("ok, %1, %2")
                .arg(counted(report.tables, "table"), counted(report.views, "view"));
        case StoreStatus::Missing:
            return QStringLiteral("missing");
        case StoreStatus::Unreadable:
            return QStringLiteral("does not open: ") + report.detail;
        case StoreStatus::Created:
            return QStringLiteral("created");
        case StoreStatus::Kept:
            return QStringLiteral("kept, it exists already");
        case StoreStatus::Rekeyed:
            return QStringLiteral("re-encrypted with the new password");
    }
    return {};
}

void printReports(const std::vector<StoreReport>& reports, QTextStream& out) {
    for (const StoreReport& report : reports)
        out << report.file << ": " << statusText(report) << '\n';
}

int countStatus(const std::vector<StoreReport>& reports, StoreStatus status) {
    int count = 0;
    for (const StoreReport& report : reports) count += report.status == status ? 1 : 0;
    return count;
}

// Returns the status as well as printing, so a caller can report and leave in one statement.
int failWith(QTextStream& err, const QString& subcommand, const QString& message) {
    err << kProgram << ' ' << subcommand << ": " << message << '\n';
    return kExitFailed;
}

// ---- subcommands ----

int runInit(const StoreArgs& args, QTextStream&, QTextStream& out, QTextStream& err) {
    // This form is for messages only; the store layer is given args.folder.
    const QString folder = shownFolder(args.folder);
    const auto result =
        store::initStores(args.folder, settings::readSettings(args.folder).storePassword,
                          args.sample, args.keepExisting);
    // This case comes before the general failure because it can name the stores in the way and the
    // option that helps. With --keep-existing, existing stores are no reason to fail, so a failure
    // then falls through to the general text.
    if (!result.ok && !args.keepExisting && !result.existing.isEmpty())
        return failWith(
            err, QStringLiteral("init"),
            QStringLiteral("%1 exist already in %2; nothing was created. Add --keep-existing to "
                           "create only the missing stores.")
                .arg(result.existing.join(QStringLiteral(", ")), folder));
    if (!result.ok)
        return failWith(err, QStringLiteral("init"),
                        QStringLiteral("%1 Nothing was created in %2.").arg(result.error, folder));
    printReports(result.stores, out);
    out << "Stores in " << folder << ": " << countStatus(result.stores, StoreStatus::Created)
        << " created" << (args.sample ? " with sample data" : "") << ", "
        << countStatus(result.stores, StoreStatus::Kept) << " kept.\n";
    return kExitOk;
}

int runCheck(const StoreArgs& args, QTextStream&, QTextStream& out, QTextStream& err) {
    const QString folder = shownFolder(args.folder);
    // The folder is tested before its settings and stores are read, so a problem with it gives one
    // message and no store lines.
    if (const QString problem = store::storeFolderProblem(args.folder); !problem.isEmpty())
        return failWith(err, QStringLiteral("check"), problem);
    const auto result =
        store::checkStores(args.folder, settings::readSettings(args.folder).storePassword);
    // Printed before the result is judged, so a failed check still shows the state of each
    // reported store.
    printReports(result.stores, out);
    const int missing = countStatus(result.stores, StoreStatus::Missing);
    const int unreadable = countStatus(result.stores, StoreStatus::Unreadable);
    if (result.ok) {
        out << "Every store in " << folder << " opens.\n";
        return kExitOk;
    }
    out << "Stores in " << folder << ": " << missing << " missing, " << unreadable
        << " do not open.\n";
    return kExitFailed;
}

// Called only after a successful rekey, when the stores already need the new password. The reader
// must learn which place holds the setting, because later commands take the password from the
// settings.
void reportPasswordSetting(const store::RekeyResult& result, const QString& folder,
                           QTextStream& out) {
    if (result.environmentOverrides)
        out << "QZ7_STORE_PASSWORD is set in the environment, so qz7.ini in " << shownFolder(folder)
            << " was not changed: the administrator must set QZ7_STORE_PASSWORD to the new "
               "password before the programs run again.\n";
    else
        out << "The new password is recorded in "
            << QDir::toNativeSeparators(settings::settingsFilePath(folder)) << ".\n";
}

int runRekey(const StoreArgs& args, QTextStream&, QTextStream& out, QTextStream& err) {
    const QString folder = shownFolder(args.folder);
    const QString newPassword = args.newPassword.value_or(QString());
    // The parser has made sure the option was given, so this catches an empty value. It counts as
    // a wrong command line, not as failed work, and therefore also brings up the usage.
    if (newPassword.isEmpty()) {
        err << kProgram << " rekey: the new password is empty\n";
        return kExitBadCommand;
    }
    // Read before rekeyStores, which may record the new password in the settings in place of this
    // one.
    const QString oldPassword = settings::readSettings(args.folder).storePassword;
    if (newPassword == oldPassword) {
        out << "The new password is the stores' current password; nothing was changed in " << folder
            << ".\n";
        return kExitOk;
    }
    const auto result = store::rekeyStores(args.folder, oldPassword, newPassword);
    if (!result.ok) {
        // Both additions are empty when they do not apply and begin with a space when they do, so
        // the three parts join without stray gaps.
        const QString missing = result.missing.isEmpty()
                                    ? QString()
                                    : QStringLiteral(
                                          " Missing: %1; create them first with "
                                          "\"qz7 store init DIR --keep-existing\".")
                                          .arg(result.missing.join(QStringLiteral(", ")));
        // The result says whether the stores keep their old password; a change cut short is
        // finished or undone by the next store command.
        const QString unfinished =
            result.unfinished
                ? QStringLiteral(" Run \"qz7 store check %1\" to finish or undo it.").arg(folder)
                : QString();
        return failWith(err, QStringLiteral("rekey"),
                        QStringLiteral("%1%2%3").arg(result.error, missing, unfinished));
    }
    printReports(result.stores, out);
    reportPasswordSetting(result, args.folder, out);
    // The stores are already re-encrypted at this point, so values left behind are listed on err
    // while the command still succeeds.
    if (!result.unreadableValues.isEmpty())
        err << kProgram << " rekey: these passwords did not decipher with the old store password and "
                           "were left as they were; enter them again: "
            << result.unreadableValues.join(QStringLiteral(", ")) << "\n";
    return kExitOk;
}

// The shared handler signature lets the dispatch call any row alike, which is why the handlers
// take an input stream they leave unnamed.
struct Subcommand {
    const char* name;
    std::vector<OptionSpec> options;
    bool takesNewPassword;
    int (*run)(const StoreArgs&, QTextStream&, QTextStream&, QTextStream&);
};

// Built on the first call and kept for the life of the program, so references to its rows and
// option lists stay valid.
const std::vector<Subcommand>& subcommands() {
    static const std::vector<Subcommand> table{
        {"init",
         {{"--sample", &StoreArgs::sample}, {"--keep-existing", &StoreArgs::keepExisting}},
         false,
         runInit},
        {"check", {}, false, runCheck},
        {"rekey", {}, true, runRekey},
    };
    return table;
}

}  // namespace

// Kept by hand apart from the table above: a subcommand or option added there has to be added here
// too.
QStringList storeUsage() {
    return {QStringLiteral("qz7 store init DIR [--sample] [--keep-existing]"),
            QStringLiteral("qz7 store check DIR"),
            QStringLiteral("qz7 store rekey DIR --new-password [-|PASSWORD]"), importUsage(),
            QStringLiteral("qz7 store where")};
}

int runStoreCommand(const QStringList& args, QTextStream& in, QTextStream& out, QTextStream& err) {
    if (!args.isEmpty() && args.first() == QLatin1String("import"))
        return runImportCommand(args.mid(1), in, out, err);  // takes a file and a store, not a folder
    // The whole list is compared, so "where" must stand alone; "where x" matches no table row and
    // ends as a wrong command line.
    if (args == QStringList{QStringLiteral("where")}) {
        out << QDir::toNativeSeparators(store::storeFolder()) << '\n';
        return kExitOk;
    }
    for (const Subcommand& subcommand : subcommands()) {
        // The empty test has to come first, because first() needs a list with at least one
        // element.
        if (args.isEmpty() || args.first() != QLatin1String(subcommand.name)) continue;
        StoreArgs parsed;
        const QString complaint =
            parseArgs(args.mid(1), subcommand.options, subcommand.takesNewPassword, in, parsed);
        if (!complaint.isEmpty()) {
            err << kProgram << ' ' << subcommand.name << ": " << complaint << '\n';
            return kExitBadCommand;
        }
        // Recovery needs the parsed folder and must precede the subcommand, since finishing or
        // undoing a password change decides which password opens the stores. It is also how "store
        // check" completes a change cut short.
        if (!recoverStores(parsed.folder, kProgram, err)) return kExitFailed;
        return subcommand.run(parsed, in, out, err);
    }
    // Reached with no subcommand or an unknown one. Nothing is printed here, as the status alone
    // makes the top-level run show the usage.
    return kExitBadCommand;
}

}  // namespace qz7::cli
