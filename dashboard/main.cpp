/*
 * Starts the dashboard: prepares the process, builds the browser and its window, then hands
 * control to the event loop. Order matters throughout. The environment and the OpenGL attribute
 * come before the application object, and the locals are destroyed in reverse, so the window goes
 * first, then the profile, then the copies.
 */
#include <QApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QWebEngineProfile>

#include "BrowserEnvironment.h"
#include "BuildInfo.h"
#include "CheckedCopies.h"
#include "DashboardLogic.h"
#include "WebBrowser.h"
#include "frmBI.h"
#include "store/StoreFolder.h"

using namespace qz7::dashboard;

int main(int argc, char* argv[]) {
    prepareBrowserEnvironment();
    // Qt WebEngine shares its OpenGL contexts with the window's, where there is OpenGL at all.
    if (qgetenv("QT_XCB_GL_INTEGRATION") != "none") QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    QApplication::setApplicationName(QStringLiteral("ZEB BI Dashboard"));
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.0.%3")
                                            .arg(qz7::build::kBIMajor)
                                            .arg(qz7::build::kBIMinor)
                                            .arg(qz7::build::kBIRevision));

    const QString folder = qz7::store::resourceFolder();
    const QString player = QDir(folder).filePath(QStringLiteral("player"));
    CheckedCopies copies({player, supportFolder(folder)});  // outlives the profile
    QWebEngineProfile profile;  // outlives the window and its browser
    // Must come before the window is built, since its constructor already loads the first
    // document.
    restrictProfile(profile, copies);

    // Made without a parent; the window's constructor adopts it and so deletes it before the
    // profile goes.
    auto* browser = new WebBrowser(profile, copies, player);
    frmBI window(browser, *browser, folder);
    window.showMaximized();
    return app.exec();
}
