#include "PublishCommand.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <exception>
#include <functional>
#include <memory>

#include "DatabaseChoice.h"
#include "OptionValues.h"
#include "Qz7Command.h"
#include "StoreRecovery.h"
#include "catalogue/SchemaCatalogue.h"
#include "db/Error.h"
#include "db/Open.h"
#include "publisher/CheckTable.h"
#include "publisher/DataScript.h"
#include "publisher/DependencyOrder.h"
#include "publisher/ListFile.h"
#include "publisher/PublishOutputs.h"
#include "publisher/PublishRun.h"
#include "publisher/PublishScriptFile.h"
#include "publisher/TableRegisterExport.h"
#include "runtime/FreedMemory.h"
#include "runtime/TextFileWriter.h"
#include "settings/Qz7Settings.h"
#include "store/StorePassword.h"

namespace qz7::cli {

namespace {

using publisher::PublishOptions;

const char* const kProgram = "qz7 publish";

struct PublishArgs {
    QString connection;
    QString sourceStore;  // --store: a store of the store folder, opened with the store password
    QString out;
    QString storeFolder;
    QString list;         // --list: the list file
    QString listOrder;    // --list-order: which list; the window's default when not given
    QString exportStore;  // --export-command-store: the command store that registers the tables
    QList<OptionValues::FileRead> filesRead;  // --connection-file FILE
    publisher::TableListChoice listChoice = publisher::TableListChoice::SortRelation;
    PublishOptions options;  // starts as the publisher window starts
    QString batchSeparator = options.batchSeparator;
    QString kind = options.kind;
    bool data = false;  // --data: the rows too, as INSERT statements
};

// --NAME switches an option on, --no-NAME off.
struct SwitchSpec {
    const char* name;
    bool PublishOptions::*flag;
};

const SwitchSpec kSwitches[] = {
    {"table", &PublishOptions::table},    {"pk", &PublishOptions::primaryKey},
    {"pk-fix", &PublishOptions::pkField}, {"fk", &PublishOptions::foreignKey},
    {"fk-fix", &PublishOptions::fkField}, {"index", &PublishOptions::index},
    {"view", &PublishOptions::view},      {"datatype", &PublishOptions::dataType},
};

// The kind as the kind list spells it, or nothing when the list has no such kind.
QString knownKind(const QString& kind) {
    for (const QString& known : publisher::databaseKinds())
        if (known.compare(kind, Qt::CaseInsensitive) == 0) return known;
    return {};
}

// Options that take the next argument as their value; one that takes a connection text also has
// its file form (OptionValues).
struct ValueSpec {
    const char* name;
    QString PublishArgs::*field;
    bool fileForm = false;
};

const ValueSpec kValues[] = {
    {"--connection", &PublishArgs::connection, true},
    {"--store", &PublishArgs::sourceStore},
    {"--out", &PublishArgs::out},
    {"--store-folder", &PublishArgs::storeFolder},
    {"--batch-separator", &PublishArgs::batchSeparator},
    {"--kind", &PublishArgs::kind},
    {"--list", &PublishArgs::list},
    {"--list-order", &PublishArgs::listOrder},
    {"--export-command-store", &PublishArgs::exportStore},
};

bool applySwitch(const QString& arg, PublishOptions& options) {
    for (const SwitchSpec& spec : kSwitches) {
        const QString name = QLatin1String(spec.name);
        const bool on = arg == QStringLiteral("--") + name;
        if (!on && arg != QStringLiteral("--no-") + name) continue;
        options.*spec.flag = on;
        return true;
    }
    return false;
}

QString absolutePath(const QString& path) {
    return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
}

QString requireListArgs(PublishArgs& parsed) {
    if (parsed.listOrder.isEmpty()) return {};
    if (parsed.list.isEmpty()) return QStringLiteral("--list-order needs --list FILE");
    const auto choice = publisher::tableListChoiceNamed(parsed.listOrder);
    if (!choice)
        return QStringLiteral("unknown --list-order %1; one of %2")
            .arg(parsed.listOrder, publisher::tableListChoiceNames().join(QStringLiteral(", ")));
    parsed.listChoice = *choice;
    return {};
}

QString requireArgs(PublishArgs& parsed) {
    const QString complaint = requireOneDatabase({parsed.connection, parsed.sourceStore},
                                                 QStringLiteral("--connection"), QStringLiteral("--store"));
    if (!complaint.isEmpty()) return complaint;
    if (parsed.out.isEmpty()) return QStringLiteral("--out FILE is required");
    parsed.options.kind = knownKind(parsed.kind);
    if (parsed.options.kind.isEmpty())
        return QStringLiteral("unknown --kind %1; one of %2")
            .arg(parsed.kind, publisher::databaseKinds().join(QStringLiteral(", ")));
    parsed.options.batchSeparator = parsed.batchSeparator;
    if (parsed.data && parsed.options.kind != QLatin1String("MSSQL"))
        return QStringLiteral("--data writes the rows for SQL Server scripts (--kind MSSQL) only");
    const QString listComplaint = requireListArgs(parsed);
    if (!listComplaint.isEmpty()) return listComplaint;
    // Messages name the files in full.
    for (QString PublishArgs::*file :
         {&PublishArgs::out, &PublishArgs::list, &PublishArgs::exportStore})
        parsed.*file = absolutePath(parsed.*file);
    parsed.storeFolder = folderOrProgram(parsed.storeFolder);
    return {};
}

QString parseArgs(const QStringList& args, QTextStream& in, PublishArgs& parsed) {
    OptionValues values(in);
    const QString complaint = readCommandLine(
        args, values, kValues,
        [&](const QString& arg) {
            if (arg == QLatin1String("--data")) return parsed.data = true;
            return applySwitch(arg, parsed.options);
        },
        [&](const ValueSpec& option, const QString& value) { parsed.*option.field = value; });
    parsed.filesRead = values.filesRead();
    return complaint.isEmpty() ? requireArgs(parsed) : complaint;
}

// Progress on the error stream, sparsely: the first remark of each phase (the walk, each
// ordering) and then at most one a second, so a long run shows it is alive without flooding.
class ProgressPrinter : public publisher::PublishSink {
public:
    explicit ProgressPrinter(QTextStream& err) : err_(err) { clock_.start(); }
    ~ProgressPrinter() override { flushLast(); }

