#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <memory>

#include "AlerterStores.h"
#include "KeptConnections.h"
#include "ManualClock.h"
#include "TestSupport.h"
#include "db/Open.h"
#include "crypto/TextCipher.h"
#include "store/StorePassword.h"
#include "tasks/frmAlerterTask.h"
#include "ui/ScriptedPrompts.h"
#include "ui/Twips.h"

using namespace qz7::alerter;
using qz7::ui::ScriptedPrompts;

namespace {

// The manual clock starts here, so the time a save stores can be compared exactly.
const QDateTime kNow(QDate(2026, 3, 2), QTime(10, 15, 30));

// Each test has its own, and with it an empty task table and an empty record of prompts.
struct Harness {
    Harness() {
        // The stores have to exist before open() builds a connection to them.
        qz7::test::createAlerterStores(folder.path());
        open();
    }
    ~Harness() {
        // The editor holds a store connection, so it goes first. Closing the idle connections then
        // releases the files before the folder is removed.
        editor.reset();
        qz7::db::closeIdleConnections();
    }
    // A fresh editor, as each Add or Edit creates one.
    frmAlerterTask& open() {
        // The assignment destroys the previous editor, so references from an earlier open() must
        // not be used after this.
        editor = std::make_unique<frmAlerterTask>(
            TaskEditorParts{prompts, clock, buildKeptConnections(folder.path()).AlerterConnection, folder.path()});
        return *editor;
    }
    // Makes the entries a save insists on: company, user name and password. The remaining boxes
    // keep their defaults.
    void fill(const QString& user = QStringLiteral("somchai"), const QString& password = QStringLiteral("Po@2024")) {
        // Queued first, because the click on the next line asks for the company at once.
        prompts.answerPickCompany(2);
        editor->Command4->click();
        editor->Text14->setText(user);
        editor->Text1->setText(password);
    }
    // Returns only the messages of this save. With two messages recorded earlier, the list is read
    // from index 2 on.
    QStringList save() {
        const qsizetype before = prompts.texts(ScriptedPrompts::Kind::Message).size();
        editor->Command1->click();
        return prompts.texts(ScriptedPrompts::Kind::Message).mid(before);
    }
    // Reads the store and not the editor, so it shows what was really written.
    QVariant stored(int id, const char* column) const {
        return qz7::test::taskValue(folder.path(), id, QLatin1String(column));
    }

    qz7::test::TempFolder folder;
    ScriptedPrompts prompts;
    ManualClock clock{kNow};
    // Declared last because it is built from the prompts and the clock, which have to outlive it.
    std::unique_ptr<frmAlerterTask> editor;
};

}  // namespace

// Each slot builds its own harness, so the tests can run alone or in another order.
class frmAlerterTaskTest : public QObject {
    Q_OBJECT

private slots:
    void captionTabsAndControlsAtTheirPlaces();
    void theThreeMessagesWriteNothing();
    void everyIsRefusedUnlessAWholeNumberOfMinutes();
    void savingANewTaskTwiceGivesOneRow();
    void aSavedTaskComesBackWithItsPassword();
    void aFailingSaveKeepsTheEntriesAndTheNumber();
    void companyPicker();
    void closeAsksNothing();
};

