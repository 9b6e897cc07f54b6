#pragma once

#include <QStringList>
#include <QTextStream>

namespace qz7::cli {

// Runs one qz7 command line (without the program name); returns the exit status.
// 0 success, 1 the work failed, 2 the command line is wrong.
int run(const QStringList& args);
int run(const QStringList& args, QTextStream& out, QTextStream& err);

}  // namespace qz7::cli
