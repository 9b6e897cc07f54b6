#include <QApplication>
#include <QMainWindow>

#include "BuildInfo.h"
#include "store/StoreFiles.h"
#include "store/StorePassword.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    qz7::store::loadStorePassword(qz7::store::programFolder());
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("QZ7 Database Tool V.%1.%2.%3")
                              .arg(qz7::build::kDataToolMajor)
                              .arg(qz7::build::kDataToolMinor)
                              .arg(qz7::build::kDataToolRevision));
    window.showMaximized();
    return app.exec();
}
