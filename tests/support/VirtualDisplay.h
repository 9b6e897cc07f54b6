// A headless X server of a test's own. Xvfb picks a free display number itself and names it only
// once it accepts connections, so two suites (or a stale socket left by a killed run) can never
// hand a test somebody else's display or one that is not listening yet.
#pragma once

#include <QProcess>
#include <QString>

namespace qz7::testing {

class VirtualDisplay {
public:
    VirtualDisplay() = default;
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    ~VirtualDisplay();

    // An empty text once the server runs, else what went wrong (with Xvfb's own words).
    QString start(const QString& screenSize);

    // ":N" after a successful start.
    const QString& display() const { return display_; }

private:
    QProcess server_;
    QString display_;
};

// Ends a helper process politely, then firmly.
void stopProcess(QProcess& process);

}  // namespace qz7::testing
