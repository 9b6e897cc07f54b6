#include "Qz7Command.h"

#include <cstdio>

#include "CleanCommand.h"
#include "PublishCommand.h"
#include "StoreCommands.h"

namespace qz7::cli {

namespace {

using Handler = int (*)(const QStringList&, QTextStream&, QTextStream&, QTextStream&);

struct Command {
    const char* name;
    Handler handler;
    QStringList (*usage)();
};

const Command kCommands[] = {
    {"store", runStoreCommand, storeUsage},
    {"publish", runPublishCommand, publishUsage},
    {"clean", runCleanCommand, cleanUsage},
};

void printUsage(QTextStream& err) {
    QStringList lines;
    for (const Command& command : kCommands) lines << command.usage();
    for (int i = 0; i < lines.size(); ++i)
        err << (i == 0 ? "usage: " : "       ") << lines.at(i) << '\n';
    err.flush();
}

}  // namespace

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
    int status = kExitBadCommand;
    for (const Command& command : kCommands)
        if (!args.isEmpty() && args.first() == QLatin1String(command.name))
            status = command.handler(args.mid(1), in, out, err);
    out.flush();
    if (status == kExitBadCommand) printUsage(err);
    err.flush();
    return status;
}

}  // namespace qz7::cli
