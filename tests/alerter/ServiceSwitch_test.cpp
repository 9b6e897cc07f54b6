/*
 * Checks how the program's arguments select installing or uninstalling the service.
 * commandLineText joins the arguments after the program name into one text, serviceSwitch reads
 * that text as a switch or as None, and serviceResultMessage words the outcome for the user.
 */
#include <gtest/gtest.h>

#include "ServiceSwitch.h"

using namespace qz7::alerter;

namespace {

// One row of the table: the text as typed and the switch it must give.
struct SwitchCase {
    const char* commandLine;
    ServiceSwitch expected;
};

class ServiceSwitchRule : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(ServiceSwitchRule, BlanksAnywhereAndLetterCaseDoNotMatter) {
    EXPECT_EQ(serviceSwitch(QString::fromUtf8(GetParam().commandLine)), GetParam().expected)
        << "command line: \"" << GetParam().commandLine << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Table, ServiceSwitchRule,
    ::testing::Values(SwitchCase{"", ServiceSwitch::None}, SwitchCase{"   ", ServiceSwitch::None},
                      SwitchCase{"/I", ServiceSwitch::Install}, SwitchCase{"-I", ServiceSwitch::Install},
                      SwitchCase{"/i", ServiceSwitch::Install}, SwitchCase{"-i", ServiceSwitch::Install},
                      SwitchCase{"  /I", ServiceSwitch::Install}, SwitchCase{"-I   ", ServiceSwitch::Install},
                      SwitchCase{"- i", ServiceSwitch::Install}, SwitchCase{" /  I ", ServiceSwitch::Install},
                      SwitchCase{"/U", ServiceSwitch::Uninstall}, SwitchCase{"-u", ServiceSwitch::Uninstall},
                      SwitchCase{" - U ", ServiceSwitch::Uninstall}, SwitchCase{"/ u", ServiceSwitch::Uninstall},
                      SwitchCase{"/i x", ServiceSwitch::None}, SwitchCase{"/install", ServiceSwitch::None},
                      SwitchCase{"I", ServiceSwitch::None}, SwitchCase{"//I", ServiceSwitch::None},
                      SwitchCase{"/I/U", ServiceSwitch::None}, SwitchCase{"+I", ServiceSwitch::None},
                      SwitchCase{"/X", ServiceSwitch::None}));

TEST(ServiceSwitch, CommandLineIsTheArgumentsAfterTheProgramJoinedByBlanks) {
    // The program's own path is left out, so a start without arguments gives an empty text, which
    // the table maps to None.
    EXPECT_EQ(commandLineText({"/opt/QZ7Alerter"}), QString());
    EXPECT_EQ(commandLineText({"/opt/QZ7Alerter", "-", "I"}), QStringLiteral("- I"));
    // A switch split over two arguments still counts, because the joining blank is ignored: "- I"
    // reads as "-I".
    EXPECT_EQ(serviceSwitch(commandLineText({"/opt/QZ7Alerter", "-", "I"})), ServiceSwitch::Install);
    // A further word spoils the switch rather than being ignored.
    EXPECT_EQ(serviceSwitch(commandLineText({"/opt/QZ7Alerter", "/U", "now"})), ServiceSwitch::None);
}

TEST(ServiceSwitch, MessagesFollowTheDisplayName) {
    const QString name = QStringLiteral("ZEB Alerter");
    // The wording depends on both the switch and the result, so all four pairs are checked.
    EXPECT_EQ(serviceResultMessage(name, ServiceSwitch::Install, true), "ZEB Alerter installed successfully.");
    EXPECT_EQ(serviceResultMessage(name, ServiceSwitch::Install, false), "ZEB Alerter did not install successfully.");
    EXPECT_EQ(serviceResultMessage(name, ServiceSwitch::Uninstall, true), "ZEB Alerter uninstalled successfully.");
    EXPECT_EQ(serviceResultMessage(name, ServiceSwitch::Uninstall, false),
              "ZEB Alerter did not uninstall successfully.");
}

}  // namespace
