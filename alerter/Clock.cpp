/*
 * Keeps the rules for when a timer's count restarts apart from the event-loop timer that does the
 * counting.
 */
#include "Clock.h"

#include <QTimer>

namespace qz7::alerter {

void TimerRules::setInterval(int milliseconds) {
    interval_ = milliseconds;
    if (enabled_) restart();
}

void TimerRules::setEnabled(bool enabled) {
    // Enabling an already enabled timer must not push its next timeout back.
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (enabled_) restart();
    else stop();
}

namespace {

class EventLoopTimer : public TimerRules {
public:
    EventLoopTimer() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (handler()) handler()();
        });
    }

private:
    void restart() override {
        // QTimer would fire continuously at interval 0, so it is stopped instead.
        if (interval() > 0) timer_.start(interval());
        else timer_.stop();
    }
    void stop() override { timer_.stop(); }

    QTimer timer_;
};

}  // namespace

std::unique_ptr<Timer> SystemClock::createTimer() {
    return std::make_unique<EventLoopTimer>();
}

}  // namespace qz7::alerter
