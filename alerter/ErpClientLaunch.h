#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "TaskRun.h"

namespace qz7::alerter {

// Starts a program with its arguments and does not wait.
using ProgramStarter = std::function<void(const QString& path, const QStringList& arguments)>;

// The ERP client's command line for an alert row, one argument per switch:
// "/U=<user>" "/P=<password>" "/DTSID=<company>" ["/AB=<branch>"] "/ULD=True" "/SN=<command code>",
// the branch only when the row has one. Each switch stays one argument whatever its value holds
// (blanks, quotes, another "/X="), so no value can split or add a switch. This is the client's
// contract and holds the password: it is handed to the starter and never kept or shown. Nothing
// when the row's password cannot be deciphered: the client is never started with an empty one.
std::optional<QStringList> erpClientArguments(const AlertRow& row);

// The ERP client for the row's command: TCmGShell of QZ7VCommand for the command code, as a path
// in programFolder. Empty when the command has no program or the file is not there.
QString erpClientProgram(const AlertRow& row, const QString& commandConnection, const QString& programFolder);

enum class ErpClientStart {
    Started,
    NoProgram,            // no program for the command, its file is missing, or a lookup failed
    PasswordUnreadable,   // the task's password must be entered again in its editor
};

// Starts the row's ERP client with its arguments through start. Starts nothing when there is no
// program for the command or its file is missing, when a lookup fails, or when the row's
// password cannot be deciphered; the result says which.
ErpClientStart startErpClient(const AlertRow& row, const QString& commandConnection, const QString& programFolder,
                              const ProgramStarter& start);

// What the pop-up says when a task's password cannot be deciphered.
QString unreadablePasswordMessage(const QString& taskId);

// The starter of the real program: SharedUtility::StartProgramWithArguments.
ProgramStarter startProgramStarter();

}  // namespace qz7::alerter
