/*
 * Checks the first step of a start, which decides whether the program goes on. StartNTService asks
 * the hooks whether another copy runs, configures the service host, and then either installs or
 * uninstalls and shows a message, or starts the service. It returns true only when the program
 * should carry on. The recorder logs the hook calls and the host logs its own, so the tests can
 * compare both lists.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "RecordingServiceHost.h"
#include "StartNTService.h"

using namespace qz7::alerter;

namespace {

// Hooks that log what StartNTService asked, in one list with the host's calls.
struct Recorder {
    bool another = false;
    QStringList log;
    QStringList messages;

    // The hooks are given by position: instance check, hiding, showing a message. They hold a
    // pointer to this recorder, so it must outlive them.
    ServiceStartHooks hooks() {
        return {[this] {
                    log << QStringLiteral("instance check");
                    return another;
                },
                [this] { log << QStringLiteral("hide from task switcher"); },
                [this](const QString& text) { messages << text; }};
    }
};

TEST(StartNTService, NormalStartConfiguresTheServiceAndGoesOn) {
    RecordingServiceHost host;
    Recorder recorder;
    // An empty command line holds no switch, so the call takes the path of a normal start.
    EXPECT_TRUE(StartNTService(host, alerterServiceSettings(QStringLiteral("QZ7Alerter")), QString(), recorder.hooks()));
    EXPECT_EQ(recorder.log, (QStringList{"instance check", "hide from task switcher"}));
    EXPECT_EQ(host.calls(), (QStringList{"configure", "start"}));
    EXPECT_TRUE(recorder.messages.isEmpty());

    const ServiceSettings settings = host.settings();
    EXPECT_EQ(settings.serviceName, QStringLiteral("QZ7Alerter"));
    EXPECT_EQ(settings.displayName, QStringLiteral("ZEB Alerter"));
    EXPECT_TRUE(settings.interactsWithDesktop);
    EXPECT_EQ(settings.startMode, ServiceStartMode::Automatic);
}

TEST(StartNTService, AnotherCopyEndsThisOneBeforeAnythingElse) {
    RecordingServiceHost host;
    Recorder recorder;
    recorder.another = true;
    // The install switch is given on purpose: with another copy running, not even that is acted
    // on, and the host gets no call.
    EXPECT_FALSE(StartNTService(host, alerterServiceSettings(QStringLiteral("QZ7Alerter")), QStringLiteral("/I"),
                                recorder.hooks()));
    EXPECT_EQ(recorder.log, QStringList{"instance check"});
    EXPECT_TRUE(host.calls().isEmpty());
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST(StartNTService, SwitchesShowTheirOutcomeAndEndTheProgram) {
    const struct {
        const char* commandLine;
        bool succeeds;
        const char* call;
        const char* message;
    } cases[] = {
        {"/I", true, "install", "ZEB Alerter installed successfully."},
        {" - i", false, "install", "ZEB Alerter did not install successfully."},
        {"-U", true, "uninstall", "ZEB Alerter uninstalled successfully."},
        {"/ u ", false, "uninstall", "ZEB Alerter did not uninstall successfully."},
    };
    for (const auto& c : cases) {
        RecordingServiceHost host;
        // Both results can be set alike, since each case reaches just one of them; the check of
        // the host's calls tells which.
        host.setInstallResult(c.succeeds);
        host.setUninstallResult(c.succeeds);
        Recorder recorder;
        // False in every case: a switch ends the program whether the host succeeded or not.
        EXPECT_FALSE(StartNTService(host, alerterServiceSettings(QStringLiteral("QZ7Alerter")),
                                    QString::fromUtf8(c.commandLine), recorder.hooks()))
            << c.commandLine;
        // There is no "start" in the list, so a switch never also starts the service.
        EXPECT_EQ(host.calls(), (QStringList{"configure", c.call})) << c.commandLine;
        EXPECT_EQ(recorder.messages, QStringList{QString::fromUtf8(c.message)}) << c.commandLine;
    }
}

TEST(StartNTService, FailingStepsAreSkipped) {
    RecordingServiceHost host;
    QStringList messages;
    // The explicit bool is needed, because a body that only throws would otherwise be deduced to
    // return void. A check that throws counts as no other copy, so the start goes on.
    const ServiceStartHooks hooks{[]() -> bool { throw std::runtime_error("no runtime folder"); },
                                  [] { throw std::runtime_error("no window system"); },
                                  [&](const QString& text) { messages << text; }};
    EXPECT_TRUE(StartNTService(host, alerterServiceSettings(QStringLiteral("QZ7Alerter")), QString(), hooks));
    EXPECT_EQ(host.calls(), (QStringList{"configure", "start"}));
    // The errors are swallowed without a word to the user.
    EXPECT_TRUE(messages.isEmpty());
}

}  // namespace
