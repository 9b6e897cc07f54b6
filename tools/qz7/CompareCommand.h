#pragma once

#include <QStringList>
#include <QTextStream>

namespace qz7::cli {

// `qz7 compare ...`, args following "compare": the compare window's table comparison of the
// From and To databases; prints the result lines as the window lists them, sorted, one a line.
// Exits 0 when there is no difference, 1 when there are differences and 2 when the comparison
// fails (the error on the error stream, naming the side From or To) or the command line is
// wrong, so a deployment script can gate on it.
int runCompareCommand(const QStringList& args, QTextStream& in, QTextStream& out, QTextStream& err);

// The usage lines of `qz7 compare`.
QStringList compareUsage();

}  // namespace qz7::cli