void frmAlerterTaskTest::captionTabsAndControlsAtTheirPlaces() {
    Harness h;
    frmAlerterTask& editor = *h.editor;
    editor.show();
    QCOMPARE(editor.windowTitle(), QStringLiteral("Job Task Configure"));
    // At 96 dots per inch, with 15 twips to a pixel, this is 511 by 318 pixels.
    QCOMPARE(editor.size(), qz7::ui::twipsToPixels(QSize(7665, 4770), editor));
    QCOMPARE(editor.windowType(), Qt::Tool);
    QVERIFY(!(editor.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));

    QTabWidget* tabs = editor.SSTab1;
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Command"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("ZEB Login"));
    QCOMPARE(tabs->tabText(2), QStringLiteral("Options"));
    // The first tab cannot be chosen, so the editor opens on the second.
    QVERIFY(!tabs->isTabEnabled(0));
    QCOMPARE(tabs->currentIndex(), 1);
    QCOMPARE(tabs->geometry(), qz7::ui::twipsRect(0, 0, 7695, 3975, editor));

    // Places are in twips, measured from the tab control's corner for controls on a tab and from
    // the window's corner for the others. An empty text requires the control to be empty; nullptr
    // means that it has no text to check.
    const struct {
        const char* name;
        int tab;  // -1: below the tab control
        int left, top, width, height;
        const char* text;
    } controls[] = {
        {"Text5", 1, 1440, 480, 615, 285, ""},        {"Text4", 1, 2040, 480, 5175, 285, ""},
        {"Command4", 1, 7200, 480, 255, 285, "..."},  {"Text6", 1, 1440, 840, 1575, 285, ""},
        {"Text7", 1, 3000, 840, 4215, 285, ""},       {"Command7", 1, 7200, 840, 255, 285, "..."},
        {"Text14", 1, 1440, 1200, 1575, 285, ""},     {"Text1", 1, 1440, 1560, 1575, 285, ""},
        {"Shape1", 1, 720, 2520, 6135, 735, nullptr},
        {"Label14", 1, 1290, 2760, 5010, 240, "Task Events will authorize by your Administrator "},
        {"Text12", 2, 1650, 480, 735, 285, "1"},      {"Text2", 2, 1665, 840, 735, 285, "450"},
        {"Text8", 2, 3810, 840, 735, 285, "30"},      {"Text3", 2, 1665, 1200, 735, 285, "0.1"},
        {"Check1", 2, 1680, 1560, 2775, 255, "Show Only When Event Change"},
        {"Text15", 2, 1680, 1920, 2520, 285, ""},     {"Text16", 2, 1680, 2280, 720, 285, ""},
        {"Text13", -1, 120, 4200, 615, 285, ""},      {"Command1", -1, 2040, 4200, 1695, 375, "Save/Reset"},
        {"Command2", -1, 3960, 4200, 1695, 375, "Close"},
    };
    for (const auto& c : controls) {
        auto* control = editor.findChild<QWidget*>(QLatin1String(c.name));
        QVERIFY2(control, c.name);
        if (c.tab >= 0) {
            // A page that has not been current may not have its final layout yet, so it is brought
            // to the front before its controls are measured.
            tabs->setCurrentIndex(c.tab);
            QVERIFY2(tabs->widget(c.tab)->isAncestorOf(control), c.name);
        }
        const QWidget* relativeTo = c.tab >= 0 ? static_cast<QWidget*>(tabs) : &editor;
        // The control may sit several parents deep, so its corner is mapped up to the widget the
        // table measures from.
        const QRect place(control->mapTo(relativeTo, QPoint(0, 0)), control->size());
        const QRect designed = qz7::ui::twipsRect(c.left, c.top, c.width, c.height, editor);
        // Only extra width is allowed for: a box 10 pixels wider than designed moves the expected
        // right edge by 10, while a narrower one gets 0 and fails.
        if (qobject_cast<QCheckBox*>(control))  // may be wider, so that its caption is never cut
            QCOMPARE(place, designed.adjusted(0, 0, qMax(0, place.width() - designed.width()), 0));
        else
            QCOMPARE(place, designed);
        if (!c.text) continue;
        QString text;
        if (auto* box = qobject_cast<QLineEdit*>(control)) text = box->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(control)) text = button->text();
        else if (auto* label = qobject_cast<QLabel*>(control)) text = label->text();
        QCOMPARE(text, QString::fromUtf8(c.text));
    }
    // These boxes are filled by the editor itself, from the company choice or the stored task;
    // those in the next list are typed by the user.
    for (QLineEdit* box : {editor.Text5, editor.Text4, editor.Text7, editor.Text15, editor.Text16, editor.Text13})
        QVERIFY(box->isReadOnly());
    for (QLineEdit* box : {editor.Text6, editor.Text14, editor.Text1, editor.Text12, editor.Text2, editor.Text8, editor.Text3})
        QVERIFY(!box->isReadOnly());
    QCOMPARE(editor.Text1->echoMode(), QLineEdit::Password);
    QVERIFY(!editor.Check1->isChecked());
    // The branch's "..." has no action: it is shown unavailable, the company's works.
    QVERIFY(!editor.Command7->isEnabled());
    QVERIFY(editor.Command4->isEnabled());
    // Every label stands left of its box on the same row.
    const auto* every = editor.findChild<QLabel*>(QStringLiteral("lblEvery"));
    QCOMPARE(every->text(), QStringLiteral("Every:"));
    QVERIFY(every->geometry().right() < editor.Text12->geometry().left());
    // The centres are compared because label and box may differ in height; two pixels are allowed
    // for that.
    QVERIFY(qAbs(every->geometry().center().y() - editor.Text12->geometry().center().y()) <= 2);
}

