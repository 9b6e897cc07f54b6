/*
 * Logs calls by name and returns preset results, with no real service behind it. The raise methods
 * pass straight to the connected events object, so a test plays the service manager's part itself.
 */
#include "RecordingServiceHost.h"

namespace qz7::alerter {

void RecordingServiceHost::configure(const ServiceSettings& settings) {
    settings_ = settings;
    calls_ << QStringLiteral("configure");
}

bool RecordingServiceHost::install() {
    calls_ << QStringLiteral("install");
    return installResult_;
}

bool RecordingServiceHost::uninstall() {
    calls_ << QStringLiteral("uninstall");
    return uninstallResult_;
}

void RecordingServiceHost::start() {
    // Returns at once and raises nothing; the test follows with raiseStart() when it wants the
    // event.
    calls_ << QStringLiteral("start");
}

bool RecordingServiceHost::raiseStart() {
    bool success = false;
    if (events_) events_->serviceStart(success);
    return success;
}

bool RecordingServiceHost::raisePause() {
    bool success = false;
    if (events_) events_->servicePause(success);
    return success;
}

bool RecordingServiceHost::raiseContinue() {
    bool success = false;
    if (events_) events_->serviceContinue(success);
    return success;
}

void RecordingServiceHost::raiseStop() {
    if (events_) events_->serviceStop();
}

}  // namespace qz7::alerter
