#pragma once

#include <QStringList>
#include <QTextStream>

namespace qz7::cli {

// Exit statuses of every qz7 command.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;      // the work failed
constexpr int kExitBadCommand = 2;  // the command line is wrong; the usage is printed

// Prints usage lines: "usage: " before the first, blanks of the same width before the others.
void printUsage(const QStringList& lines, QTextStream& err);

// Runs one qz7 command line (without the program name); returns the exit status.
int run(const QStringList& args);
int run(const QStringList& args, QTextStream& out, QTextStream& err);
// As above, with the stream a command reads its input from (the new password of `store rekey`).
int run(const QStringList& args, QTextStream& in, QTextStream& out, QTextStream& err);

}  // namespace qz7::cli