// The entries are checked in a fixed order, company, user name, password, and a save stops at the
// first one absent. That is why each step supplies one entry and expects the next message.
void frmAlerterTaskTest::theThreeMessagesWriteNothing() {
    Harness h;
    frmAlerterTask& editor = *h.editor;
    editor.show();
    QCOMPARE(h.save(), QStringList{"Please select Company"});
    // The focus goes to the box in question, even to the company name, which cannot be typed into.
    QCOMPARE(editor.focusWidget(), editor.Text4);
    h.prompts.answerPickCompany(1);
    editor.Command4->click();
    QCOMPARE(h.save(), QStringList{"Please enter user name"});
    QCOMPARE(editor.focusWidget(), editor.Text14);
    editor.Text14->setText(QStringLiteral("somchai"));
    QCOMPARE(h.save(), QStringList{"Please enter password"});
    QCOMPARE(editor.focusWidget(), editor.Text1);
    QCOMPARE(qz7::test::taskCount(h.folder.path()), 0);
    // A refused save uses up no task number either.
    QCOMPARE(editor.Text13->text(), QString());
    for (const auto& call : h.prompts.calls())
        if (call.kind == ScriptedPrompts::Kind::Message) QCOMPARE(call.icon, qz7::ui::Prompts::Icon::None);
}

void frmAlerterTaskTest::everyIsRefusedUnlessAWholeNumberOfMinutes() {
    Harness h;
    h.editor->show();
    h.fill();
    QLineEdit* every = h.editor->Text12;
    // Typing leaves the box as typed; the save refuses, naming the field, and writes nothing.
    every->clear();
    // Real key presses, because setText would get past a validator that swallows the letter; the x
    // has to arrive in the box.
    QTest::keyClicks(every, QStringLiteral("x"));
    QCOMPARE(every->text(), QStringLiteral("x"));
    // Covers a letter, zero, nothing, a negative number, a fraction and 40000, which is a whole
    // number but beyond the accepted range.
    for (const char* typed : {"x", "0", "", "-3", "7.5", "40000"}) {
        every->setText(QString::fromUtf8(typed));
        // Moves away from the Options tab, so that finding index 2 current afterwards proves the
        // save brought the box into view.
        h.editor->SSTab1->setCurrentIndex(1);
        const QStringList told = h.save();
        QCOMPARE(told.size(), 1);
        QVERIFY2(told[0].startsWith(QStringLiteral("Every:")), typed);
        QCOMPARE(every->text(), QString::fromUtf8(typed));
        QCOMPARE(h.editor->SSTab1->currentIndex(), 2);  // the box is in sight
        QCOMPARE(h.editor->focusWidget(), every);
        QCOMPARE(qz7::test::taskCount(h.folder.path()), 0);
        QCOMPARE(h.editor->Text13->text(), QString());
    }
    // Blanks around the number are accepted, and the box is rewritten without them.
    every->setText(QStringLiteral(" 7 "));
    QCOMPARE(h.save(), QStringList{"Update Successfully"});
    QCOMPARE(every->text(), QStringLiteral("7"));
    // The task is number 1: the six refused saves before it took none.
    QCOMPARE(h.stored(1, "TALTEvery").toDouble(), 7.0);
    for (const auto& call : h.prompts.calls())
        if (call.kind == ScriptedPrompts::Kind::Message) QCOMPARE(call.icon, qz7::ui::Prompts::Icon::None);
}

void frmAlerterTaskTest::savingANewTaskTwiceGivesOneRow() {
    Harness h;
    // An existing task with number 4 makes the new one 5, and shows below that saving touches no
    // other row.
    qz7::test::addTask(h.folder.path(), {{"TALTID", 4}, {"TALTUserName", "other"}});
    h.editor->show();
    h.fill();
    // The leading zeros must survive, so the branch code has to be kept as text.
    h.editor->Text6->setText(QStringLiteral("00001"));
    h.editor->Text12->setText(QStringLiteral("15"));
    h.editor->Check1->setChecked(true);
    QCOMPARE(h.save(), QStringList{"Update Successfully"});
    QCOMPARE(h.editor->Text13->text(), QStringLiteral("5"));
    // One minute passes between the saves, so the stored time tells which of them wrote last.
    h.clock.advance(60000);
    QCOMPARE(h.save(), QStringList{"Update Successfully"});
    // The number from the first save stays in the box, so the second save updates that task
    // instead of adding another.
    QCOMPARE(h.editor->Text13->text(), QStringLiteral("5"));
    QCOMPARE(qz7::test::taskCount(h.folder.path()), 2);

    // The boxes left alone give their defaults, such as 450 and 0.1. The last run is the time of
    // the second save, and the count stands at 0.
    const struct {
        const char* column;
        QVariant value;
    } stored[] = {{"TALTTDTSID", 2},       {"TALTUserName", "somchai"}, {"TALTTBraCode", "00001"},
                  {"TALTEvery", 15.0},     {"TALTBottom", 450},         {"TALTRight", 30},
                  {"TALTAutohide", 0.1},   {"TALTOnChangeOnly", 1},     {"TALTRunCount", 0},
                  {"TALTLastRun", kNow.addSecs(60)}};
    for (const auto& s : stored) QCOMPARE(h.stored(5, s.column), s.value);
    QVERIFY(h.editor->isVisible());  // the window stays open
    QCOMPARE(h.stored(4, "TALTUserName").toString(), QStringLiteral("other"));
}

