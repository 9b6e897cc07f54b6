/*
 * Exercises the window that copies system data between stores: its controls and layout, the
 * buttons that fill the connection boxes, and the runs started with cmdCloneTable. Before each
 * test, init() builds stores in a new temporary folder and sets the store password that the
 * connection texts rely on. ScriptedPrompts records what the window asks and says, and an answer
 * has to be queued before the click that raises the question. With both boxes filled, a run counts
 * the rows, shows the count, asks, copies and reports; with a box left empty, the question comes
 * first and the complaint after it.
 */
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "db/Open.h"
#include "settings/Qz7Settings.h"
#include "store/StoreAdmin.h"
#include "store/StoreConnection.h"
#include "store/StoreFiles.h"
#include "store/StorePassword.h"
#include "ui/ConnectionBox.h"
#include "ui/ScriptedPrompts.h"
#include "update/UpdateRun.h"
#include "update/frmUpdateSystem.h"

using qz7::datatool::frmUpdateSystem;
using qz7::ui::ConnectionBox;
using qz7::ui::Prompts;
using qz7::ui::ScriptedPrompts;
using Kind = qz7::ui::ScriptedPrompts::Kind;

namespace {

// Kept in a constant because tests also search the visible editor text for it, to check that it is
// not displayed.
const QString kPassword = QStringLiteral("upd-Pa55");

// Scripted prompts that also note what the window shows when it asks its question.
class WatchingPrompts : public ScriptedPrompts {
public:
    std::function<void()> onQuestion;
    // The hook runs before the base class records the call and gives the queued answer, so it sees
    // the window exactly as it stands while the user would be deciding. Without a hook this
    // behaves like the base class.
    Answer question(const QString& text, Buttons buttons, Answer defaultButton, Icon icon) override {
        if (onQuestion) onQuestion();
        return ScriptedPrompts::question(text, buttons, defaultButton, icon);
    }
};

// Both the name and the type must match, so a control that exists under the name but has another
// class counts as missing. That ends the run through qFatal, and callers need no null check.
template <typename T>
T* child(const QWidget& window, const QString& name) {
    T* found = window.findChild<T*>(name);
    if (!found) qFatal("no control %s", qPrintable(name));
    return found;
}

// Sends a real mouse press and release, so a disabled button would not react, as it would not for
// a user.
void click(const QWidget& window, const char* button) {
    QTest::mouseClick(child<QPushButton>(window, QLatin1String(button)), Qt::LeftButton);
}

QString label(const QWidget& window, const char* name) {
    return child<QLabel>(window, QLatin1String(name))->text();
}

}  // namespace

class frmUpdateSystemTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test recognises init() and cleanup() by name and runs them around each test function;
    // they are not tests themselves.
    void init();
    void cleanup();
    void controlsCaptionsAndStates();
    void modeButtonsLeftFramesRight();
    void defaultStoreButtonsFillTheirBoxes();
    void noDoesNothingEvenWithEmptyBoxes();
    void emptyTextIsCheckedAfterTheQuestion();
    void freshWindowRunsTheRegisterModeAfterShowingTheCount();
    void otherFramesChangeNothing();
    void blanksFailWithTheFailureMessage();

private:
    // Gives the connection text for a store file in the current test's folder. It serves both as
    // input for the boxes and as the expected value, so it must be called after init() has set the
    // folder and password.
    QString storeText(const QString& file) const {
        return qz7::store::StoreConnectionString(qz7::store::storePath(folder_->path(), file));
    }
    void fill(frmUpdateSystem& window, const QString& from, const QString& to) {
        child<ConnectionBox>(window, "txtConnectionStringFrom")->setText(from);
        child<ConnectionBox>(window, "txtConnectionStringTo")->setText(to);
    }

    // Replaced by each init(), which deletes the previous folder, so no test sees rows that an
    // earlier one added.
    std::unique_ptr<QTemporaryDir> folder_;
};

