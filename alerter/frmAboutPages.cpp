// What the About window's pages say.
#include <QCoreApplication>

#include "AlerterIdentity.h"
#include "db/NativePath.h"
#include "frmAbout.h"
#include "runtime/SharedUtility.h"
#include "store/StoreFiles.h"

namespace qz7::alerter {

namespace {

// Only the heading is escaped. Paragraphs go in as they are because they carry markup such as <br>
// and <tt>, so a caller must escape any variable text it puts into one. The leading <h3> is also
// what lets a QLabel recognize the result as rich text.
QString page(const QString& heading, const QStringList& paragraphs) {
    QString html = QStringLiteral("<h3>%1</h3>").arg(heading.toHtmlEscaped());
    for (const QString& paragraph : paragraphs) html += QStringLiteral("<p>%1</p>").arg(paragraph);
    return html;
}

// The mouse actions described here are those of trayAction: a left double-click shows the main
// window and a right press opens the menu. Keep the text in step with it.
QString whatItDoes() {
    return page(QStringLiteral("What ZEB Alerter does"),
                {QStringLiteral("ZEB Alerter keeps an eye on the ERP for you. It runs in the background with an "
                                "icon in the notification area and tells you when documents wait for you, so "
                                "you need not keep the ERP open to find out."),
                 QStringLiteral("Double-click the icon to open the task list; right-click it for Open, About "
                                "and Exit. Closing the task list only hides it: the alerter goes on until you "
                                "choose Exit.")});
}

// The pop-up's behaviour is that of frmAlerter, where DOANI slides the window up and RUNNow starts
// the ERP client on a double-click.
QString tasksAndPopUps() {
    return page(QStringLiteral("Tasks and pop-ups"),
                {QStringLiteral("A task names an ERP company, an ERP user and an interval in minutes. Every "
                                "five seconds the alerter runs each task whose interval has passed since its "
                                "last run; Run Now runs the selected task at once."),
                 QStringLiteral("A run shows a small window that slides up at the lower right of the screen. "
                                "Double-click its row to open the ERP client signed in as the task's user, in "
                                "the task's company and branch."),
                 QStringLiteral("Add New Task, Edit Task and Remove Task change the list; the alerter pauses "
                                "while you do.")});
}

QString versionAndStores(const QString& programFolder) {
    // Escaped after the conversion, since a folder name may hold & or <, which would otherwise be
    // read as markup.
    const QString folder = db::nativePath(programFolder).toHtmlEscaped();
    // Each single arg() fills the lowest marker left, so the calls must follow the order %1 to %4;
    // the title goes last, so a % sequence in it is not replaced. The store names go in through
    // one arg() call, which fills all markers in a single pass and leaves a "%2" inside the folder
    // path alone.
    return page(QStringLiteral("Version"),
                {QStringLiteral("Version %1, build %2.%3<br>Window title %4")
                     .arg(versionText())
                     .arg(runtime::SharedUtility::BuildNumberA())
                     .arg(runtime::SharedUtility::BuildNumberB())
                     .arg(mainTitle().trimmed().toHtmlEscaped()),
                 QStringLiteral("Stores in use: %1<br>%2 holds the tasks, %3 the companies, %4 the ERP "
                                "commands.")
                     .arg(folder, store::kAlerterStore, store::kConfigStore, store::kCommandStore)});
}

QString help() {
    return page(QStringLiteral("Help"),
                {QStringLiteral("For questions about tasks, companies or ERP user names, ask the person who "
                                "set up the ERP for your company: they look after the stores this program "
                                "reads, and <tt>qz7 store check</tt> tells them whether the stores open."),
                 QStringLiteral("To start the alerter with every desktop session, run it once with the switch "
                                "<tt>/I</tt>; <tt>/U</tt> undoes it."),
                 QStringLiteral("The README that comes with the programs describes the alerter, the stores "
                                "and the store password.")});
}

}  // namespace

// The page number is also the index into Picture1. fillPages asks for each page once, while the
// window is being built, so a text does not change while the window is open. A number outside 0 to
// 3 gives an empty text.
QString aboutPageText(int pageIndex, const QString& programFolder) {
    switch (pageIndex) {
        case 0: return whatItDoes();
        case 1: return tasksAndPopUps();
        case 2: return versionAndStores(programFolder);
        case 3: return help();
        default: return QString();
    }
}

}  // namespace qz7::alerter
