#pragma once

#include <QString>
#include <functional>

#include "ServiceHost.h"

namespace qz7::alerter {

// What StartNTService needs of the program around the service host.
struct ServiceStartHooks {
    std::function<bool()> anotherInstanceRunning;
    std::function<void()> hideFromTaskSwitcher;
    std::function<void(const QString&)> message;  // a message box with only an OK button
};

// The service settings of the alerter: service name = executable name, display name = the
// application title, interacting with the desktop, started automatically.
ServiceSettings alerterServiceSettings(const QString& executableName);

// Single-instance check, service set-up and the install/uninstall switches of commandLine.
// Gives false when this copy must end now (another copy runs, or a switch was handled), true
// when start-up goes on. Each step that fails is skipped without a message.
bool StartNTService(ServiceHost& host, const ServiceSettings& settings, const QString& commandLine,
                    const ServiceStartHooks& hooks);

}  // namespace qz7::alerter
