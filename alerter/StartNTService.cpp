/*
 * Decides whether this copy goes on starting, and carries out an install or uninstall request on
 * the way.
 */
#include "StartNTService.h"

#include "AlerterIdentity.h"
#include "ServiceSwitch.h"
#include "runtime/SkipOnError.h"

namespace qz7::alerter {

using runtime::skipOnError;

ServiceSettings alerterServiceSettings(const QString& executableName) {
    return ServiceSettings{executableName, kApplicationTitle, true, ServiceStartMode::Automatic};
}

bool StartNTService(ServiceHost& host, const ServiceSettings& settings, const QString& commandLine,
                    const ServiceStartHooks& hooks) {
    // A check that throws leaves this false, so a broken check does not block start-up.
    bool another = false;
    skipOnError([&] { another = hooks.anotherInstanceRunning(); });
    if (another) return false;

    skipOnError([&] { hooks.hideFromTaskSwitcher(); });
    // Must come before install, uninstall and start, which work from these settings, as does the
    // display name in the message.
    skipOnError([&] { host.configure(settings); });

    const ServiceSwitch action = serviceSwitch(commandLine);
    if (action == ServiceSwitch::None) {
        skipOnError([&] { host.start(); });
        return true;
    }
    // Stays false when the host throws, so the message then reports failure.
    bool succeeded = false;
    skipOnError([&] { succeeded = action == ServiceSwitch::Install ? host.install() : host.uninstall(); });
    skipOnError([&] { hooks.message(serviceResultMessage(host.displayName(), action, succeeded)); });
    return false;
}

}  // namespace qz7::alerter
