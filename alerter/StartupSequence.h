#pragma once

namespace qz7::alerter {

// The steps of the alerter's start-up, as the main window carries them out.
class StartupSteps {
public:
    virtual ~StartupSteps() = default;
    virtual bool StartNTService() = 0;       // false: this copy ends now
    virtual void setMainTitle() = 0;
    virtual void FillData() = 0;
    virtual void hideMain() = 0;
    virtual void armTrayCallback() = 0;
    virtual void SetTrayIcon(int action) = 0;
    virtual void enableScheduler() = 0;
};

// SetTrayIcon's actions.
constexpr int kTrayAdd = 0;
constexpr int kTrayDelete = 2;

// Runs the start-up in its order: service start, title, task list, hide, tray callback, tray
// icon, scheduler. A step that fails is skipped silently and the next one runs. Gives false
// when StartNTService said this copy must end; then no later step runs.
bool runStartup(StartupSteps& steps);

}  // namespace qz7::alerter
