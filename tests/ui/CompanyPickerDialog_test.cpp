/*
 * Drives the company picker against a small encrypted config.dat and checks the rows it lists, the
 * id it gives back and what it shows when the store cannot be read. Each test creates its store in
 * its own temporary folder and hands the dialog the connection text. Most work on the dialog
 * object directly and find its widgets by object name, so those names are part of what is tested.
 * The last test goes through QtPrompts, whose call blocks in a modal loop, so a timer set up
 * beforehand operates the dialog.
 */
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <functional>

#include "db/Open.h"
#include "db/sqlcipher/SqlCipherConnection.h"
#include "store/StoreConnection.h"
#include "store/StoreSchema.h"
#include "ui/CompanyPickerDialog.h"
#include "ui/QtPrompts.h"

using qz7::ui::CompanyPickerDialog;

namespace {

const QString kTitle = QStringLiteral("ZEB Alerter");
const QString kPassword = QStringLiteral("s3cret-Pass");

// A config.dat with three companies, stored out of order.
QString createConfig(const QTemporaryDir& folder) {
    const QString path = folder.filePath(QStringLiteral("config.dat"));
    // This connection is a local object, so it is gone before a dialog opens the file through the
    // returned text.
    qz7::db::SqlCipherConnection store(path, kPassword, qz7::db::SqlCipherConnection::Mode::CreateNew);
    // The tables must exist before the rows below can go in.
    for (const QString& sql : qz7::store::schemaStatements(qz7::store::StoreKind::Config)) store.execute(sql);
    // The stored order 3, 1, 2 is also the order by name, so a list showing 1, 2, 3 must have been
    // sorted by id. The Thai name checks that text beyond ASCII survives.
    store.execute(QStringLiteral("INSERT INTO QZ7TDataSource (TDTSID, TDTSName) VALUES "
                                 "(3, 'Bangkok Parts'), (1, 'Siam Trading Co., Ltd.'), (2, 'บริษัท เชียงใหม่ฟู้ดส์ จำกัด')"));
    return qz7::store::StoreConnectionString(path, kPassword);
}

// Gives each row as "id|name", such as "3|Bangkok Parts", so order, ids and names are compared in
// one step.
QStringList shownRows(const CompanyPickerDialog& dialog) {
    auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("lstCompany"));
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows << list->topLevelItem(i)->text(0) + u'|' + list->topLevelItem(i)->text(1);
    return rows;
}

// Runs handle on the picker once its own event loop shows it.
void whenShown(std::function<void(CompanyPickerDialog*)> handle) {
    // Must be set up before the blocking call, whose event loop then fires the timer. It has no
    // parent and deletes itself once the picker has been handled.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, handle] {
        auto* dialog = qobject_cast<CompanyPickerDialog*>(QApplication::activeModalWidget());
        // No modal window yet, or a different one: the timer keeps running and looks again 10 ms
        // later.
        if (!dialog || !dialog->isVisible()) return;
        timer->stop();
        // Deletion is deferred because this code runs inside the timer's own signal and still
        // needs the captured handle on the next line.
        timer->deleteLater();
        handle(dialog);
    });
    timer->start();
}

}  // namespace

class CompanyPickerDialogTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after every test function, so no idle connection is carried into the next
    // one.
    void cleanup() { qz7::db::closeIdleConnections(); }
    void listsTheRegisterByIdAndGivesTheChoice();
    void cancelGivesZero();
    void anUnreadableRegisterIsSaidInsideTheDialog();
    void qtPromptsShowsThePicker();
};

