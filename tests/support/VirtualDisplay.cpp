/*
 * Starts an Xvfb process, waits until it reports its display number and turns that into a display
 * name. A failed start comes back as text, and stopping goes through the same helper for failure
 * and destruction.
 */
#include "VirtualDisplay.h"

#include <QDeadlineTimer>

namespace qz7::testing {

void stopProcess(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    // The process gets five seconds to end by itself; after kill() the second wait lets Qt collect
    // the exit.
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(2000);
    }
}

VirtualDisplay::~VirtualDisplay() { stopProcess(server_); }

QString VirtualDisplay::start(const QString& screenSize) {
    // -displayfd 1: the server writes its display number to standard output when it is ready.
    server_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                           QStringLiteral("0"), screenSize, QStringLiteral("-nolisten"),
                                           QStringLiteral("tcp")});
    if (!server_.waitForStarted()) return QStringLiteral("Xvfb did not start: %1").arg(server_.errorString());
    QByteArray said;
    // Generous: on a loaded two-core machine the server may take a while to come up.
    for (QDeadlineTimer deadline(60000); !deadline.hasExpired() && !said.contains('\n');) {
        // At least 1 ms is passed, in case the deadline runs out after the loop's check. A false
        // result may be a timeout or an exit, and only the exit ends the loop early.
        if (!server_.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())))) {
            if (server_.state() == QProcess::NotRunning) break;
            continue;
        }
        said += server_.readAllStandardOutput();
    }
    const QString number = QString::fromLatin1(said).trimmed();
    bool isNumber = false;
    number.toInt(&isNumber);
    // The newline proves the number is complete: output can arrive in pieces, and "1" may be the
    // start of "12".
    if (!said.contains('\n') || !isNumber) {
        const QString why = QString::fromLocal8Bit(server_.readAllStandardError()).trimmed();
        stopProcess(server_);
        return QStringLiteral("Xvfb named no display: %1").arg(why.isEmpty() ? QStringLiteral("no output") : why);
    }
    display_ = QLatin1Char(':') + number;
    return {};
}

}  // namespace qz7::testing
