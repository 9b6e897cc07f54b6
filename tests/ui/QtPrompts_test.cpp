/*
 * Opens the real message boxes and file dialogs of QtPrompts and checks both what they show and
 * what the calls return. Those calls block, so each case first arms whenShown, then makes the
 * call; the handler runs inside the dialog's event loop, records values into locals and closes the
 * dialog. The checks follow after the call has returned. Shown carries the properties of a message
 * box across that point.
 */
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "ui/QtPrompts.h"

using qz7::ui::Prompts;
using qz7::ui::QtPrompts;

namespace {

const QString kTitle = QStringLiteral("QZ7 Data Tool V.1.0.41");

// Runs handle on the modal dialog of type Dialog once it is shown; the dialog's own event loop
// is running by then, so handle must close it and only record what it saw (a failed check there
// would leave the dialog open).
template <typename Dialog>
void whenShown(std::function<void(Dialog*)> handle) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, handle] {
        // A null result covers both no modal dialog yet and one of another type; the next tick
        // looks again.
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        // Stopping first keeps handle from running twice if it processes events itself. The timer
        // can't be deleted directly while its own signal is being delivered.
        timer->stop();
        timer->deleteLater();
        handle(dialog);
    });
    timer->start();
}

// What a message box showed, read before it is closed.
struct Shown {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // Starts at a value other than the plain text a message is expected to have, so a box that was
    // not read can't pass that check.
    Qt::TextFormat format = Qt::AutoText;

    // Copies everything out of the box, since the box can be gone once the prompt has returned. A
    // box without a default button gives NoButton, which avoids looking up a null button.
    static Shown of(QMessageBox* box) {
        return {box->windowTitle(), box->text(),       box->icon(), box->standardButtons(),
                box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton,
                box->textFormat()};
    }
};

}  // namespace

// Needed to keep these enums in test tables; the macro must be used at global scope.
Q_DECLARE_METATYPE(Prompts::Answer)
Q_DECLARE_METATYPE(Prompts::Icon)
Q_DECLARE_METATYPE(QMessageBox::Icon)

class QtPromptsTest : public QObject {
    Q_OBJECT

private slots:
    void questionShowsTheRequestedDefaultAndIcon_data();
    void questionShowsTheRequestedDefaultAndIcon();
    void questionClosedWithoutChoiceIsNo();
    void enterAnswersTheDefault_data();
    void enterAnswersTheDefault();
    void messageHasOnlyOkAndShowsTextAsWritten();
    void shortMessageLeavesRoomForTheTitle();
    void saveFileNameGivesTheProposedNameOnCancel();
    void saveFileNameGivesTheChosenFile();
};

void QtPromptsTest::questionShowsTheRequestedDefaultAndIcon_data() {
    QTest::addColumn<Prompts::Answer>("defaultButton");
    QTest::addColumn<Prompts::Icon>("icon");
    QTest::addColumn<QMessageBox::Icon>("shownIcon");
    // The button clicked differs from the default in the first and third rows, so an
    // implementation that just returned the default would fail there.
    QTest::addColumn<Prompts::Answer>("clicked");
    QTest::newRow("default No, critical, Yes clicked")
        << Prompts::Answer::No << Prompts::Icon::Critical << QMessageBox::Critical << Prompts::Answer::Yes;
    QTest::newRow("default No, no icon, No clicked")
        << Prompts::Answer::No << Prompts::Icon::None << QMessageBox::NoIcon << Prompts::Answer::No;
    QTest::newRow("default Yes, question, No clicked")
        << Prompts::Answer::Yes << Prompts::Icon::Question << QMessageBox::Question << Prompts::Answer::No;
}

