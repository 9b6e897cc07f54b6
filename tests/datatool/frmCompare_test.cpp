/*
 * Drives the compare window through its real controls, with scripted prompts in place of dialogs,
 * and checks what the user would see. Each test gets a new temporary folder whose settings hold a
 * store password, then builds a window over that folder. Tests that compare first call prepareRun
 * to create two SQLite files and fill the From and To boxes, then click Command4 and read List1
 * and the recorded messages. The prompts object collects messages for as long as it lives, so a
 * second run in the same test adds to the first one's.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <array>
#include <cstdlib>

#include "TestSupport.h"
#include "compare/CompareLines.h"
#include "compare/frmCompare.h"
#include "db/Error.h"
#include "db/Open.h"
#include "settings/Qz7Settings.h"
#include "store/StoreConnection.h"
#include "store/StoreFiles.h"
#include "store/StorePassword.h"
#include "ui/ConnectionBox.h"
#include "ui/ScriptedPrompts.h"

using qz7::datatool::frmCompare;
using qz7::ui::ConnectionBox;
using qz7::ui::Prompts;
using qz7::ui::ScriptedPrompts;
using Kind = qz7::ui::ScriptedPrompts::Kind;

namespace {

// Written into the settings by init and then looked for in the boxes: their full text must hold
// it, the text in their editors must not.
const QString kPassword = QStringLiteral("cmp-Pa55");

// A data-link prompt that fails as the platform's prompt can.
class FailingDataLink : public ScriptedPrompts {
public:
    // Throws where the base class would give its scripted answer, which lets a test see how the
    // window handles a prompt that breaks rather than one that is cancelled.
    std::optional<QString> dataLink() override {
        throw qz7::db::Error(3706, QStringLiteral("Provider cannot be found."),
                             QStringLiteral("Data Link"));
    }
};

template <typename T>
T* child(const QWidget& window, const char* name) {
    T* found = window.findChild<T*>(QLatin1String(name));
    // Ends the whole test program on a wrong name or type, so callers can use the result without a
    // null check. QVERIFY could not do this here, as it returns without a value.
    if (!found) qFatal("no control %s", name);
    return found;
}

// Sends mouse events instead of calling the slot, so a disabled button stays without effect just
// as it does for a user.
void click(const QWidget& window, const char* button) {
    QTest::mouseClick(child<QPushButton>(window, button), Qt::LeftButton);
}

// Copies the texts from top to bottom, so comparisons cover the order of the rows as well as their
// content.
QStringList items(const QListWidget& list) {
    QStringList texts;
    for (int i = 0; i < list.count(); ++i) texts << list.item(i)->text();
    return texts;
}

QString sqliteText(const QString& path) {
    return QStringLiteral("Provider=SQLite;Data Source=") + path;
}

}  // namespace

// Qt Test runs each private slot as a test, with init before and cleanup after it, also for every
// row of a slot that has a _data partner. Because Q_OBJECT stands in a source file, the generated
// .moc file has to be included at the end.
class frmCompareTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void controlsCaptionsAndStates();
    void rowsInTheirOrder();
    void formConnectionStringFillsFrom();
    void dataLinkFillsTo_data();
    void dataLinkFillsTo();
    void dataLinkFailureKeepsTo();
    void compareListsSortedLinesThenSaysDone();
    void checkBoxDecidesColumnCounts();
    void aFailedRunNamesTheSideAndKeepsItsLines();
    void noInputWhileARunGoesOn();

private:
    // A window over the test folder with From and To texts of two SQLite files.
    void prepareRun(frmCompare& window, const QStringList& from, const QStringList& to);

    // Replaced by init for each test. Assigning the new folder destroys the old QTemporaryDir,
    // which removes its directory and files.
    std::unique_ptr<QTemporaryDir> folder_;
};

// The password is written to the folder's settings, read back and then set for the process, so the
// value in use has passed through the settings file. It must be set before a window or a test asks
// for a StoreConnectionString without giving a password.
void frmCompareTest::init() {
    folder_ = std::make_unique<QTemporaryDir>();
    qz7::store::writeStorePasswordSetting(folder_->path(), kPassword);
    qz7::store::setStorePassword(qz7::settings::readSettings(folder_->path()).storePassword);
}

// Runs while folder_ still exists, so idle connections to the test's files are closed before init
// replaces the folder.
void frmCompareTest::cleanup() {
    qz7::db::closeIdleConnections();
}

// Describes the window before anything has been done in it: captions, enabled states, box contents
// and progress range.
void frmCompareTest::controlsCaptionsAndStates() {
    ScriptedPrompts prompts;
    frmCompare window(prompts, folder_->path());
    QCOMPARE(window.windowTitle(), QStringLiteral("Compare Data- V.1.0.41"));

    const struct {
        const char* name;
        const char* caption;
        bool enabled;
    } buttons[] = {
        {"cmdBuild", "Form Connection String ...", true}, {"Command1", "...", false},
        {"cmdBuild2", "To Connection String ...", true},  {"Command2", "...", false},
        {"Command4", "Compare Database", true},           {"cmdClose", "Close", true},
    };
    for (const auto& b : buttons) {
        QCOMPARE(child<QPushButton>(window, b.name)->text(), QString::fromUtf8(b.caption));
        QCOMPARE(child<QPushButton>(window, b.name)->isEnabled(), b.enabled);
    }
    // The greyed buttons do nothing, also when clicked for real.
    for (const char* greyed : {"Command1", "Command2"}) click(window, greyed);

    for (const char* box : {"txtConnectionStringFrom", "txtConnectionStringTo"}) {
        QCOMPARE(child<ConnectionBox>(window, box)->text(), QString());
        QVERIFY(!child<ConnectionBox>(window, box)->editor()->isReadOnly());
    }
    // This box is filled from the start and cannot be edited. Its text() gives the whole
    // connection text with the password, while the editor inside shows a form without it; the
    // checks on both keep the two apart.
    auto* command = child<ConnectionBox>(window, "txtConnectionStringFrom2");
    QCOMPARE(command->text(), qz7::store::StoreConnectionString(
                                  qz7::store::storePath(folder_->path(), "QZ7command.dat")));
    QVERIFY(command->text().endsWith(kPassword + u';'));
    QVERIFY(!command->editor()->text().contains(kPassword));
    QVERIFY(command->editor()->isReadOnly());
    // The read-only box takes the button colour as its background, so that it does not look like a
    // field to type in.
    QCOMPARE(command->editor()->palette().color(QPalette::Base),
             command->editor()->palette().color(QPalette::Button));

    QCOMPARE(child<QCheckBox>(window, "chkNumberOfFields")->text(),
             QStringLiteral("Check Number of Fields"));
    QVERIFY(!child<QCheckBox>(window, "chkNumberOfFields")->isChecked());
    QCOMPARE(child<QListWidget>(window, "List1")->count(), 0);
    QCOMPARE(child<QLabel>(window, "lblTotal")->text(), QStringLiteral("Total:"));
    QCOMPARE(child<QLabel>(window, "lblRemark")->text(), QStringLiteral("Remark:"));
    auto* progress = child<QProgressBar>(window, "ProgressBar1");
    QCOMPARE(progress->minimum(), 0);
    QCOMPARE(progress->maximum(), 100);
    QCOMPARE(progress->value(), 0);
    // Also covers the clicks on the greyed buttons above: neither they nor opening the window led
    // to a prompt.
    QVERIFY(prompts.calls().empty());
}

void frmCompareTest::rowsInTheirOrder() {
    ScriptedPrompts prompts;
    frmCompare window(prompts, folder_->path());
    // Positions are only meaningful once the layout has been applied, so the window is shown and
    // waited for before anything is measured.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Maps the control's corner into window coordinates. Controls may sit in different parents,
    // and their own y() values could not be compared then.
    const auto top = [&](const char* name) {
        return child<QWidget>(window, name)->mapTo(&window, QPoint(0, 0)).y();
    };
    const auto left = [&](const char* name) {
        return child<QWidget>(window, name)->mapTo(&window, QPoint(0, 0)).x();
    };
    // Row by row, top to bottom; on each connection row button, box, "..." from left to right.
    const char* const rows[] = {"txtConnectionStringFrom",
                                "txtConnectionStringFrom2",
                                "txtConnectionStringTo",
                                "chkNumberOfFields",
                                "List1",
                                "lblTotal",
                                "lblRemark",
                                "ProgressBar1"};
    // Compares each control with the one before it, which fixes the whole order from top to
    // bottom. A failure names the lower control of the pair.
    for (size_t i = 1; i < std::size(rows); ++i) QVERIFY2(top(rows[i - 1]) < top(rows[i]), rows[i]);
    for (const auto& row : {std::array{"cmdBuild", "txtConnectionStringFrom", "Command1"},
                            std::array{"cmdBuild2", "txtConnectionStringTo", "Command2"}}) {
        QVERIFY(left(row[0]) < left(row[1]) && left(row[1]) < left(row[2]));
        // Controls on one row may differ in height and so in their top edges; less than 10 pixels
        // still counts as the same row.
        QVERIFY(std::abs(top(row[0]) - top(row[1])) < 10);
    }
    QCOMPARE(left("txtConnectionStringFrom2"), left("txtConnectionStringFrom"));
    QVERIFY(left("lblTotal") < left("Command4") && left("Command4") < left("cmdClose"));
    // Command4 and cmdClose are not in the list of rows, so Command4's height is checked here:
    // below the list box and above the progress bar.
    QVERIFY(top("Command4") > top("List1") && top("Command4") < top("ProgressBar1"));
}

void frmCompareTest::formConnectionStringFillsFrom() {
    ScriptedPrompts prompts;
    frmCompare window(prompts, folder_->path());
    auto* from = child<ConnectionBox>(window, "txtConnectionStringFrom");
    const QString expected = qz7::store::StoreConnectionString(
        qz7::store::storePath(folder_->path(), "QZ7database.mdb"));
    // Typed text is put in first to show that the button replaces the content of the box rather
    // than adding to it or leaving it alone. The second click shows that repeating it changes
    // nothing.
    QTest::keyClicks(from->editor(), "Provider=SQLite;Data Source=/typed.db");
    click(window, "cmdBuild");
    QCOMPARE(from->text(), expected);
    click(window, "cmdBuild");
    QCOMPARE(from->text(), expected);
    QVERIFY(!from->editor()->text().contains(kPassword));
    // Unlike cmdBuild2, this button asks nothing: the text comes from the folder and the store
    // password.
    QVERIFY(prompts.calls().empty());
}

// An answer without a value stands for a cancelled prompt. Cancelling must leave the box as it
// was, whether empty or filled; a composed text replaces what was there.
void frmCompareTest::dataLinkFillsTo_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<QString>("after");
    const QString composed = QStringLiteral(
        "Provider=PostgreSQL;Data Source=db.local;Initial Catalog=erp;User ID=sa;Password=x;");
    QTest::newRow("cancelled, empty") << QString() << std::optional<QString>() << QString();
    QTest::newRow("cancelled, filled")
        << "Provider=SQLite;Data Source=/a.db" << std::optional<QString>()
        << "Provider=SQLite;Data Source=/a.db";
    QTest::newRow("composed") << "Provider=SQLite;Data Source=/a.db"
                              << std::optional<QString>(composed) << composed;
}

void frmCompareTest::dataLinkFillsTo() {
    QFETCH(QString, before);
    QFETCH(std::optional<QString>, answer);
    QFETCH(QString, after);
    ScriptedPrompts prompts;
    // The answer has to be queued before the click, because the prompt is asked for while the
    // click is being handled.
    prompts.answerDataLink(answer);
    frmCompare window(prompts, folder_->path());
    auto* to = child<ConnectionBox>(window, "txtConnectionStringTo");
    to->setText(before);
    click(window, "cmdBuild2");
    QCOMPARE(to->text(), after);
    // One prompt for one click, no message after a cancel or a success, and the queued answer used
    // up.
    QCOMPARE(prompts.texts(Kind::DataLink).size(), 1);
    QVERIFY(prompts.texts(Kind::Message).isEmpty());
    QVERIFY(prompts.allAnswersUsed());
}

// The window has to catch the error itself, since exceptions must not pass through Qt's event
// handling. The box keeps its text and the user gets one message with number, description and
// source on lines of their own.
void frmCompareTest::dataLinkFailureKeepsTo() {
    FailingDataLink prompts;
    frmCompare window(prompts, folder_->path());
    auto* to = child<ConnectionBox>(window, "txtConnectionStringTo");
    to->setText("Provider=SQLite;Data Source=/kept.db");
    click(window, "cmdBuild2");
    QCOMPARE(to->text(), QStringLiteral("Provider=SQLite;Data Source=/kept.db"));
    QCOMPARE(prompts.texts(Kind::Message),
             QStringList{"Error #3706\r\nProvider cannot be found.\r\nData Link"});
}

void frmCompareTest::prepareRun(frmCompare& window, const QStringList& from,
                                const QStringList& to) {
    const QString fromPath = folder_->filePath("from.db");
    const QString toPath = folder_->filePath("to.db");
    // A test may call this several times and the file names stay the same, so the old files go
    // first and no table of an earlier call remains. On the first call there is nothing to remove
    // and the false result is ignored.
    QFile::remove(fromPath);
    QFile::remove(toPath);
    qz7::test::createSqliteFile(fromPath, from);
    qz7::test::createSqliteFile(toPath, to);
    // Only the two boxes are set. The check box keeps its state, so a test that wants column
    // counts ticks it itself.
    child<ConnectionBox>(window, "txtConnectionStringFrom")->setText(sqliteText(fromPath));
    child<ConnectionBox>(window, "txtConnectionStringTo")->setText(sqliteText(toPath));
}

void frmCompareTest::compareListsSortedLinesThenSaysDone() {
    ScriptedPrompts prompts;
    frmCompare window(prompts, folder_->path());
    prepareRun(window,
               {"CREATE TABLE zeta (a, b)", "CREATE TABLE Banana (a)", "CREATE TABLE apple (a)",
                "CREATE VIEW onlyFrom AS SELECT a FROM apple"},
               {"CREATE TABLE Cherry (a)", "CREATE TABLE ZETA (a)", "CREATE TABLE berry (a)"});
    auto* list = child<QListWidget>(window, "List1");
    // Planted so that the comparison below fails if the run adds to the list instead of clearing
    // it.
    list->addItem("0 - a line of an earlier run");
    child<QCheckBox>(window, "chkNumberOfFields")->setChecked(true);
    click(window, "Command4");
    const QStringList expected{"0 - apple -  Table Not Found.", "0 - Banana -  Table Not Found.",
                               "1 - berry -  No Longer use Table",
                               "1 - Cherry -  No Longer use Table",
                               "2 - zeta New Fields / Exist Fields = 2 / 1"};
    // zeta and ZETA are one table with 2 columns against 1, and the view onlyFrom gives no line.
    QCOMPARE(items(*list), expected);
    // Sorting the expected lines again changes nothing, which ties the order written here to
    // sortedLines and not just to the window.
    QCOMPARE(qz7::compare::sortedLines(expected), expected);
    QCOMPARE(prompts.texts(Kind::Message), QStringList{"Process done"});
    // A finished run is announced without an icon; a failed one gets the critical icon, as
    // aFailedRunNamesTheSideAndKeepsItsLines checks.
    QCOMPARE(prompts.calls().back().icon, Prompts::Icon::None);
    // Run again: the list is filled anew, not added to.
    click(window, "Command4");
    QCOMPARE(items(*list), expected);
}

// The same two files are compared twice and only the check box changes. Stock has 3 columns
// against 1 and shows up in the second run alone. Lot has 2 on both sides under other names and is
// not listed in either.
void frmCompareTest::checkBoxDecidesColumnCounts() {
    ScriptedPrompts prompts;
    frmCompare window(prompts, folder_->path());
    prepareRun(window, {"CREATE TABLE Stock (a, b, c)", "CREATE TABLE Lot (a, b)"},
               {"CREATE TABLE STOCK (a)", "CREATE TABLE Lot (x, y)"});
    click(window, "Command4");
    QCOMPARE(items(*child<QListWidget>(window, "List1")), QStringList());
    child<QCheckBox>(window, "chkNumberOfFields")->setChecked(true);
    click(window, "Command4");
    QCOMPARE(items(*child<QListWidget>(window, "List1")),
             QStringList{"2 - Stock New Fields / Exist Fields = 3 / 1"});
    QCOMPARE(prompts.texts(Kind::Message), (QStringList{"Process done", "Process done"}));
}

void frmCompareTest::aFailedRunNamesTheSideAndKeepsItsLines() {
    ScriptedPrompts prompts;
    frmCompare window(prompts, folder_->path());
    // From's view "broken" reads a dropped table; asking From about To's BROKEN fails in To's
    // pass, after From's pass found its lines.
    prepareRun(window,
               {"CREATE TABLE a (x)", "CREATE TABLE gone (x)", "CREATE TABLE src (x)",
                "CREATE VIEW broken AS SELECT x FROM src", "DROP TABLE src"},
               {"CREATE TABLE a (x, y)", "CREATE TABLE BROKEN (x)"});
    child<QCheckBox>(window, "chkNumberOfFields")->setChecked(true);
    click(window, "Command4");
    // The run found the line for a before the one for gone; the list shows them the other way
    // round, so the lines kept after a failure are sorted too.
    QCOMPARE(
        items(*child<QListWidget>(window, "List1")),
        (QStringList{"0 - gone -  Table Not Found.", "2 - a New Fields / Exist Fields = 1 / 2"}));
    QStringList messages = prompts.texts(Kind::Message);
    // Exactly one message, so no "Process done" follows the error.
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains(": From database: ") && messages.first().contains("src"),
             qPrintable(messages.first()));
    QCOMPARE(prompts.calls().back().icon, Prompts::Icon::Critical);

    // A To text that does not open: the list holds nothing of the earlier run, the message
    // names To and no part of the password.
    const QString missing = qz7::store::StoreConnectionString(folder_->filePath("NoSuch.dat"),
                                                              QStringLiteral("Secr3tPw"));
    // From still points to the good file, so the failure can only come from To. The text carries a
    // password of its own, which the check on the message looks for.
    child<ConnectionBox>(window, "txtConnectionStringTo")->setText(missing);
    click(window, "Command4");
    QCOMPARE(child<QListWidget>(window, "List1")->count(), 0);
    messages = prompts.texts(Kind::Message);
    // Two in all, one for each failed run, because the recorded messages add up.
    QCOMPARE(messages.size(), 2);
    QVERIFY2(messages.last().contains(": To database: "), qPrintable(messages.last()));
    QVERIFY2(!messages.last().contains("Secr3tPw"), qPrintable(messages.last()));
    QVERIFY(!messages.contains("Process done"));
    // A busy cursor must not outlast a run that ended in an error.
    QCOMPARE(QApplication::overrideCursor(), nullptr);

    // An empty box is said as such, not as an unknown provider.
    for (const char* box : {"txtConnectionStringFrom", "txtConnectionStringTo"}) {
        // Fills both boxes again in each round, so that just the box under test is empty and the
        // other one holds a text that opens.
        prepareRun(window, {"CREATE TABLE a (x)"}, {"CREATE TABLE a (x)"});
        child<ConnectionBox>(window, box)->setText(QString());
        click(window, "Command4");
        const QString said = prompts.texts(Kind::Message).last();
        // The expected side follows from the name of the box: one ending in From gives From, the
        // other gives To.
        const QString side = QLatin1String(box).endsWith(QLatin1String("From")) ? QStringLiteral("From") : QStringLiteral("To");
        QVERIFY2(said.contains(": " + side + " database: no connection text, the box is empty."),
                 qPrintable(said));
        QVERIFY2(!said.contains("provider"), qPrintable(said));
    }
}

// The run lets events through so the window stays painted, which would also let clicks in. The
// test acts from inside a run and checks that the inputs are disabled and the window refuses to
// close.
void frmCompareTest::noInputWhileARunGoesOn() {
    ScriptedPrompts prompts;
    frmCompare window(prompts, folder_->path());
    prepareRun(window, {"CREATE TABLE a (x)"}, {"CREATE TABLE b (x)"});
    // The window must be visible beforehand, or isVisible() could not tell a refused close from a
    // window that had not been shown.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const char* const inputs[] = {"cmdBuild", "cmdBuild2", "Command4", "cmdClose",
                                  "chkNumberOfFields"};
    QStringList enabledDuringRun;
    // Starts as false, so the test also fails if the timer has not fired by the time the run is
    // over.
    bool stillOpen = false;
    // Fires inside the run, when it lets the window's events through.
    QTimer::singleShot(0, &window, [&] {
        for (const char* name : inputs)
            if (child<QWidget>(window, name)->isEnabled()) enabledDuringRun << name;
        // Tries both ways out: the disabled button, and close() on the window itself, which does
        // not depend on the button's state. Still being visible means that both were refused.
        click(window, "cmdClose");
        window.close();
        stillOpen = window.isVisible();
    });
    // The click returns after the whole run, so the timer's notes are complete when they are read
    // below.
    click(window, "Command4");
    QCOMPARE(enabledDuringRun, QStringList());
    QVERIFY(stillOpen);
    // The attempts to close did not cut the run short: it still reached its usual message, and
    // only once.
    QCOMPARE(prompts.texts(Kind::Message), QStringList{"Process done"});
    // Afterwards everything is as it was: the greyed buttons stay greyed.
    for (const char* name : inputs) QVERIFY2(child<QWidget>(window, name)->isEnabled(), name);
    // The greyed buttons are checked apart, because enabling every control after a run would wake
    // them as well.
    for (const char* name : {"Command1", "Command2"})
        QVERIFY2(!child<QWidget>(window, name)->isEnabled(), name);
}

// Creates the QApplication that widgets need, then runs the test slots and returns the result as
// the exit code.
QTEST_MAIN(frmCompareTest)
#include "frmCompare_test.moc"