// The order matters: the password is written to the settings, read back from there and set for the
// process, and only then are the stores created with it. If creating them fails, Qt Test skips the
// test function.
void frmUpdateSystemTest::init() {
    folder_ = std::make_unique<QTemporaryDir>();
    qz7::store::writeStorePasswordSetting(folder_->path(), kPassword);
    qz7::store::setStorePassword(qz7::settings::readSettings(folder_->path()).storePassword);
    QVERIFY(qz7::store::initStores(folder_->path(), kPassword, true, false).ok);
}

// Runs before the next init() deletes this folder, so that idle connections do not hold on to
// files in it.
void frmUpdateSystemTest::cleanup() {
    qz7::db::closeIdleConnections();
}

void frmUpdateSystemTest::controlsCaptionsAndStates() {
    ScriptedPrompts prompts;
    frmUpdateSystem window(prompts, folder_->path());
    QCOMPARE(window.windowTitle(), QStringLiteral("Update System Data- V.1.0.41"));
    const struct {
        const char* name;
        const char* caption;
    } buttons[] = {
        {"cmdBuild", "Form Connection String ..."}, {"Command1", "..."},
        {"cmdBuild2", "To Connection String ..."},  {"Command2", "..."},
        {"cmdCloneTable", "Start Update Now."},     {"cmdClose", "Close"},
    };
    for (const auto& b : buttons) {
        QCOMPARE(child<QPushButton>(window, b.name)->text(), QString::fromUtf8(b.caption));
        QVERIFY(child<QPushButton>(window, b.name)->isEnabled());
    }
    const struct {
        const char* name;
        const char* caption;
        // The last option is the only one on at the start, which makes the register mode the one a
        // fresh window runs.
        bool checked;
    } options[] = {
        {"Option1_0", "Copy to  QZ7Command.dat", false},
        {"Option1_1", "Copy to Qz7Database.mdb", false},
        {"Option1_2", "Copy To QZ7Database.mdb", true},
    };
    for (const auto& o : options) {
        QCOMPARE(child<QRadioButton>(window, o.name)->text(), QString::fromUtf8(o.caption));
        QCOMPARE(child<QRadioButton>(window, o.name)->isChecked(), o.checked);
    }
    const struct {
        const char* name;
        const char* caption;
        const char* frame;
        bool checked;
    } boxes[] = {
        {"chkReport", "CommandGroup / Command / Report", "Frame1", false},
        {"chkQuickFrom", "QuickForm / QuickField / QuickGroupMB", "Frame1", false},
        {"chkCode", "CodeGroup / Code", "Frame2", false},
        {"chkCommand", "CustomTool", "Frame2", false},
        {"chkAccountFormat", "ACFormatSet / ACFormatGroup / ACFormat / ACFormatMB", "Frame2", false},
        {"chkLevel_0", "Level 0", "Frame3", false},
        {"chkLevel_1", "Level 1", "Frame3", false},
        {"chkLevel_2", "Level 2", "Frame3", true},
        {"chkLevel_3", "Level 3", "Frame3", true},
        {"Check1", "New Record Only", "Frame3", true},
    };
    for (const auto& b : boxes) {
        auto* box = child<QCheckBox>(window, b.name);
        QCOMPARE(box->text(), QString::fromUtf8(b.caption));
        QCOMPARE(box->isChecked(), b.checked);
        // The direct parent has to be the named frame, so a box moved to another frame fails even
        // if it still exists in the window.
        QCOMPARE(box->parentWidget()->objectName(), QString::fromUtf8(b.frame));
    }
    QCOMPARE(child<QGroupBox>(window, "Frame1")->title(), QStringLiteral("Source = QZ7Command.dat"));
    QCOMPARE(child<QGroupBox>(window, "Frame2")->title(), QStringLiteral("Source = Qz7Database.mdb"));
    QCOMPARE(child<QGroupBox>(window, "Frame3")->title(),
             QStringLiteral("Source = QZ7Database.mdb + QZ7Command.dat"));

    for (const char* box : {"txtConnectionStringFrom", "txtConnectionStringTo"}) {
        QCOMPARE(child<ConnectionBox>(window, box)->text(), QString());
        QVERIFY(!child<ConnectionBox>(window, box)->editor()->isReadOnly());
    }
    // The window fills this box itself. text() returns the full connection string, while the text
    // in the editor must not contain the password, so the two are checked separately.
    auto* command = child<ConnectionBox>(window, "txtConnectionStringFrom2");
    QCOMPARE(command->text(), storeText("QZ7command.dat"));
    QVERIFY(!command->editor()->text().contains(kPassword));
    QVERIFY(command->editor()->isReadOnly());
    QCOMPARE(label(window, "lblTotal"), QStringLiteral("Total:"));
    // The register mode is on: its remark says what Level 3 does.
    QCOMPARE(label(window, "lblRemark"), qz7::datatool::kRegisterRemark);
    // Changing the option updates the remark at once, without any click on the start button.
    child<QRadioButton>(window, "Option1_0")->setChecked(true);
    QCOMPARE(label(window, "lblRemark"), QStringLiteral("Remark:"));
    QCOMPARE(child<QProgressBar>(window, "ProgressBar1")->value(), 0);
    QVERIFY(prompts.calls().empty());
}

