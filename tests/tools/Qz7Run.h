#pragma once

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

}  // namespace qz7::test
