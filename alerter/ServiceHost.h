#pragma once

#include <QString>

namespace qz7::alerter {

// Start modes as the service manager numbers them.
enum class ServiceStartMode { Automatic = 2, Manual = 3, Disabled = 4 };

// What the program tells the service host about itself before it installs, uninstalls or starts.
struct ServiceSettings {
    QString serviceName;   // the executable name
    QString displayName;   // the application title
    bool interactsWithDesktop = false;
    ServiceStartMode startMode = ServiceStartMode::Manual;
};

// The events a service host delivers to the program. Start, Pause and Continue carry a success
// flag that the handler sets.
class ServiceEvents {
public:
    virtual ~ServiceEvents() = default;
    virtual void serviceStart(bool& success) = 0;
    virtual void serviceStop() = 0;
    virtual void servicePause(bool& success) = 0;
    virtual void serviceContinue(bool& success) = 0;
};

// Registers the program with the system's service manager and runs it as a service.
class ServiceHost {
public:
    virtual ~ServiceHost() = default;

    virtual void configure(const ServiceSettings& settings) = 0;
    virtual ServiceSettings settings() const = 0;
    QString displayName() const { return settings().displayName; }

    // Whether the registration (or its removal) succeeded.
    virtual bool install() = 0;
    virtual bool uninstall() = 0;

    // Connects the program to the service manager when the manager started it; otherwise it has
    // no effect and the program goes on in the tray.
    virtual void start() = 0;

    // Where the host delivers its events; nullptr for none.
    virtual void setEvents(ServiceEvents* events) = 0;
};

}  // namespace qz7::alerter