void frmUpdateSystemTest::modeButtonsLeftFramesRight() {
    ScriptedPrompts prompts;
    frmUpdateSystem window(prompts, folder_->path());
    // The layout settles the final positions only once the window is shown; before that the
    // coordinates compared below would mean nothing.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The controls have different parents, so their own positions are not comparable; mapping each
    // top left corner to the window gives them one coordinate system.
    const auto place = [&](const QString& name) {
        return child<QWidget>(window, name)->mapTo(&window, QPoint(0, 0));
    };
    for (int i = 0; i < 3; ++i) {
        // Options count from 0 and frames from 1: for i = 1, Option1_1 must be left of Frame2, and
        // Frame2 must be below Frame1.
        const QString option = QStringLiteral("Option1_%1").arg(i);
        const QString frame = QStringLiteral("Frame%1").arg(i + 1);
        QVERIFY(place(option).x() < place(frame).x());
        QVERIFY(place("txtConnectionStringTo").y() < place(frame).y());
        QVERIFY(place(frame).y() < place("cmdCloneTable").y());
        if (i > 0) QVERIFY(place(QStringLiteral("Frame%1").arg(i)).y() < place(frame).y());
    }
    QVERIFY(place("lblTotal").x() < place("cmdCloneTable").x());
    QVERIFY(place("cmdCloneTable").x() < place("cmdClose").x());
}

void frmUpdateSystemTest::defaultStoreButtonsFillTheirBoxes() {
    ScriptedPrompts prompts;
    frmUpdateSystem window(prompts, folder_->path());
    const struct {
        const char* button;
        const char* box;
        const char* file;
    } cases[] = {
        {"cmdBuild", "txtConnectionStringFrom", "NQZ7database.mdb"},
        {"Command1", "txtConnectionStringFrom", "NQZ7command.dat"},
        {"cmdBuild2", "txtConnectionStringTo", "QZ7database.mdb"},
        {"Command2", "txtConnectionStringTo", "QZ7command.dat"},
    };
    for (const auto& c : cases) {
        auto* box = child<ConnectionBox>(window, c.box);
        // Starting from other text shows that the button replaces what was typed. Each box is also
        // served by two buttons, so the second must overwrite the first one's text.
        box->setText(QStringLiteral("Provider=SQLite;Data Source=/typed.db"));
        click(window, c.button);
        QCOMPARE(box->text(), storeText(QString::fromLatin1(c.file)));
        QVERIFY(!box->editor()->text().contains(kPassword));
    }
    QVERIFY(prompts.calls().empty());
}