    void remark(const QString& text) override {
        const QString phase = phaseOf(text);
        if (phase == phase_ && clock_.elapsed() < 1000) {
            last_ = text;  // shown when the phase ends, so its final count is seen
            return;
        }
        if (phase != phase_) flushLast();
        phase_ = phase;
        clock_.restart();
        print(text);
    }
    void pump() override {}
    // Never held back: what the run left out has to be seen.
    void warning(const QString& text) override {
        flushLast();
        for (const QString& line : text.split(u'\n')) print(line);
    }

private:
    void print(const QString& text) {
        err_ << kProgram << ": " << text << '\n';
        err_.flush();
        last_.clear();
    }
    void flushLast() {
        if (!last_.isEmpty()) print(last_);
    }

    // The remark without its trailing counters ("Generate Table/View 12/300" -> "Generate
    // Table/View").
    static QString phaseOf(const QString& text) {
        int end = text.size();
        while (end > 0 && (text.at(end - 1).isDigit() || text.at(end - 1) == u'/')) --end;
        return text.left(end).trimmed();
    }

    QTextStream& err_;
    QElapsedTimer clock_;
    QString phase_;
    QString last_;
};

void reportCycles(const publisher::PublishResult& result, QTextStream& err) {
    if (result.cycles.isEmpty()) return;
    err << kProgram << ": " << publisher::cycleText(result.cycles) << '\n'
        << kProgram << ": the creation order is incomplete\n";
}

// Runs one file write (or the check of the outputs); a file that cannot be written is reported
// with its path and the reason.
bool writeFile(QTextStream& err, const std::function<void()>& write) {
    try {
        write();
        return true;
    } catch (const runtime::TextFileError& error) {
        err << kProgram << ": cannot write " << error.path() << ": " << error.reason() << '\n';
        return false;
    }
}

// The files the command writes, named in messages by their options.
QList<publisher::PublishOutput> outputsOf(const PublishArgs& args) {
    QList<publisher::PublishOutput> outputs{{args.out, QStringLiteral("the script file (--out)")}};
    if (!args.list.isEmpty()) outputs.append({args.list, QStringLiteral("the list file (--list)")});
    if (!args.exportStore.isEmpty())
        outputs.append({args.exportStore,
                        QStringLiteral("the command store (--export-command-store)"), true});
    return outputs;
}

// What the command reads besides the source and the store folder: no output may replace it.
publisher::OtherInputs otherInputsOf(const PublishArgs& args) {
    publisher::OtherInputs other{{}, folderOrProgram(QString())};
    for (const OptionValues::FileRead& file : args.filesRead)
        other.files.append(
            {file.path, QStringLiteral("the connection file (%1)").arg(file.option)});
    return other;
}

// The check listing of the source as Check Table lists it with Wrong Only off.
QString checkListing(const QString& connection) {
    const std::unique_ptr<catalogue::SchemaCatalogue> source =
        catalogue::openCatalogue(db::open(connection));
    return publisher::checkCatalogue(*source, false).listing;
}

bool writeList(const PublishArgs& args, const QString& connection,
               const publisher::PublishResult& result, const runtime::TextFileWriter& writer,
               QTextStream& err) {
    const bool check = args.listChoice == publisher::TableListChoice::CheckTool;
    const publisher::TableListTexts lists =
        publisher::tableListTexts(result, check ? checkListing(connection) : QString());
    return writeFile(err,
                     [&] { publisher::writeTableList(writer, args.list, lists, args.listChoice); });
}

int publish(const PublishArgs& args, QTextStream& out, QTextStream& err) {
    if (!recoverStores(args.storeFolder, kProgram, err)) return kExitFailed;
    const settings::Qz7Settings configured = settings::readSettings(args.storeFolder);
    store::setStorePassword(configured.storePassword);
    const QString connection = connectionTextOf({args.connection, args.sourceStore}, args.storeFolder);
    // Refused before the run replaces the catalogue store: an output that would destroy an
    // input, or that could not be written at the end.
    if (!writeFile(err, [&] {
            publisher::checkPublishOutputs(connection, args.storeFolder, outputsOf(args),
                                           otherInputsOf(args));
        }))
        return kExitFailed;
    ProgressPrinter progress(err);
    publisher::PublishResult result =
        publisher::runPublish(connection, args.options, args.storeFolder, progress);
    // The run's store rows and lists are gone: their blocks go back to the system before the
    // script file is made, instead of staying in the process beside it.
    runtime::releaseFreedMemory();
    if (args.data) {
        const db::ConnectionPtr source = db::open(connection);
        result.data = publisher::dataScript(*source, result.tableNames, args.options.batchSeparator);
    }
    const publisher::ScriptFile script =
        publisher::takeScriptFile(result, publisher::scriptSections(args.options), args.options.kind);
    const runtime::TextFileWriter writer(configured.fileEncoding);
    if (!writeFile(err, [&] { writer.write(args.out, script.text); })) return kExitFailed;
    const QString commented = publisher::commentedStatementsRemark(script, args.options.kind);
    if (!commented.isEmpty()) err << kProgram << ": " << commented << '\n';
    if (!args.list.isEmpty() && !writeList(args, connection, result, writer, err))
        return kExitFailed;
    if (!args.exportStore.isEmpty())
        publisher::exportTableRegister(args.exportStore, result.tableNames, result.keyPrefixes);
    out << publisher::publishTotalText(result, args.options.table) << '\n';
    for (const QString& file : {args.out, args.list})
        if (!file.isEmpty()) out << "Wrote " << QDir::toNativeSeparators(file) << ".\n";
    if (!args.exportStore.isEmpty())
        out << "Registered " << result.tableNames.size() << " tables in "
            << QDir::toNativeSeparators(args.exportStore) << ".\n";
    reportCycles(result, err);
    return kExitOk;
}

}  // namespace

QStringList publishUsage() {
    return {
        QStringLiteral(
            "qz7 publish (--connection-file FILE | --connection TEXT | --store FILE) --out FILE"),
        QStringLiteral("            [--store-folder DIR]"),
        QStringLiteral("            [--table|--no-table] [--pk|--no-pk] [--pk-fix|--no-pk-fix]"),
        QStringLiteral("            [--fk|--no-fk] [--fk-fix|--no-fk-fix] [--index|--no-index]"),
        QStringLiteral("            [--view|--no-view] [--datatype|--no-datatype]"),
        QStringLiteral("            [--batch-separator TEXT] [--kind KIND] [--data]"),
        QStringLiteral(
            "            [--list FILE [--list-order name|name-desc|relation|relation-desc|check]]"),
        QStringLiteral("            [--export-command-store FILE]")};
}

int runPublishCommand(const QStringList& args, QTextStream& in, QTextStream& out,
                      QTextStream& err) {
    PublishArgs parsed;
    const QString complaint = parseArgs(args, in, parsed);
    if (!complaint.isEmpty()) {
        err << kProgram << ": " << complaint << '\n';
        return kExitBadCommand;
    }
    try {
        return publish(parsed, out, err);
    } catch (const db::Error& error) {
        // The layer's texts name the data source, never a password.
        err << kProgram << ": Error " << error.number() << ": " << error.text() << '\n';
    } catch (const std::exception& error) {
        err << kProgram << ": Error: " << QString::fromLocal8Bit(error.what()) << '\n';
    }
    return kExitFailed;
}

}  // namespace qz7::cli
