#include <QApplication>

#include "frmConventions.h"
#include "frmMainDataTool.h"
#include "store/StoreFiles.h"
#include "store/StorePassword.h"
#include "ui/QtPrompts.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QString folder = qz7::store::programFolder();
    qz7::store::loadStorePassword(folder);
    qz7::ui::QtPrompts prompts(qz7::datatool::programTitle());
    qz7::datatool::frmMainDataTool window(prompts, folder);
    window.showMaximized();
    return app.exec();
}