void frmUpdateSystemTest::noDoesNothingEvenWithEmptyBoxes() {
    ScriptedPrompts prompts;
    frmUpdateSystem window(prompts, folder_->path());
    prompts.answerQuestion(Prompts::Answer::No);
    click(window, "cmdCloneTable");
    // Both boxes are empty here, yet the question is the only call: after No the window does not
    // go on to check the texts.
    QCOMPARE(prompts.calls().size(), size_t(1));
    const ScriptedPrompts::Call& asked = prompts.calls().front();
    QCOMPARE(asked.kind, Kind::Question);
    QCOMPARE(asked.text, qz7::update::kConfirmQuestion);
    QCOMPARE(asked.icon, Prompts::Icon::Critical);
    QCOMPARE(asked.buttons, Prompts::Buttons::YesNo);
    QCOMPARE(asked.defaultButton, Prompts::Answer::No);
}

void frmUpdateSystemTest::emptyTextIsCheckedAfterTheQuestion() {
    // Covers a missing To, a missing From, and both missing. The empty name stands for the last
    // case: its first character is the terminating zero, so nothing is filled.
    for (const char* filled : {"txtConnectionStringFrom", "txtConnectionStringTo", ""}) {
        ScriptedPrompts prompts;
        frmUpdateSystem window(prompts, folder_->path());
        if (*filled) child<ConnectionBox>(window, filled)->setText(storeText("QZ7database.mdb"));
        prompts.answerQuestion(Prompts::Answer::Yes);
        click(window, "cmdCloneTable");
        QCOMPARE(prompts.texts(Kind::Question), QStringList{qz7::update::kConfirmQuestion});
        QCOMPARE(prompts.texts(Kind::Message), QStringList{qz7::update::kEmptyTextMessage});
        // texts() sorts the calls by kind and loses their order, so this line is what proves that
        // the question came before the message.
        QCOMPARE(prompts.calls().front().kind, Kind::Question);
        QCOMPARE(child<QProgressBar>(window, "ProgressBar1")->value(), 0);
    }
}

// Opened fresh, both boxes filled: the count shows before the question, Yes runs the register
// mode, and the remark then lists what was added.
void frmUpdateSystemTest::freshWindowRunsTheRegisterModeAfterShowingTheCount() {
    WatchingPrompts prompts;
    frmUpdateSystem window(prompts, folder_->path());
    fill(window, storeText("NQZ7database.mdb"), storeText("QZ7database.mdb"));
    // Gains two entries per question, the total and the remark, which also lets the second run
    // below show that nothing was asked.
    QStringList shownAtQuestion;
    prompts.onQuestion = [&] { shownAtQuestion << label(window, "lblTotal") << label(window, "lblRemark"); };
    prompts.answerQuestion(Prompts::Answer::Yes);
    click(window, "cmdCloneTable");
    QCOMPARE(shownAtQuestion, (QStringList{"Total: 6 rows to add", "Remark: to add: QZ7TReportSystem 6"}));
    QCOMPARE(prompts.texts(Kind::Message), QStringList{qz7::update::kDoneMessage});
    QCOMPARE(label(window, "lblTotal"), QStringLiteral("Total: 6 rows added"));
    QCOMPARE(label(window, "lblRemark"), QStringLiteral("Remark: added: QZ7TReportSystem 6"));
    auto* progress = child<QProgressBar>(window, "ProgressBar1");
    // Three more than the 6 rows added, so the progress bar also counts register rows that are not
    // copied.
    QCOMPARE(progress->maximum(), 9);  // the register's rows
    QCOMPARE(progress->value(), 9);
    // The window and its start button must be usable again after a run, or the second click below
    // would have no effect.
    QVERIFY(window.isEnabled() && child<QPushButton>(window, "cmdCloneTable")->isEnabled());

    // The next run in the same window finds nothing left to add: it says so and asks nothing.
    click(window, "cmdCloneTable");
    // Still the two entries of the first run: the hook did not fire again. No answer is queued for
    // this click either, as none should be needed.
    QCOMPARE(shownAtQuestion.size(), 2);
    QCOMPARE(prompts.texts(Kind::Question).size(), 1);
    // The first run's message is still in the list, so only the last one belongs to this run.
    QCOMPARE(prompts.texts(Kind::Message).last(),
             QStringLiteral("Nothing to add: the target already has every row (QZ7TReportSystem 0)."));
    QCOMPARE(label(window, "lblTotal"), QStringLiteral("Total: 0 rows to add"));
}

