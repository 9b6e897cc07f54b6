#include <QApplication>
#include <QMainWindow>

#include "store/StoreFiles.h"
#include "store/StorePassword.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    qz7::store::loadStorePassword(qz7::store::programFolder());
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("QZ7 Alerter"));
    window.show();
    return app.exec();
}
