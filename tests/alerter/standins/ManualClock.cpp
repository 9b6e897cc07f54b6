#include "ManualClock.h"

#include <algorithm>

namespace qz7::alerter {

class ManualClock::ManualTimer : public Timer {
public:
    explicit ManualTimer(ManualClock& clock) : clock_(&clock) { clock_->timers_.push_back(this); }
    ~ManualTimer() override {
        if (!clock_) return;
        auto& timers = clock_->timers_;
        timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
    }

    void setInterval(int milliseconds) override {
        interval_ = milliseconds;
        if (enabled_) restart();
    }
    int interval() const override { return interval_; }

    void setEnabled(bool enabled) override {
        if (enabled == enabled_) return;
        enabled_ = enabled;
        if (enabled_) restart();
    }
    bool isEnabled() const override { return enabled_; }
    void onTimeout(std::function<void()> handler) override { handler_ = std::move(handler); }

    bool fires() const { return enabled_ && interval_ > 0; }
    const QDateTime& due() const { return due_; }

    void fire() {
        due_ = due_.addMSecs(interval_);
        if (handler_) {
            auto handler = handler_;  // the handler may replace itself
            handler();
        }
    }

    void detach() { clock_ = nullptr; }

private:
    void restart() { due_ = clock_->now_.addMSecs(interval_); }

    ManualClock* clock_;
    int interval_ = 0;
    bool enabled_ = false;
    QDateTime due_;
    std::function<void()> handler_;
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