// The command-store mode reads only its own frame's boxes.
void frmUpdateSystemTest::otherFramesChangeNothing() {
    ScriptedPrompts prompts;
    frmUpdateSystem window(prompts, folder_->path());
    fill(window, storeText("NQZ7command.dat"), storeText("QZ7command.dat"));
    child<QRadioButton>(window, "Option1_0")->setChecked(true);
    // These boxes all belong to Frame2, the frame of another mode, so ticking them must not give
    // this mode anything to copy.
    for (const char* other : {"chkCode", "chkCommand", "chkAccountFormat"})
        child<QCheckBox>(window, other)->setChecked(true);
    // Nothing of its own ticked: nothing to add, said before any question.
    click(window, "cmdCloneTable");
    QVERIFY(prompts.texts(Kind::Question).isEmpty());
    QCOMPARE(prompts.texts(Kind::Message),
             QStringList{"Nothing to add: no table group of this mode is ticked."});
    QCOMPARE(label(window, "lblRemark"), QStringLiteral("Remark: to add: nothing"));
    QCOMPARE(child<QProgressBar>(window, "ProgressBar1")->value(), 0);

    child<QCheckBox>(window, "chkQuickFrom")->setChecked(true);
    prompts.answerQuestion(Prompts::Answer::Yes);
    click(window, "cmdCloneTable");
    // The three tables add 1 + 3 + 1 = 5 rows, while the bar's maximum is 9, so here too it covers
    // more than the rows added.
    QCOMPARE(label(window, "lblRemark"),
             QStringLiteral("Remark: added: QZ7TQuickForm 1, QZ7TQuickField 3, QZ7TQuickGroupMB 1"));
    QCOMPARE(child<QProgressBar>(window, "ProgressBar1")->maximum(), 9);
}

// A From box of blanks is not empty: the count cannot be made, and says so with the failure
// message and its reason before any question; the target is as it was.
void frmUpdateSystemTest::blanksFailWithTheFailureMessage() {
    ScriptedPrompts prompts;
    frmUpdateSystem window(prompts, folder_->path());
    child<QRadioButton>(window, "Option1_1")->setChecked(true);
    // One group of this mode must be ticked; otherwise the run could end with the message that no
    // table group is ticked and not reach the unusable connection text.
    child<QCheckBox>(window, "chkCode")->setChecked(true);
    // Three blanks pass the check for empty text, so the failure has to come from using them as a
    // connection.
    fill(window, QStringLiteral("   "), storeText("QZ7database.mdb"));
    click(window, "cmdCloneTable");
    const QStringList messages = prompts.texts(Kind::Message);
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages.first().startsWith(qz7::update::kFailedMessage));
    // Longer than the fixed text it starts with, which means a reason follows; the wording of that
    // reason is left open.
    QVERIFY(messages.first().size() > qz7::update::kFailedMessage.size());
    QCOMPARE(prompts.calls().back().icon, Prompts::Icon::Critical);
    QCOMPARE(label(window, "lblRemark"), QStringLiteral("Remark: nothing was changed."));
    QVERIFY(prompts.texts(Kind::Question).isEmpty());
    // A busy cursor set for the count must be taken back on the failing path as well, or it would
    // stay on for the whole application.
    QVERIFY(!QGuiApplication::overrideCursor());
}

QTEST_MAIN(frmUpdateSystemTest)
#include "frmUpdateSystem_test.moc"
