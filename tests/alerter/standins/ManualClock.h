#pragma once

#include <vector>

#include "Clock.h"

namespace qz7::alerter {

// A clock that moves only when told: advance() moves the time forward and fires every enabled
// timer that falls due on the way, in the order of their due times (timers created earlier
// first when due together), with now() at each timer's due time while its handler runs.
class ManualClock : public Clock {
public:
    explicit ManualClock(QDateTime start);
    ~ManualClock() override;

    QDateTime now() const override { return now_; }
    std::unique_ptr<Timer> createTimer() override;

    void advance(qint64 milliseconds);
    // Moves the time without firing any timer (a clock set by hand).
    void setNow(const QDateTime& time) { now_ = time; }

private:
    class ManualTimer;
    friend class ManualTimer;

    ManualTimer* nextDue(const QDateTime& until) const;

    QDateTime now_;
    std::vector<ManualTimer*> timers_;  // in creation order
};

}  // namespace qz7::alerter
