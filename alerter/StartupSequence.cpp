/*
 * Runs the start-up steps in a fixed order, each shielded from the failure of the others.
 */
#include "StartupSequence.h"

#include "runtime/SkipOnError.h"

namespace qz7::alerter {

using runtime::skipOnError;

bool runStartup(StartupSteps& steps) {
    // Only an explicit false ends start-up; a StartNTService that throws leaves this true.
    bool goOn = true;
    skipOnError([&] { goOn = steps.StartNTService(); });
    if (!goOn) return false;
    skipOnError([&] { steps.setMainTitle(); });
    skipOnError([&] { steps.FillData(); });
    skipOnError([&] { steps.hideMain(); });
    skipOnError([&] { steps.armTrayCallback(); });
    skipOnError([&] { steps.SetTrayIcon(kTrayAdd); });
    skipOnError([&] { steps.enableScheduler(); });
    return true;
}

}  // namespace qz7::alerter
