/*
 * Drives timers from a time that is set by hand instead of by the system. Each timer enters the
 * clock's list when it is built and leaves it when destroyed; a clock that goes first detaches its
 * timers, whose destructors then skip the erase.
 */
#include "ManualClock.h"

#include <algorithm>

namespace qz7::alerter {

class ManualClock::ManualTimer : public TimerRules {
public:
    explicit ManualTimer(ManualClock& clock) : clock_(&clock) { clock_->timers_.push_back(this); }
    ~ManualTimer() override {
        if (!clock_) return;
        auto& timers = clock_->timers_;
        timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
    }

    // A zero interval would leave the due time in place after fire(), and advance() would never
    // end.
    bool fires() const { return isEnabled() && interval() > 0; }
    const QDateTime& due() const { return due_; }

    void fire() {
        // Done before the handler runs, so a restart from within it wins and a handler may destroy
        // its timer.
        due_ = due_.addMSecs(interval());
        if (handler()) {
            auto handler = this->handler();  // the handler may replace itself
            handler();
        }
    }

    void detach() { clock_ = nullptr; }

private:
    void restart() override { due_ = clock_->now_.addMSecs(interval()); }
    void stop() override {}

    ManualClock* clock_;
    QDateTime due_;
};

ManualClock::ManualClock(QDateTime start) : now_(std::move(start)) {}

ManualClock::~ManualClock() {
    for (ManualTimer* timer : timers_) timer->detach();
}

std::unique_ptr<Timer> ManualClock::createTimer() {
    return std::make_unique<ManualTimer>(*this);
}

ManualClock::ManualTimer* ManualClock::nextDue(const QDateTime& until) const {
    ManualTimer* next = nullptr;
    for (ManualTimer* timer : timers_) {
        if (!timer->fires() || timer->due() > until) continue;
        // The strict comparison keeps the earlier timer on a tie.
        if (!next || timer->due() < next->due()) next = timer;
    }
    return next;
}

void ManualClock::advance(qint64 milliseconds) {
    const QDateTime until = now_.addMSecs(milliseconds);
    // Handlers may create, change or destroy timers, so the next one is looked up afresh.
    while (ManualTimer* timer = nextDue(until)) {
        now_ = timer->due();
        timer->fire();
    }
    now_ = until;
}

}  // namespace qz7::alerter
