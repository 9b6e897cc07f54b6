#pragma once

#include <QStringList>
#include <QTextStream>

namespace qz7::cli {

// `qz7 clean ...`, args following "clean": the key and index cleaner's run on the database named
// by --connection (or --store), headless. The log lines go to standard output oldest first.
// Without --yes the run's questions are asked on the terminal, and a standard input that is no
// terminal is refused. Returns an exit status of Qz7Command.h: 0 done, 1 failed or declined.
int runCleanCommand(const QStringList& args, QTextStream& in, QTextStream& out, QTextStream& err);

// The same, told whether standard input is a terminal.
int runCleanCommand(const QStringList& args, QTextStream& in, QTextStream& out, QTextStream& err,
                    bool inputIsTerminal);

// The usage lines of `qz7 clean`.
QStringList cleanUsage();

}  // namespace qz7::cli
