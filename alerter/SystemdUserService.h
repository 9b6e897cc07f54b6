#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "ServiceHost.h"

namespace qz7::alerter {

// Runs a program with arguments and gives its exit status; anything but 0 is a failure.
using CommandRunner = std::function<int(const QString& program, const QStringList& arguments)>;

// Runs the program and waits for it (at most 30 s); -1 when it could not run or did not end.
int runCommand(const QString& program, const QStringList& arguments);

// The user's unit folder: $XDG_CONFIG_HOME/systemd/user, by default ~/.config/systemd/user.
QString systemdUserUnitFolder();

// A program path as the first word of ExecStart: quoted when it holds blanks, quotes or
// backslashes, with '%' doubled so systemd takes it literally.
QString systemdExecWord(const QString& path);

// The unit that runs programPath as a user service in the graphical session.
QString systemdUnitText(const ServiceSettings& settings, const QString& programPath);

// The service host on Linux: a systemd user unit <service name>.service in unitFolder, enabled
// with `systemctl --user` when the start mode is automatic. The service manager starts the
// program itself, so start() has nothing to connect and no events are delivered.
class SystemdUserServiceHost : public ServiceHost {
public:
    SystemdUserServiceHost(QString unitFolder, QString programPath, CommandRunner run = runCommand);

    void configure(const ServiceSettings& settings) override { settings_ = settings; }
    ServiceSettings settings() const override { return settings_; }
    bool install() override;
    bool uninstall() override;
    void start() override {}
    void setEvents(ServiceEvents*) override {}

    QString unitPath() const;

private:
    bool systemctl(const QStringList& arguments);

    QString unitFolder_;
    QString programPath_;
    CommandRunner run_;
    ServiceSettings settings_;
};

}  // namespace qz7::alerter
