#include "frmToolWindows.h"

#include "cleaner/frmDataClean.h"
#include "publisher/frmDataPublish.h"

namespace qz7::datatool {

OpenToolWindow modalToolWindows(ui::Prompts& prompts, QString programFolder) {
    return [&prompts, programFolder](ToolWindow tool, QWidget* parent) {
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
            // The update and the compare windows open here once they exist.
            case ToolWindow::UpdateSystem:
            case ToolWindow::Compare:
                return;
        }
    };
}

}  // namespace qz7::datatool
