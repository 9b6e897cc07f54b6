/*
 * Imports a Jet database file into a new store and prints what was carried over. Parsing separates
 * the two file names from the optional source password and makes both paths absolute. The
 * destination's folder then governs the rest: its stores are recovered, its settings give the
 * store password, and it is locked for writing while the import runs.
 */
#include "ImportCommand.h"

#include <QFileInfo>
#include <optional>

#include "OptionValues.h"
#include "Qz7Command.h"
#include "StoreRecovery.h"
#include "db/Error.h"
#include "import/JetImport.h"
#include "settings/Qz7Settings.h"
#include "db/NativePath.h"
#include "store/StoreFolderLock.h"

namespace qz7::cli {

namespace {

const char* const kProgram = "qz7 store import";

struct ImportArgs {
    QString source;
    QString destination;
    // Unset means that the option was not given. An empty password is a value of its own and does
    // not fall back to the store password.
    std::optional<QString> sourcePassword;
};

// Returns an empty text or the complaint about the command line.
QString parseArgs(const QStringList& args, QTextStream& in, ImportArgs& parsed) {
    OptionValues values(in);
    QStringList positional;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--source-password")) {
            // takePassword moves i past the argument it used, so the password is not counted as a
            // file name. In "--source-password a.mdb b" it takes a.mdb, and the count check then
            // complains of 1 argument.
            parsed.sourcePassword = values.takePassword(args, i);
            if (!parsed.sourcePassword) return values.complaint();
        } else if (arg.startsWith(QLatin1String("--"))) {
            return QStringLiteral("unknown option %1").arg(arg);
        } else {
            positional << arg;
        }
    }
    if (positional.size() != 2)
        return QStringLiteral("expected SOURCE.mdb and DEST, got %1 arguments")
            .arg(positional.size());
    parsed.source = QFileInfo(positional.at(0)).absoluteFilePath();  // messages name them in full
    parsed.destination = QFileInfo(positional.at(1)).absoluteFilePath();
    return {};
}

void printResult(const import::JetImportResult& result, const ImportArgs& args, QTextStream& out) {
    // The total is kept in 64 bits because it adds up the rows of all tables.
    qint64 rows = 0;
    for (const auto& table : result.tables) {
        out << table.table << ": " << table.rows << (table.rows == 1 ? " row" : " rows") << '\n';
        rows += table.rows;
    }
    for (const auto& view : result.skippedViews)
        out << "view " << view.view << ": skipped, SQLite does not accept it: " << view.reason
            << '\n';
    out << "Imported " << result.tables.size() << " tables (" << rows << " rows) and "
        << result.views.size() << " views from " << db::nativePath(args.source)
        << " into " << db::nativePath(args.destination) << "; "
        << result.skippedViews.size() << " views skipped.\n";
}

}  // namespace

QString importUsage() {
    return QStringLiteral("qz7 store import SOURCE.mdb DEST [--source-password [-|PASSWORD]]");
}

int runImportCommand(const QStringList& args, QTextStream& in, QTextStream& out, QTextStream& err) {
    ImportArgs parsed;
    const QString complaint = parseArgs(args, in, parsed);
    if (!complaint.isEmpty()) {
        err << kProgram << ": " << complaint << '\n';
        return kExitBadCommand;
    }
    if (!recoverStores(QFileInfo(parsed.destination).absolutePath(), kProgram, err))
        return kExitFailed;
    const QString storePassword =
        settings::readSettings(QFileInfo(parsed.destination).absolutePath()).storePassword;
    try {
        // The lock lives until the try block is left, by return or by exception, so it covers the
        // import and the printing of its result.
        const store::StoreFolderLock lock(QFileInfo(parsed.destination).absolutePath(),
                                          store::StoreFolderLock::Access::Write);
        const import::JetImportResult result =
            import::importJetFile(parsed.source, parsed.sourcePassword.value_or(storePassword),
                                  parsed.destination, storePassword);
        printResult(result, parsed, out);
        return kExitOk;
    } catch (const db::Error& e) {
        err << kProgram << ": Error " << e.number() << ": " << e.text() << '\n';
        return kExitFailed;
    }
}

}  // namespace qz7::cli
