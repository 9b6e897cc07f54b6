#pragma once

#include <QStringList>

#include "TrayIcon.h"

namespace qz7::alerter {

// A notification area for tests: records every add ("add <id> <tip>") and delete
// ("remove <id>") in order, keeps the last record added, and delivers mouse messages the test
// sends through the callback the program set.
class RecordingTrayIcon : public TrayIcon {
public:
    bool add(const TrayIconRecord& record) override;
    bool remove(int iconId) override;
    bool isAvailable() const override { return available_; }
    void setCallback(Callback callback) override { callback_ = std::move(callback); }

    void setAvailable(bool available) { available_ = available; }
    // Delivers a mouse message; false when no callback is set.
    bool send(int iconId, int mouseMessage, QPoint globalPosition = {});

    const QStringList& calls() const { return calls_; }
    bool shown() const { return shown_; }
    const TrayIconRecord& lastRecord() const { return lastRecord_; }

private:
    bool available_ = true;
    bool shown_ = false;
    Callback callback_;
    TrayIconRecord lastRecord_;
    QStringList calls_;
};

}  // namespace qz7::alerter
