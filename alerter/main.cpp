#include <QApplication>

#include "AlerterIdentity.h"
#include "Clock.h"
#include "InstanceLock.h"
#include "ServiceSwitch.h"
#include "SystemdUserService.h"
#include "TerminationSignals.h"
#include "desktop/QtTrayIcon.h"
#include "frmAlerterTray.h"
#include "settings/Qz7Settings.h"
#include "store/RekeyRecovery.h"
#include "store/StoreFolder.h"
#include "store/StorePassword.h"
#include "ui/QtPrompts.h"

using namespace qz7::alerter;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The program lives in the tray; a hidden main window is no reason to end.
    QApplication::setQuitOnLastWindowClosed(false);
    qz7::ui::QtPrompts prompts(kApplicationTitle);
    QString folderError;
    const QString folder = qz7::store::readyStoreFolder(folderError);
    if (folder.isEmpty()) {
        prompts.message(folderError, qz7::ui::Prompts::Icon::Critical);
        return 1;
    }
    // A change of the store password cut short is finished or undone before any store is opened;
    // the alerter starts quietly, so only a change it cannot complete is shown.
    const auto recovery = qz7::store::recoverInterruptedRekey(folder);
    if (recovery.outcome == qz7::store::RekeyRecovery::Outcome::Refused) {
        prompts.message(recovery.message, qz7::ui::Prompts::Icon::Critical);
        return 1;
    }
    qz7::store::setStorePassword(qz7::settings::readSettings(folder).storePassword);

    QtTrayIcon tray;
    SystemdUserServiceHost service(systemdUserUnitFolder(), QCoreApplication::applicationFilePath());
    InstanceLock instance(InstanceLock::defaultPath(executableName()));
    SystemClock clock;
    frmAlerterTray window({prompts, tray, service, instance, clock, folder, commandLineText(app.arguments()),
                           executableName(), [] { QCoreApplication::exit(0); }});
    // Taken before the load, which opens the stores and takes a while: a stop that comes during
    // it is handled once the event loop runs.
    TerminationSignals stopSignals([&window] { window.exitProgram(); });
    if (!window.Form_Load()) return 0;
    return app.exec();
}
