/*
 * Checks the order of the program's startup and what stops it. runStartup calls the steps one
 * after another; only a false from StartNTService ends the sequence, while a step that throws is
 * passed over.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <stdexcept>

#include "StartupSequence.h"

using namespace qz7::alerter;

namespace {

// Logs each step; the step named in failing throws instead.
class RecordingSteps : public StartupSteps {
public:
    QStringList log;
    // Empty by default, which matches no step's name, so nothing throws unless a test sets it.
    QString failing;
    bool goOn = true;

    bool StartNTService() override {
        step("StartNTService");
        return goOn;
    }
    void setMainTitle() override { step("title"); }
    void FillData() override { step("FillData"); }
    void hideMain() override { step("hide"); }
    void armTrayCallback() override { step("tray callback"); }
    void SetTrayIcon(int action) override { step(QStringLiteral("SetTrayIcon %1").arg(action)); }
    void enableScheduler() override { step("Timer1 on"); }

private:
    void step(const QString& name) {
        // Logged before the throw, so a failing step still appears in the log and the full list
        // can be expected.
        log << name;
        if (name == failing) throw std::runtime_error(name.toStdString());
    }
};

const QStringList kAllSteps{"StartNTService", "title", "FillData", "hide", "tray callback", "SetTrayIcon 0", "Timer1 on"};

TEST(StartupSequence, RunsEveryStepInOrder) {
    RecordingSteps steps;
    EXPECT_TRUE(runStartup(steps));
    EXPECT_EQ(steps.log, kAllSteps);
}

TEST(StartupSequence, EndsAfterStartNTServiceSaysSo) {
    RecordingSteps steps;
    steps.goOn = false;
    EXPECT_FALSE(runStartup(steps));
    EXPECT_EQ(steps.log, QStringList{"StartNTService"});
}

TEST(StartupSequence, AFailingStepIsSkippedAndTheNextRuns) {
    // The list includes StartNTService: if it throws instead of returning false, startup goes on
    // and runStartup still returns true.
    for (const QString& failing : kAllSteps) {
        RecordingSteps steps;
        steps.failing = failing;
        EXPECT_TRUE(runStartup(steps)) << failing.toStdString();
        EXPECT_EQ(steps.log, kAllSteps) << failing.toStdString();
    }
}

}  // namespace
