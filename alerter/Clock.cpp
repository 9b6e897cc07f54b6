#include "Clock.h"

#include <QTimer>

namespace qz7::alerter {

namespace {

class EventLoopTimer : public Timer {
public:
    EventLoopTimer() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (handler_) handler_();
        });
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
        else timer_.stop();
    }
    bool isEnabled() const override { return enabled_; }
    void onTimeout(std::function<void()> handler) override { handler_ = std::move(handler); }

private:
    void restart() {
        if (interval_ > 0) timer_.start(interval_);
        else timer_.stop();
    }

    QTimer timer_;
    int interval_ = 0;
    bool enabled_ = false;
    std::function<void()> handler_;
};

}  // namespace

std::unique_ptr<Timer> SystemClock::createTimer() {
    return std::make_unique<EventLoopTimer>();
}

}  // namespace qz7::alerter
