#pragma once

#include <QStringList>
#include <QTextStream>

namespace qz7::cli {

// `qz7 update ...`, args following "update": the update window's copy run, headless. Prints the
// rows added per table (with --dry-run, the rows a run would add, writing nothing). Exits 0 when
// the run succeeded, 1 when it failed (the target unchanged, the reason on the error stream) and
// 2 when the command line is wrong.
int runUpdateCommand(const QStringList& args, QTextStream& in, QTextStream& out, QTextStream& err);

// The usage lines of `qz7 update`.
QStringList updateUsage();

}  // namespace qz7::cli
