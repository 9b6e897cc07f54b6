/*
 * Looks up the first argument in a table of commands, hands the rest of the arguments and the
 * streams to that command's handler, and decides from the returned status whether the usage is
 * printed. The shorter run overloads only supply standard streams and end in the four-argument
 * one, so lookup, flushing and usage are settled in one place.
 */
#include "Qz7Command.h"

#include <cstdio>

#include "CleanCommand.h"
#include "CompareCommand.h"
#include "PublishCommand.h"
#include "StoreCommands.h"
#include "UpdateCommand.h"

namespace qz7::cli {

namespace {

using Handler = int (*)(const QStringList&, QTextStream&, QTextStream&, QTextStream&);

struct Command {
    const char* name;
    Handler handler;
    QStringList (*usage)();
    // A command whose failed run also exits with 2 (compare, where 1 means "differences") prints
    // its own usage when its command line is wrong.
    bool failureIsTwo = false;
};

const Command kCommands[] = {
    {"store", runStoreCommand, storeUsage},
    {"publish", runPublishCommand, publishUsage},
    {"compare", runCompareCommand, compareUsage, true},
    {"clean", runCleanCommand, cleanUsage},
    {"update", runUpdateCommand, updateUsage},
};

void printAllUsage(QTextStream& err) {
    QStringList lines;
    for (const Command& command : kCommands) lines << command.usage();
    printUsage(lines, err);
}

}  // namespace

void printUsage(const QStringList& lines, QTextStream& err) {
    for (int i = 0; i < lines.size(); ++i)
        err << (i == 0 ? "usage: " : "       ") << lines.at(i) << '\n';
    err.flush();
}

int run(const QStringList& args) {
    QTextStream in(stdin);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return run(args, in, out, err);
}

int run(const QStringList& args, QTextStream& out, QTextStream& err) {
    QTextStream in(stdin);
    return run(args, in, out, err);
}

int run(const QStringList& args, QTextStream& in, QTextStream& out, QTextStream& err) {
    const Command* chosen = nullptr;
    for (const Command& command : kCommands)
        if (!args.isEmpty() && args.first() == QLatin1String(command.name)) chosen = &command;
    // An empty or unknown command reaches no handler and counts as a wrong command line.
    const int status = chosen ? chosen->handler(args.mid(1), in, out, err) : kExitBadCommand;
    out.flush();
    // A status of 2 from store prints the usage of all commands here; a 2 from compare prints
    // nothing, since it may be a failed run.
    if (status == kExitBadCommand && !(chosen && chosen->failureIsTwo)) printAllUsage(err);
    err.flush();
    return status;
}

}  // namespace qz7::cli
