#pragma once

#include <QString>
#include <QStringList>

namespace qz7::alerter {

// What the command line asks of the service host.
enum class ServiceSwitch { None, Install, Uninstall };

// The program's command line as one text: the arguments after the program name, joined by blanks.
QString commandLineText(const QStringList& arguments);

// Every blank removed, trimmed, upper-cased: "/I" or "-I" installs, "/U" or "-U" uninstalls,
// anything else (an empty line too) starts the program normally.
ServiceSwitch serviceSwitch(const QString& commandLine);

// The message after an install or uninstall: the display name followed by the outcome.
QString serviceResultMessage(const QString& displayName, ServiceSwitch action, bool succeeded);

}  // namespace qz7::alerter
