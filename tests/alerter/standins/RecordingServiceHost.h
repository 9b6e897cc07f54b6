#pragma once

#include <QStringList>

#include "ServiceHost.h"

namespace qz7::alerter {

// A service host for tests: records every call in order ("configure", "install", "uninstall",
// "start"), answers install and uninstall with the results the test sets, and delivers events
// when the test raises them.
class RecordingServiceHost : public ServiceHost {
public:
    void configure(const ServiceSettings& settings) override;
    ServiceSettings settings() const override { return settings_; }
    bool install() override;
    bool uninstall() override;
    void start() override;
    void setEvents(ServiceEvents* events) override { events_ = events; }

    void setInstallResult(bool succeeded) { installResult_ = succeeded; }
    void setUninstallResult(bool succeeded) { uninstallResult_ = succeeded; }
    const QStringList& calls() const { return calls_; }

    // Raise an event as the service manager would; the success flag the handler set, false when
    // no handler is connected.
    bool raiseStart();
    bool raisePause();
    bool raiseContinue();
    void raiseStop();

private:
    ServiceSettings settings_;
    ServiceEvents* events_ = nullptr;
    bool installResult_ = true;
    bool uninstallResult_ = true;
    QStringList calls_;
};

}  // namespace qz7::alerter