void frmAlerterTaskTest::aSavedTaskComesBackWithItsPassword() {
    Harness h;
    // The blanks around the first password belong to it and must come back; the second shows that
    // Thai letters and digits survive the enciphering.
    for (const QString& typed : {QStringLiteral(" Po@2024 "), QStringLiteral("รหัส ผ่าน ๑๒๓")}) {
        frmAlerterTask& editor = h.open();
        h.fill(QStringLiteral("malee"), typed);
        QCOMPARE(h.save(), QStringList{"Update Successfully"});
        // Read from the box because the number differs in the second round, which adds another
        // task.
        const int id = editor.Text13->text().toInt();
        const QString kept = h.stored(id, "TALTUserPassword").toString();
        // Looks for the trimmed text as well, since a plain password stored without its blanks
        // would pass the first comparison.
        QVERIFY(kept != typed && !kept.contains(typed.trimmed()));

        // Edit: a fresh editor loads the task; the old run history shows until the next opening.
        qz7::test::runInStore(h.folder.path(), QStringLiteral("QZ7Alerter.dat"),
                              QStringLiteral("UPDATE QZ7TAlerterTask SET TALTRunCount = 5"));
        frmAlerterTask& again = h.open();
        // FillData takes the task number from this box, so it has to be set before the call.
        again.Text13->setText(QString::number(id));
        again.FillData();
        QCOMPARE(again.Text1->text(), typed);
        QCOMPARE(again.Text5->text(), QStringLiteral("2"));
        QCOMPARE(again.Text4->text(), QStringLiteral("บริษัท เชียงใหม่ฟู้ดส์ จำกัด"));
        QCOMPARE(again.Text14->text(), QStringLiteral("malee"));
        // Stored as 1.0 but shown without decimals, while 0.1 keeps its fraction.
        QCOMPARE(again.Text12->text(), QStringLiteral("1"));
        QCOMPARE(again.Text3->text(), QStringLiteral("0.1"));
        QCOMPARE(again.Text16->text(), QStringLiteral("5"));
        QCOMPARE(again.Text15->text(), QLocale::system().toString(kNow, QLocale::ShortFormat));
        QCOMPARE(h.save(), QStringList{"Update Successfully"});
        QCOMPARE(again.Text16->text(), QStringLiteral("5"));
        // Save/Reset sets the stored count back to 0 although the box still shows the 5 it loaded.
        QCOMPARE(h.stored(id, "TALTRunCount").toInt(), 0);
    }

    // A password kept under another store password loads as empty, and the user is told to enter
    // it again rather than saving an empty one unaware.
    const int id = h.editor->Text13->text().toInt();
    // Enciphered under "old", which is not the password the editor uses, so deciphering has to
    // fail.
    qz7::test::runInStore(h.folder.path(), QStringLiteral("QZ7Alerter.dat"),
                          QStringLiteral("UPDATE QZ7TAlerterTask SET TALTUserPassword = '%1'")
                              .arg(qz7::crypto::encipherText(QStringLiteral("Po@2024"), QStringLiteral("old"))));
    frmAlerterTask& lost = h.open();
    lost.Text13->setText(QString::number(id));
    // Counted before FillData, because this message comes from loading and not from a save.
    const qsizetype before = h.prompts.texts(ScriptedPrompts::Kind::Message).size();
    lost.FillData();
    QCOMPARE(lost.Text1->text(), QString());
    // Only the password is lost; the other entries still load.
    QCOMPARE(lost.Text14->text(), QStringLiteral("malee"));
    const QStringList told = h.prompts.texts(ScriptedPrompts::Kind::Message).mid(before);
    QCOMPARE(told.size(), 1);
    QVERIFY(told[0].contains(QStringLiteral("task %1").arg(id)) && told[0].contains(QStringLiteral("again")));

    // A number that is no task number loads nothing.
    frmAlerterTask& odd = h.open();
    // Pasted into a query's condition this text would match each row. Empty user name and default
    // minutes show that no task was loaded.
    odd.Text13->setText(QStringLiteral("1 OR 1=1"));
    odd.FillData();
    QCOMPARE(odd.Text14->text(), QString());
    QCOMPARE(odd.Text12->text(), QStringLiteral("1"));
}

