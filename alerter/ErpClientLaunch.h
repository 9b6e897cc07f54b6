#pragma once

#include <QString>
#include <functional>

#include "TaskRun.h"

namespace qz7::alerter {

// Starts a program with a parameter text and does not wait (SharedUtility::StartProgram).
using ProgramStarter = std::function<void(const QString& path, const QString& parameters)>;

// The ERP client's command line for an alert row:
// "/U=<user> /P=<password> /DTSID=<company>[ /AB=<branch>] /ULD=True /SN=<command code>", the
// branch part only when the row has a branch; no quotes, no trailing blank. This text is the
// client's contract and holds the password: it is handed to the starter and never kept or shown.
QString erpClientParameters(const AlertRow& row);

// The ERP client for the row's command: TCmGShell of QZ7VCommand for the command code, as a path
// in programFolder. Empty when the command has no program or the file is not there.
QString erpClientProgram(const AlertRow& row, const QString& commandConnection, const QString& programFolder);

// Starts the row's ERP client with its parameters through start. Does nothing, silently, when
// there is no program for the command or its file is missing, or when a lookup fails.
void startErpClient(const AlertRow& row, const QString& commandConnection, const QString& programFolder,
                    const ProgramStarter& start);

// The starter of the real program: SharedUtility::StartProgram with both options 0.
ProgramStarter startProgramStarter();

}  // namespace qz7::alerter
