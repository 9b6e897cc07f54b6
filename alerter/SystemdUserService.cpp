/*
 * Registers the program as a systemd user service by writing a unit file and calling systemctl
 * through an injected command runner. The settings supply the unit's file name, description and
 * start mode, and both install and uninstall derive the unit's path from them, so the same service
 * name must be configured for both. Text taken from outside is escaped before it enters the unit.
 */
#include "SystemdUserService.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace qz7::alerter {

namespace {

const QString kSystemctl = QStringLiteral("systemctl");

// systemd expands %-specifiers in these settings. ($-variables are not expanded in the program
// path, so a '$' there stays as written.)
QString escapeSpecifiers(QString text) {
    // "50% off" becomes "50%% off", which systemd reads back as a single percent sign.
    return text.replace(QLatin1Char('%'), QStringLiteral("%%"));
}

QString unitFileName(const ServiceSettings& settings) {
    return settings.serviceName + QStringLiteral(".service");
}

bool automatic(const ServiceSettings& settings) {
    return settings.startMode == ServiceStartMode::Automatic;
}

}  // namespace

// Gives the exit code, or -1 when the program cannot start, runs past 30 seconds or crashes, so a
// caller need only compare with 0.
int runCommand(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForStarted() || !process.waitForFinished(30000)) {
        process.kill();
        // Waits for the killed process to end before the QProcess is destroyed.
        process.waitForFinished();
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QString systemdUserUnitFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/systemd/user");
}

// Makes the path one word of ExecStart, which systemd otherwise splits at blanks: /opt/my app/run
// becomes "/opt/my app/run" with the quotes included.
QString systemdExecWord(const QString& path) {
    QString word = escapeSpecifiers(path);
    const bool needsQuotes = word.contains(QLatin1Char(' ')) || word.contains(QLatin1Char('\t')) ||
                             word.contains(QLatin1Char('"')) || word.contains(QLatin1Char('\'')) ||
                             word.contains(QLatin1Char('\\'));
    if (!needsQuotes) return word;
    // Backslashes are doubled first; the other way round, those added before quotes would be
    // doubled too.
    word.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + word + QLatin1Char('"');
}

QString systemdUnitText(const ServiceSettings& settings, const QString& programPath) {
    QStringList lines{
        QStringLiteral("[Unit]"),
        QStringLiteral("Description=") + escapeSpecifiers(settings.displayName),
    };
    // A program that shows windows and a tray icon runs inside the desktop session, not before it.
    if (settings.interactsWithDesktop) {
        // PartOf passes a stop or restart of the session target on to the service; After only sets
        // the order.
        lines << QStringLiteral("PartOf=graphical-session.target")
              << QStringLiteral("After=graphical-session.target");
    }
    lines << QString() << QStringLiteral("[Service]") << QStringLiteral("Type=exec")
          << QStringLiteral("ExecStart=") + systemdExecWord(programPath);
    // The [Install] section is what systemctl enable acts on, so a unit that is not started
    // automatically goes without one.
    if (automatic(settings)) {
        lines << QString() << QStringLiteral("[Install]")
              << (settings.interactsWithDesktop ? QStringLiteral("WantedBy=graphical-session.target")
                                                : QStringLiteral("WantedBy=default.target"));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

SystemdUserServiceHost::SystemdUserServiceHost(QString unitFolder, QString programPath, CommandRunner run)
    : unitFolder_(std::move(unitFolder)), programPath_(std::move(programPath)), run_(std::move(run)) {}

QString SystemdUserServiceHost::unitPath() const {
    return QDir(unitFolder_).filePath(unitFileName(settings_));
}

bool SystemdUserServiceHost::systemctl(const QStringList& arguments) {
    return run_(kSystemctl, QStringList{QStringLiteral("--user")} + arguments) == 0;
}

bool SystemdUserServiceHost::install() {
    // An empty service name would produce a unit called just ".service".
    if (settings_.serviceName.isEmpty() || !QDir().mkpath(unitFolder_)) return false;
    // QSaveFile writes to a temporary file and replaces the unit only on commit, so a failed write
    // leaves an existing unit as it was.
    QSaveFile unit(unitPath());
    if (!unit.open(QIODevice::WriteOnly)) return false;
    unit.write(systemdUnitText(settings_, programPath_).toUtf8());
    if (!unit.commit()) return false;
    // Without a running user manager (no session bus) there is nothing to reload; the manager
    // reads the unit when it starts, so the reload's outcome does not decide the install.
    systemctl({QStringLiteral("daemon-reload")});
    // A manual service is done once its unit is written; an automatic one must also be enabled.
    if (!automatic(settings_) || systemctl({QStringLiteral("enable"), unitFileName(settings_)})) return true;
    // Leave nothing half-installed behind a failure report.
    QFile::remove(unitPath());
    return false;
}

bool SystemdUserServiceHost::uninstall() {
    if (settings_.serviceName.isEmpty() || !QFile::exists(unitPath())) return false;
    // Disabled while the unit file still exists, since systemctl reads its [Install] section. The
    // file is removed even if this fails, but the result is then false.
    const bool disabled = systemctl({QStringLiteral("disable"), unitFileName(settings_)});
    const bool removed = QFile::remove(unitPath());
    systemctl({QStringLiteral("daemon-reload")});
    return disabled && removed;
}

}  // namespace qz7::alerter
