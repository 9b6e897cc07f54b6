#pragma once

#include <QDateTime>
#include <functional>
#include <memory>

namespace qz7::alerter {

// A repeating timer as the windows' timers behave: it fires every interval while enabled.
// Enabling a disabled timer, or changing the interval of an enabled one, starts its count
// again; an interval of 0 or less never fires.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void setInterval(int milliseconds) = 0;
    virtual int interval() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
    virtual void onTimeout(std::function<void()> handler) = 0;
};

// The timer rules above, once for every kind of timer: a kind says only how its count starts
// afresh (restart) and how it stops.
class TimerRules : public Timer {
public:
    void setInterval(int milliseconds) override;
    int interval() const override { return interval_; }
    void setEnabled(bool enabled) override;
    bool isEnabled() const override { return enabled_; }
    void onTimeout(std::function<void()> handler) override { handler_ = std::move(handler); }

protected:
    // The count starts again from now (an interval of 0 or less never fires).
    virtual void restart() = 0;
    virtual void stop() = 0;
    const std::function<void()>& handler() const { return handler_; }

private:
    int interval_ = 0;
    bool enabled_ = false;
    std::function<void()> handler_;
};

// The alerter's one source of the current time and of timers, so that the scheduler and the
// pop-up's timers run under a hand-driven clock in tests.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // The timer must not outlive the clock.
    virtual std::unique_ptr<Timer> createTimer() = 0;
};

// The local date and time, and timers of the event loop.
class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    std::unique_ptr<Timer> createTimer() override;
};

}  // namespace qz7::alerter