void CompanyPickerDialogTest::listsTheRegisterByIdAndGivesTheChoice() {
    QTemporaryDir folder;
    const QString config = createConfig(folder);
    CompanyPickerDialog dialog(kTitle, config);
    QCOMPARE(dialog.windowTitle(), kTitle);
    QCOMPARE(shownRows(dialog), (QStringList{"1|Siam Trading Co., Ltd.", "2|บริษัท เชียงใหม่ฟู้ดส์ จำกัด", "3|Bangkok Parts"}));
    // The dialog has not been shown, so isVisible() would be false for any child. isHidden() tells
    // whether the label itself was hidden.
    QVERIFY(dialog.findChild<QLabel*>(QStringLiteral("lblProblem"))->isHidden());

    auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("lstCompany"));
    // Rows count from 0, so index 1 is the second row, the company with id 2.
    list->setCurrentItem(list->topLevelItem(1));
    dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    QCOMPARE(dialog.chosenId(), 2);

    // A double-click on a row chooses it.
    CompanyPickerDialog again(kTitle, config);
    auto* rows = again.findChild<QTreeWidget*>(QStringLiteral("lstCompany"));
    // The row's rectangle is needed for the clicks, so the dialog is shown and laid out first.
    again.show();
    const QPoint onRow = rows->visualItemRect(rows->topLevelItem(2)).center();
    // A user's double-click begins with an ordinary click, so both events are sent, to the
    // viewport because that is where the tree receives them.
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, onRow);
    QTest::mouseDClick(rows->viewport(), Qt::LeftButton, {}, onRow);
    QCOMPARE(again.result(), int(QDialog::Accepted));
    QCOMPARE(again.chosenId(), 3);
}

void CompanyPickerDialogTest::cancelGivesZero() {
    QTemporaryDir folder;
    CompanyPickerDialog dialog(kTitle, createConfig(folder));
    dialog.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    // 0 stands for no choice; the companies here have ids from 1 up.
    QCOMPARE(dialog.chosenId(), 0);
}

void CompanyPickerDialogTest::anUnreadableRegisterIsSaidInsideTheDialog() {
    QTemporaryDir folder;
    const QString config = createConfig(folder);
    const QString missing = qz7::store::StoreConnectionString(folder.filePath(QStringLiteral("none.dat")), kPassword);
    QString wrongPassword = config;
    // The password stands literally in the connection text, so replacing it leaves a right path
    // with a wrong password.
    wrongPassword.replace(kPassword, QStringLiteral("wrong-one"));
    // Two ways to fail: a file that does not exist and a file that does not open. Both must name
    // the folder, and neither may show a password, right or wrong.
    for (const QString& text : {missing, wrongPassword}) {
        CompanyPickerDialog dialog(kTitle, text);
        QVERIFY(shownRows(dialog).isEmpty());
        auto* problem = dialog.findChild<QLabel*>(QStringLiteral("lblProblem"));
        QVERIFY(!problem->isHidden());
        QVERIFY2(problem->text().contains(QDir::toNativeSeparators(folder.path())), qPrintable(problem->text()));
        QVERIFY(!problem->text().contains(kPassword));
        QVERIFY(!problem->text().contains(QStringLiteral("wrong-one")));
        // With nothing to choose, OK is disabled and Cancel remains the way out, giving 0.
        QVERIFY(!dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->isEnabled());
        dialog.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        QCOMPARE(dialog.chosenId(), 0);
    }
}

void CompanyPickerDialogTest::qtPromptsShowsThePicker() {
    QTemporaryDir folder;
    const QString config = createConfig(folder);
    qz7::ui::QtPrompts prompts(kTitle);
    QString title;
    // The handler runs while pickCompany blocks below, so title is filled by the time it is
    // compared.
    whenShown([&](CompanyPickerDialog* dialog) {
        title = dialog->windowTitle();
        auto* list = dialog->findChild<QTreeWidget*>(QStringLiteral("lstCompany"));
        list->setCurrentItem(list->topLevelItem(2));
        dialog->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    QCOMPARE(prompts.pickCompany(config), 3);
    QCOMPARE(title, kTitle);

    // The first timer has deleted itself, so the second call needs a new one. Without it
    // pickCompany would wait for a user.
    whenShown([](CompanyPickerDialog* dialog) { dialog->reject(); });
    QCOMPARE(prompts.pickCompany(config), 0);
}

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(CompanyPickerDialogTest)
#include "CompanyPickerDialog_test.moc"
