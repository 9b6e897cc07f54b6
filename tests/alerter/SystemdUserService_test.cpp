/*
 * Checks the systemd host in three steps: the unit text and quoted program path it generates, the
 * commands and files of install and uninstall, and finally the real tools. The fixture installs
 * into a temporary folder and hands the host a recording runner, so no systemctl starts and the
 * test chooses the exit status of each command. The last two tests start systemd-analyze and
 * systemctl and are skipped where these are not installed. Each host is configured with its
 * settings before it is asked to install or uninstall.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "StartNTService.h"
#include "SystemdUserService.h"
#include "TestSupport.h"

using namespace qz7::alerter;

namespace {

// The macro has to expand to a string literal, because QStringLiteral puts a prefix on it.
const QString kProgram = QStringLiteral(QZ7_ALERTER_PROGRAM);

// Records the commands a host runs and answers each with the status the test set.
struct RecordedCommands {
    // Kept in call order, so comparing the whole list checks the sequence of the commands as well
    // as their words.
    QStringList lines;
    QMap<QString, int> statusOf;  // by the command's last argument ("enable", "disable"...)

    // The returned function keeps a pointer to this object, which therefore has to stay in place
    // and outlive the hosts that use it.
    CommandRunner runner() {
        return [this](const QString& program, const QStringList& arguments) {
            lines << (QStringList{program} + arguments).join(QLatin1Char(' '));
            // Index 1 of `--user enable QZ7Alerter.service` is "enable". A command the test has
            // not listed succeeds with 0.
            return statusOf.value(arguments.value(1), 0);
        };
    }
};

// A file that cannot be opened reads as a null string, so an absent unit shows up as a failed
// comparison.
QString fileText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// `systemd-analyze verify` on a unit file: its exit status and what it printed.
std::pair<int, QString> verify(const QString& unitPath) {
    QProcess process;
    // Merged, so that complaints written to standard error also reach the failure message.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("systemd-analyze"), {QStringLiteral("verify"), unitPath});
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

// The whole text is compared, so section order, blank lines and the closing newline count too.
TEST(SystemdUnit, RunsTheProgramInTheGraphicalSession) {
    EXPECT_EQ(systemdUnitText(alerterServiceSettings(QStringLiteral("QZ7Alerter")), QStringLiteral("/opt/qz7/QZ7Alerter")),
              QStringLiteral("[Unit]\n"
                             "Description=ZEB Alerter\n"
                             "PartOf=graphical-session.target\n"
                             "After=graphical-session.target\n"
                             "\n"
                             "[Service]\n"
                             "Type=exec\n"
                             "ExecStart=/opt/qz7/QZ7Alerter\n"
                             "\n"
                             "[Install]\n"
                             "WantedBy=graphical-session.target\n"));
}

// Both settings change at once: the two session lines go from [Unit] and the [Install] section
// disappears, leaving no blank line at the end.
TEST(SystemdUnit, ManualStartHasNoInstallSection) {
    ServiceSettings settings = alerterServiceSettings(QStringLiteral("QZ7Alerter"));
    settings.startMode = ServiceStartMode::Manual;
    settings.interactsWithDesktop = false;
    EXPECT_EQ(systemdUnitText(settings, QStringLiteral("/opt/QZ7Alerter")),
              QStringLiteral("[Unit]\nDescription=ZEB Alerter\n\n[Service]\nType=exec\nExecStart=/opt/QZ7Alerter\n"));
}

// A blank, a quote or a backslash puts the path in quotes, with quotes and backslashes escaped
// inside. A percent sign is doubled because systemd would read a single one as the start of a
// specifier. C++ escaping comes on top: the last word reads "/opt/back\\slash/QZ7Alerter" in the
// unit.
TEST(SystemdUnit, ProgramPathIsOneLiteralWord) {
    const struct {
        const char* path;
        const char* word;
    } cases[] = {
        {"/opt/qz7/QZ7Alerter", "/opt/qz7/QZ7Alerter"},
        {"/home/ann/ERP tools/QZ7Alerter", "\"/home/ann/ERP tools/QZ7Alerter\""},
        {"/opt/100%/QZ7Alerter", "/opt/100%%/QZ7Alerter"},
        {"/opt/$HOME/QZ7Alerter", "/opt/$HOME/QZ7Alerter"},
        {"/opt/say \"hi\"/QZ7Alerter", "\"/opt/say \\\"hi\\\"/QZ7Alerter\""},
        {"/opt/back\\slash/QZ7Alerter", "\"/opt/back\\\\slash/QZ7Alerter\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(systemdExecWord(QString::fromUtf8(c.path)), QString::fromUtf8(c.word)) << c.path;
}

class SystemdHostTest : public ::testing::Test {
protected:
    // Making a host here writes nothing; the unit appears only with install.
    SystemdUserServiceHost host(const QString& programPath = kProgram) {
        SystemdUserServiceHost made(unitFolder(), programPath, commands_.runner());
        made.configure(alerterServiceSettings(QStringLiteral("QZ7Alerter")));
        return made;
    }
    // Nothing in the fixture creates this folder, so install has to. The systemd/user ending also
    // lets the systemctl test reach it through XDG_CONFIG_HOME.
    QString unitFolder() const { return folder_.file(QStringLiteral("systemd/user")); }
    QString unitPath() const { return unitFolder() + QStringLiteral("/QZ7Alerter.service"); }

    qz7::test::TempFolder folder_;
    RecordedCommands commands_;
};

TEST_F(SystemdHostTest, InstallWritesTheUnitAndEnablesIt) {
    SystemdUserServiceHost service = host();
    EXPECT_TRUE(service.install());
    EXPECT_EQ(service.unitPath(), unitPath());
    EXPECT_EQ(fileText(unitPath()), systemdUnitText(service.settings(), kProgram));
    // The reload comes first, so that a running manager knows the new unit when it is enabled.
    EXPECT_EQ(commands_.lines, (QStringList{"systemctl --user daemon-reload",
                                            "systemctl --user enable QZ7Alerter.service"}));
}

// The unit has to be written before it can be enabled, so a failed enable means install must take
// its own file away again.
TEST_F(SystemdHostTest, FailedEnableReportsFailureAndLeavesNoUnit) {
    commands_.statusOf[QStringLiteral("enable")] = 1;
    SystemdUserServiceHost service = host();
    EXPECT_FALSE(service.install());
    EXPECT_FALSE(QFile::exists(unitPath()));
}

// A reload needs a running user manager, so its status is ignored and the result rests on enable
// alone.
TEST_F(SystemdHostTest, ReloadWithoutAUserManagerDoesNotDecideTheInstall) {
    commands_.statusOf[QStringLiteral("daemon-reload")] = 1;
    SystemdUserServiceHost service = host();
    EXPECT_TRUE(service.install());
    EXPECT_TRUE(QFile::exists(unitPath()));
}

TEST_F(SystemdHostTest, UnwritableFolderFailsBeforeAnyCommand) {
    // /proc takes no new folders even from root, so this fails under any account. The host is
    // built by hand because host() uses the temporary folder.
    SystemdUserServiceHost service(QStringLiteral("/proc/no-such-folder/systemd/user"), kProgram, commands_.runner());
    service.configure(alerterServiceSettings(QStringLiteral("QZ7Alerter")));
    EXPECT_FALSE(service.install());
    EXPECT_TRUE(commands_.lines.isEmpty());
}

TEST_F(SystemdHostTest, UninstallDisablesAndRemovesTheUnit) {
    SystemdUserServiceHost service = host();
    ASSERT_TRUE(service.install());
    // Drops the two install commands, so that the comparison below sees only those of uninstall.
    commands_.lines.clear();
    EXPECT_TRUE(service.uninstall());
    EXPECT_FALSE(QFile::exists(unitPath()));
    EXPECT_EQ(commands_.lines, (QStringList{"systemctl --user disable QZ7Alerter.service",
                                            "systemctl --user daemon-reload"}));
}

TEST_F(SystemdHostTest, UninstallFailsWithoutAUnitOrWhenDisableFails) {
    SystemdUserServiceHost service = host();
    // Without a unit file uninstall gives up before it runs a command.
    EXPECT_FALSE(service.uninstall());
    EXPECT_TRUE(commands_.lines.isEmpty());

    ASSERT_TRUE(service.install());
    commands_.statusOf[QStringLiteral("disable")] = 1;
    // Only the result is checked here; whether the unit file stays after a failed disable is left
    // open.
    EXPECT_FALSE(service.uninstall());
}

TEST_F(SystemdHostTest, UnitPassesSystemdAnalyzeVerify) {
    if (QStandardPaths::findExecutable(QStringLiteral("systemd-analyze")).isEmpty())
        GTEST_SKIP() << "systemd-analyze is not installed";

    // The enabling still goes to the recorder; only the written file reaches the real tool.
    SystemdUserServiceHost service = host();
    ASSERT_TRUE(service.install());
    const auto [status, output] = verify(unitPath());
    EXPECT_EQ(status, 0) << output.toStdString();

    // A program folder with a blank, a percent sign and a dollar sign.
    const QString odd = folder_.file(QStringLiteral("ERP tools 100% $HOME"));
    ASSERT_TRUE(QDir().mkpath(odd));
    ASSERT_TRUE(QFile::link(kProgram, odd + QStringLiteral("/QZ7Alerter")));
    // This host writes to the same unit path and replaces the earlier file, so each verify has to
    // follow its own install.
    SystemdUserServiceHost oddService = host(odd + QStringLiteral("/QZ7Alerter"));
    ASSERT_TRUE(oddService.install());
    const auto [oddStatus, oddOutput] = verify(unitPath());
    EXPECT_EQ(oddStatus, 0) << oddOutput.toStdString();

    // The check is real: a program that is not there fails it.
    SystemdUserServiceHost missing = host(folder_.file(QStringLiteral("gone/QZ7Alerter")));
    // Install succeeds although the program does not exist: it writes the path without looking
    // there.
    ASSERT_TRUE(missing.install());
    EXPECT_NE(verify(unitPath()).first, 0);
}

TEST_F(SystemdHostTest, RealSystemctlEnablesAndDisablesInTheUsersConfigFolder) {
    if (QStandardPaths::findExecutable(QStringLiteral("systemctl")).isEmpty())
        GTEST_SKIP() << "systemctl is not installed";
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    // Set before the folder is asked for; the systemctl started later inherits it and so works in
    // the temporary folder too.
    qputenv("XDG_CONFIG_HOME", folder_.path().toLocal8Bit());
    // Stops the test before it could install into the user's own configuration.
    ASSERT_EQ(systemdUserUnitFolder(), unitFolder());

    // Without a runner argument the host starts the real commands.
    SystemdUserServiceHost service(systemdUserUnitFolder(), kProgram);
    service.configure(alerterServiceSettings(QStringLiteral("QZ7Alerter")));
    // Enabling creates this link because the unit says WantedBy=graphical-session.target.
    const QString wanted = unitFolder() + QStringLiteral("/graphical-session.target.wants/QZ7Alerter.service");
    EXPECT_TRUE(service.install());
    EXPECT_EQ(QFileInfo(wanted).symLinkTarget(), unitPath());
    EXPECT_TRUE(service.uninstall());
    EXPECT_FALSE(QFileInfo::exists(wanted));
    EXPECT_FALSE(QFile::exists(unitPath()));

    // A variable that was not set comes back empty, which the XDG rules treat as not set.
    qputenv("XDG_CONFIG_HOME", saved);
}

}  // namespace
