/*
 * Starts the program in a fixed order: store folder, recovery of an interrupted password change,
 * store password, main window. Each step needs the one before it, since recovery and settings both
 * work on the folder found first. Without a folder, or when recovery is refused, the process ends
 * with code 1 and no window appears.
 */
#include <QApplication>

#include "frmCaptions.h"
#include "frmMainDataTool.h"
#include "settings/Qz7Settings.h"
#include "store/RekeyRecovery.h"
#include "store/StoreFolder.h"
#include "store/StorePassword.h"
#include "ui/QtPrompts.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    qz7::ui::QtPrompts prompts(qz7::datatool::programTitle());
    QString folderError;
    const QString folder = qz7::store::readyStoreFolder(folderError);
    if (folder.isEmpty()) {
        prompts.message(folderError, qz7::ui::Prompts::Icon::Critical);
        return 1;
    }
    // A change of the store password cut short is finished or undone before any store is opened.
    const auto recovery = qz7::store::recoverInterruptedRekey(folder);
    using Outcome = qz7::store::RekeyRecovery::Outcome;
    if (recovery.outcome != Outcome::NothingToDo)
        prompts.message(recovery.message, recovery.outcome == Outcome::Refused
                                              ? qz7::ui::Prompts::Icon::Critical
                                              : qz7::ui::Prompts::Icon::Information);
    if (recovery.outcome == Outcome::Refused) return 1;
    // Set before the window exists, so the password is in place when a tool opens a store.
    qz7::store::setStorePassword(qz7::settings::readSettings(folder).storePassword);
    qz7::datatool::frmMainDataTool window(prompts, folder);
    window.showMaximized();
    return app.exec();
}
