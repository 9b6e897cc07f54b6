/*
 * Reads the install or uninstall request from the command line and words its outcome.
 */
#include "ServiceSwitch.h"

namespace qz7::alerter {

QString commandLineText(const QStringList& arguments) {
    // Element 0 is the program name; with no further arguments the result is empty.
    return arguments.mid(1).join(QLatin1Char(' '));
}

ServiceSwitch serviceSwitch(const QString& commandLine) {
    // "- i" becomes "-I" and matches, while "/I now" becomes "/INOW" and does not, because the
    // whole line must be the switch.
    const QString key = QString(commandLine).remove(QLatin1Char(' ')).trimmed().toUpper();
    if (key == QLatin1String("/I") || key == QLatin1String("-I")) return ServiceSwitch::Install;
    if (key == QLatin1String("/U") || key == QLatin1String("-U")) return ServiceSwitch::Uninstall;
    return ServiceSwitch::None;
}

QString serviceResultMessage(const QString& displayName, ServiceSwitch action, bool succeeded) {
    switch (action) {
        case ServiceSwitch::Install:
            return displayName + (succeeded ? QStringLiteral(" installed successfully.")
                                            : QStringLiteral(" did not install successfully."));
        case ServiceSwitch::Uninstall:
            return displayName + (succeeded ? QStringLiteral(" uninstalled successfully.")
                                            : QStringLiteral(" did not uninstall successfully."));
        case ServiceSwitch::None:
            break;
    }
    // Reached for None, which has no outcome to report.
    return QString();
}

}  // namespace qz7::alerter
