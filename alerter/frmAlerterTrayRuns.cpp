// The scheduler's host: its tick and the runs it starts, shown in the one alert pop-up.
#include "TaskRun.h"
#include "desktop/TaskSwitcherHint.h"
#include "frmAlerterTray.h"
#include "runtime/SkipOnError.h"
#include "store/StorePassword.h"
#include "ui/Prompts.h"

namespace qz7::alerter {

using runtime::skipOnError;

frmAlerter& frmAlerterTray::loadAlertWindow() {
    if (!frmAlerter_ || frmAlerter_->isUnloaded()) {
        frmAlerter_ = new frmAlerter({parts_.clock, parts_.programFolder, [this] { return kept_.CommandConnection; },
                                      parts_.startProgram,
                                      [this] {
                                          const SchedulerTick::Yield yield(scheduler_);
                                          parts_.pumpEvents();
                                      },
                                      [this](const QString& text) {
                                          const SchedulerTick::Yield yield(scheduler_);
                                          parts_.prompts.message(text, ui::Prompts::Icon::Warning);
                                      }});
    }
    return *frmAlerter_;
}

bool frmAlerterTray::RUNNow(qint32 TALTID) {
    if (unloaded_) return false;  // the program ends: a tick still running shows nothing more
    std::optional<AlertRun> run;
    skipOnError([&] { run = runTask(TALTID, kept_, parts_.clock.now(), store::StorePassword()); });
    if (!run) return false;
    frmAlerter& popUp = loadAlertWindow();
    popUp.clearRows();
    popUp.addRow(run->row);
    popUp.bottomSpace = run->bottomSpace;
    popUp.rightSpace = run->rightSpace;
    popUp.autohide = run->autohide;
    popUp.armHideTimer(popUp.autohide);
    skipOnError([&] {
        keepOutOfTaskSwitcher(popUp);
        popUp.placeBelowScreen();
        popUp.show();
        popUp.DOANI();
    });
    return true;
}

void frmAlerterTray::enableScheduler() {
    Timer1->setEnabled(true);
}

// The scheduler tick: each due task of the task store runs here.
void frmAlerterTray::Timer1_Timer() { scheduler_.tick(kept_.AlerterConnection); }

}  // namespace qz7::alerter
