/*
 * Stands in for the notification area by logging calls and tracking one shown flag for whichever
 * icon came last.
 */
#include "RecordingTrayIcon.h"

namespace qz7::alerter {

bool RecordingTrayIcon::add(const TrayIconRecord& record) {
    calls_ << QStringLiteral("add %1 %2").arg(record.iconId).arg(record.tip);
    lastRecord_ = record;
    // An add while unavailable is still logged and kept as the last record, but it fails.
    shown_ = available_;
    return available_;
}

bool RecordingTrayIcon::remove(int iconId) {
    calls_ << QStringLiteral("remove %1").arg(iconId);
    const bool wasShown = shown_;
    shown_ = false;
    return wasShown;
}

bool RecordingTrayIcon::send(int iconId, int mouseMessage, QPoint globalPosition) {
    if (!callback_) return false;
    callback_(iconId, mouseMessage, globalPosition);
    return true;
}

}  // namespace qz7::alerter
