#pragma once

#include <QString>

namespace qz7::alerter {

// The connection texts every task-list load builds and keeps, program-wide, until the next load;
// the task run, the pop-up and the task editor open their connections from them.
struct KeptConnections {
    QString AlerterConnection;  // QZ7Alerter.dat
    QString CommandConnection;  // QZ7Command.dat
    QString ConfigConnection;   // Config.dat
};

// How long a write to the task store waits for a change of the store password to end: short, as
// the program's window waits with it.
constexpr int kStoreLockWaitMs = 1000;

// The three texts for the stores in programFolder, in that order.
KeptConnections buildKeptConnections(const QString& programFolder);

}  // namespace qz7::alerter
