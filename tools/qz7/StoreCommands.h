#pragma once

#include <QStringList>
#include <QTextStream>

namespace qz7::cli {

// `qz7 store init|check|rekey|import ...`, args following "store". Every subcommand takes the current
// store password from the folder's settings (settings::readSettings). Returns an exit status of
// Qz7Command.h; a wrong command line is complained about on err and gives kExitBadCommand.
int runStoreCommand(const QStringList& args, QTextStream& in, QTextStream& out, QTextStream& err);

// The usage lines of `qz7 store`.
QStringList storeUsage();

}  // namespace qz7::cli
