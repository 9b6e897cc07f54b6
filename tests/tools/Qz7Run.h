#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include "Qz7Command.h"

namespace qz7::test {

// What one qz7 command line gave: its exit status and what it printed.
struct Outcome {
    int status;
    QString out;
    QString err;
};

// Runs a qz7 command line in-process, with input as its standard input.
inline Outcome runQz7(const QStringList& args, QString input = QString()) {
    Outcome outcome{};
    QTextStream in(&input);
    QTextStream out(&outcome.out);
    QTextStream err(&outcome.err);
    outcome.status = cli::run(args, in, out, err);
    return outcome;
}

#ifdef QZ7_PROGRAM
// Runs the built qz7 program in a process of its own, for what only a real process shows: being
// killed at a chosen moment, or a system call failing. wrapper is a command that starts it (strace
// with its options); status is -1 when the process was killed, also by this function when it
// has not ended after limitMs (-1: no limit).
inline Outcome runQz7Program(const QStringList& args, const QString& input = QString(),
                             const QStringList& wrapper = {}, int limitMs = -1) {
    const QStringList command = wrapper + QStringList{QStringLiteral(QZ7_PROGRAM)} + args;
    QProcess process;
    process.start(command.first(), command.mid(1));
    if (!process.waitForStarted()) return {-1, {}, process.errorString()};
    process.write(input.toUtf8());
    process.closeWriteChannel();
    if (!process.waitForFinished(limitMs)) {
        process.kill();
        process.waitForFinished(-1);
    }
    const int status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {status, QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}
#endif

}  // namespace qz7::test
