#include "frmToolWindows.h"

#include "compare/frmCompare.h"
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
            case ToolWindow::Compare: {
                frmCompare window(prompts, programFolder, parent);
                window.exec();
                return;
            }
            // The cleaner and the update windows open here once they exist.
            case ToolWindow::Cleaner:
            case ToolWindow::UpdateSystem:
                return;
        }
    };
}

}  // namespace qz7::datatool
