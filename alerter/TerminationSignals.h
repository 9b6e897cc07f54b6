#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

namespace qz7::alerter {

// Turns SIGTERM, SIGINT and SIGHUP (the service manager stopping the unit, the session ending,
// Ctrl+C) into a call of onSignal on the event loop, so the program leaves the way E&xit does:
// icon removed, windows closed. One object at a time; the signals' default handling comes back
// when it is destroyed.
class TerminationSignals {
public:
    explicit TerminationSignals(std::function<void()> onSignal);
    ~TerminationSignals();

    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    std::function<void()> onSignal_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace qz7::alerter