void QtPromptsTest::questionShowsTheRequestedDefaultAndIcon() {
    QFETCH(Prompts::Answer, defaultButton);
    QFETCH(Prompts::Icon, icon);
    QFETCH(QMessageBox::Icon, shownIcon);
    QFETCH(Prompts::Answer, clicked);
    const QString text = QStringLiteral("Are you sure to remove list ?");
    // Translates the prompt's answer into the Qt button, both to find the one to click and to
    // state the expected default.
    const auto button = [](Prompts::Answer a) { return a == Prompts::Answer::Yes ? QMessageBox::Yes : QMessageBox::No; };

    Shown shown;
    // Reads the box before clicking, because the click closes it.
    whenShown<QMessageBox>([&](QMessageBox* box) {
        shown = Shown::of(box);
        box->button(button(clicked))->click();
    });
    QtPrompts prompts(kTitle);
    const Prompts::Answer answer = prompts.question(text, Prompts::Buttons::YesNo, defaultButton, icon);
    QCOMPARE(answer, clicked);
    QCOMPARE(shown.title, kTitle);
    QCOMPARE(shown.text, text);
    QCOMPARE(shown.icon, shownIcon);
    QCOMPARE(shown.buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(shown.defaultButton, button(defaultButton));
}

void QtPromptsTest::questionClosedWithoutChoiceIsNo() {
    whenShown<QMessageBox>([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
    QtPrompts prompts(kTitle);
    // The default asked for is Yes, so the No expected here can't come from the default; it must
    // come from Escape.
    QCOMPARE(prompts.question(QStringLiteral("Continue ?"), Prompts::Buttons::YesNo, Prompts::Answer::Yes),
             Prompts::Answer::No);
}

// Enter alone takes the default: a question that asks before changing data gives No.
void QtPromptsTest::enterAnswersTheDefault_data() {
    QTest::addColumn<Prompts::Answer>("defaultButton");
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("No, Return") << Prompts::Answer::No << Qt::Key_Return;
    // Return and the keypad's Enter are different key codes in Qt, so each gets a row.
    QTest::newRow("No, keypad Enter") << Prompts::Answer::No << Qt::Key_Enter;
    // Shows that the key follows the requested default and does not simply give No.
    QTest::newRow("Yes, Return") << Prompts::Answer::Yes << Qt::Key_Return;
}

void QtPromptsTest::enterAnswersTheDefault() {
    QFETCH(Prompts::Answer, defaultButton);
    QFETCH(Qt::Key, key);
    // The key goes to the box and not to a particular button, so the box itself has to find its
    // default.
    whenShown<QMessageBox>([key](QMessageBox* box) { QTest::keyClick(box, key); });
    QtPrompts prompts(kTitle);
    QCOMPARE(prompts.question(QStringLiteral("Are you sure to clear FKEY, PKEY, INDEX in this connection ?"),
                              Prompts::Buttons::YesNo, defaultButton, Prompts::Icon::Critical),
             defaultButton);
}

void QtPromptsTest::messageHasOnlyOkAndShowsTextAsWritten() {
    // With automatic format detection Qt would take the tags for markup and not show them. The
    // text therefore checks that plain text is set and the line break is kept.
    const QString text = QStringLiteral("Error # 3044\n<b>not</b> a valid path");
    Shown shown;
    whenShown<QMessageBox>([&](QMessageBox* box) {
        shown = Shown::of(box);
        box->button(QMessageBox::Ok)->click();
    });
    // The temporary lives until the end of the full statement, so it is still there while the box
    // is open.
    QtPrompts(kTitle).message(text);
    QCOMPARE(shown.title, kTitle);
    QCOMPARE(shown.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(shown.icon, QMessageBox::NoIcon);
    QCOMPARE(shown.format, Qt::PlainText);
    QCOMPARE(shown.text, text);
}

void QtPromptsTest::shortMessageLeavesRoomForTheTitle() {
    const QString title = QStringLiteral("QZ7 Database Tool");
    int width = 0;
    int titleWidth = 0;
    whenShown<QMessageBox>([&](QMessageBox* box) {
        width = box->width();
        // Measured with the box's own font while it is open. Both widths start at 0, so the check
        // below fails if the box was not seen.
        titleWidth = box->fontMetrics().horizontalAdvance(title);
        box->button(QMessageBox::Ok)->click();
    });
    QtPrompts(title).message(QStringLiteral("Process done"));
    // The box must be more than 100 pixels wider than the title: a title of 130 pixels needs a box
    // of at least 231. The short text alone would not force that width.
    QVERIFY2(width > titleWidth + 100, qPrintable(QStringLiteral("box %1 px, title %2 px")
                                                       .arg(width)
                                                       .arg(titleWidth)));
}

void QtPromptsTest::saveFileNameGivesTheProposedNameOnCancel() {
    whenShown<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    QtPrompts prompts(kTitle);
    // Cancel gives back the proposed name unchanged and not an empty string, so a caller can't
    // tell from the result that the user cancelled.
    QCOMPARE(prompts.saveFileName(QStringLiteral("T120-V15.CSV")), QStringLiteral("T120-V15.CSV"));
}

void QtPromptsTest::saveFileNameGivesTheChosenFile() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Nothing exists under this name yet, so accepting it raises no question about overwriting.
    const QString chosen = folder.filePath(QStringLiteral("script.sql"));
    // Starts at the opposite of the expected mode, so the last check passes only if the handler
    // read it from the dialog.
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    whenShown<QFileDialog>([&](QFileDialog* dialog) {
        mode = dialog->acceptMode();
        // Typed as the user would: selectFile() leaves the name box alone while it has focus.
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->setText(chosen);
        // accept() is protected in QFileDialog but public in QDialog, and the virtual call still
        // reaches the file dialog's own version.
        static_cast<QDialog*>(dialog)->accept();
    });
    QtPrompts prompts(kTitle);
    // The proposed name differs from the chosen one, so returning the proposal would be noticed.
    QCOMPARE(prompts.saveFileName(folder.filePath(QStringLiteral("proposed.sql")), QStringLiteral("SQL (*.sql)")),
             chosen);
    QCOMPARE(mode, QFileDialog::AcceptSave);
}

QTEST_MAIN(QtPromptsTest)
#include "QtPrompts_test.moc"
