/*
 * Supplies the opener behind the menus: a function that builds the requested tool window, runs it
 * modally and destroys it before returning.
 */
#include "frmToolWindows.h"

#include "cleaner/frmDataClean.h"
#include "compare/frmCompare.h"
#include "publisher/frmDataPublish.h"
#include "update/frmUpdateSystem.h"

namespace qz7::datatool {

OpenToolWindow modalToolWindows(ui::Prompts& prompts, QString programFolder) {
    // The folder is copied into the function, but the prompts are captured by reference and must
    // outlive every copy of it.
    return [&prompts, programFolder](ToolWindow tool, QWidget* parent) {
        // There is no default case: a new ToolWindow value opens nothing until it gets a case
        // here.
        switch (tool) {
            case ToolWindow::Publisher: {
                // On the stack: nothing of it survives its closing.
                frmDataPublish window(prompts, programFolder, parent);
                window.exec();
                return;
            }
            case ToolWindow::Cleaner: {
                frmDataClean window(prompts, programFolder, parent);
                window.exec();
                return;
            }
            case ToolWindow::Compare: {
                frmCompare window(prompts, programFolder, parent);
                window.exec();
                return;
            }
            case ToolWindow::UpdateSystem: {
                frmUpdateSystem window(prompts, programFolder, parent);
                window.exec();
                return;
            }
        }
    };
}

}  // namespace qz7::datatool