void frmAlerterTaskTest::aFailingSaveKeepsTheEntriesAndTheNumber() {
    Harness h;
    // Makes the store refuse new rows while reading still works, so the save gets as far as the
    // write and fails there.
    qz7::test::runInStore(h.folder.path(), QStringLiteral("QZ7Alerter.dat"),
                          QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON QZ7TAlerterTask "
                                         "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    h.fill(QStringLiteral("somchai"), QStringLiteral("Po@2024"));
    h.editor->Text6->setText(QStringLiteral("B01"));
    QCOMPARE(h.save(), QStringList{"Error Update."});
    // The number was given out before the write failed and stays in the box, so the retry below
    // saves under the same number 1.
    QCOMPARE(h.editor->Text13->text(), QStringLiteral("1"));
    QCOMPARE(h.editor->Text14->text(), QStringLiteral("somchai"));
    QCOMPARE(h.editor->Text1->text(), QStringLiteral("Po@2024"));
    QCOMPARE(h.editor->Text6->text(), QStringLiteral("B01"));
    QCOMPARE(qz7::test::taskCount(h.folder.path()), 0);

    // With the trigger gone, the same entries are saved without being typed again.
    qz7::test::runInStore(h.folder.path(), QStringLiteral("QZ7Alerter.dat"), QStringLiteral("DROP TRIGGER refuse"));
    QCOMPARE(h.save(), QStringList{"Update Successfully"});
    QCOMPARE(h.stored(1, "TALTTBraCode").toString(), QStringLiteral("B01"));

    // A task number that is no number cannot be saved.
    frmAlerterTask& odd = h.open();
    // fill() leaves this box alone, so all entries are valid except the number.
    odd.Text13->setText(QStringLiteral("1 OR 1=1"));
    h.fill();
    QCOMPARE(h.save(), QStringList{"Error Update."});
    // The one row is the earlier task; the refused save has neither added one nor fallen back to a
    // new number.
    QCOMPARE(qz7::test::taskCount(h.folder.path()), 1);
    // Nothing in any message shows the password.
    for (const auto& call : h.prompts.calls()) QVERIFY(!call.text.contains(QStringLiteral("Po@2024")));
}

void frmAlerterTaskTest::companyPicker() {
    Harness h;
    frmAlerterTask& editor = *h.editor;
    h.prompts.answerPickCompany(3);
    editor.Command4->click();
    QCOMPARE(editor.Text5->text(), QStringLiteral("3"));
    QCOMPARE(editor.Text4->text(), QStringLiteral("Bangkok Parts"));
    // The picker is the latest prompt, so its recorded text is what the editor handed over; it has
    // to name the store in this test's folder.
    const QString configText = h.prompts.calls().back().text;
    QVERIFY(configText.contains(h.folder.file(QStringLiteral("config.dat"))));

    // Closed without a choice: the company stays.
    h.prompts.answerPickCompany(0);
    editor.Command4->click();
    QCOMPARE(editor.Text5->text(), QStringLiteral("3"));
    QCOMPARE(editor.Text4->text(), QStringLiteral("Bangkok Parts"));
    // Both answers are used up, so the second click really opened the picker and did not just
    // leave the boxes alone.
    QVERIFY(h.prompts.allAnswersUsed());
}

void frmAlerterTaskTest::closeAsksNothing() {
    Harness h;
    h.editor->show();
    // Leaves unsaved entries behind, the case in which a window might ask before it closes.
    h.fill();
    h.editor->Command2->click();
    QVERIFY(h.editor->isHidden());
    QCOMPARE(h.editor->result(), int(QDialog::Rejected));
    // The company choice made in fill() is recorded as another kind of prompt, so the list of
    // messages has to be empty.
    QCOMPARE(h.prompts.texts(ScriptedPrompts::Kind::Message), QStringList());
    QCOMPARE(qz7::test::taskCount(h.folder.path()), 0);
}

QTEST_MAIN(frmAlerterTaskTest)
#include "frmAlerterTask_test.moc"
