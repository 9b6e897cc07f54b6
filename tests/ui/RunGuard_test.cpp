#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>
#include <stdexcept>

#include "ui/RunGuard.h"

using qz7::ui::RunGuard;

namespace {

// A shown dialog with two actions, an action that is off by its own setting, an action inside a
// disabled box, and two text boxes that are no actions.
struct Window {
    QDialog dialog;
    QPushButton* run = new QPushButton("Run", &dialog);
    QPushButton* save = new QPushButton("Save", &dialog);
    QPushButton* off = new QPushButton("Off", &dialog);
    QWidget* box = new QWidget(&dialog);
    QPushButton* inBox = new QPushButton("In box", box);
    QLineEdit* text = new QLineEdit(&dialog);
    QLineEdit* note = new QLineEdit(&dialog);

    Window() {
        auto* layout = new QVBoxLayout(&dialog);
        for (QWidget* widget : QList<QWidget*>{run, save, off, box, text, note}) layout->addWidget(widget);
        off->setEnabled(false);
        box->setEnabled(false);
        dialog.show();
        if (!QTest::qWaitForWindowExposed(&dialog)) qFatal("the dialog is not shown");
    }
    QList<QWidget*> actions() const { return {run, save, off, inBox}; }
    // Tries both ways a user closes a dialog; whether it is still open afterwards.
    bool survivesClosing() {
        QTest::keyClick(&dialog, Qt::Key_Escape);
        if (!dialog.isVisible()) return false;
        return !dialog.close() && dialog.isVisible();
    }
};

}  // namespace

class RunGuardTest : public QObject {
    Q_OBJECT

private slots:
    void holdsActionsAndCloseForTheRun();
    void givesEverythingBackAfterAnException();
    void nestedGuardsGiveBackInTurn();
    void focusGoesBackToTheAction();
    void actionDeletedDuringTheRun();
};

void RunGuardTest::holdsActionsAndCloseForTheRun() {
    Window w;
    {
        const RunGuard guard(w.dialog, w.actions());
        for (QWidget* action : w.actions()) QVERIFY(!action->isEnabled());
        QVERIFY(w.text->isEnabled());
        // A click on a held action does nothing.
        int clicks = 0;
        QObject::connect(w.run, &QPushButton::clicked, [&clicks] { ++clicks; });
        QTest::mouseClick(w.run, Qt::LeftButton);
        w.run->click();
        QCOMPARE(clicks, 0);
        QVERIFY(w.survivesClosing());
    }
    QVERIFY(w.run->isEnabled());
    QVERIFY(w.save->isEnabled());
    QVERIFY(!w.off->isEnabled());  // off before the run, off after it
    // Enabled by its own setting: it follows its box again.
    QVERIFY(!w.inBox->isEnabled());
    w.box->setEnabled(true);
    QVERIFY(w.inBox->isEnabled());

    QTest::keyClick(&w.dialog, Qt::Key_Escape);
    QVERIFY(!w.dialog.isVisible());
}

void RunGuardTest::givesEverythingBackAfterAnException() {
    Window w;
    try {
        const RunGuard guard(w.dialog, w.actions());
        throw std::runtime_error("the run failed");
    } catch (const std::runtime_error&) {
    }
    QVERIFY(w.run->isEnabled());
    QVERIFY(w.save->isEnabled());
    QVERIFY(w.dialog.close());
}

void RunGuardTest::nestedGuardsGiveBackInTurn() {
    Window w;
    auto outer = std::make_unique<RunGuard>(w.dialog, w.actions());
    {
        const RunGuard inner(w.dialog, {w.run});
        QVERIFY(!w.run->isEnabled());
    }
    // The inner run ended, the outer one still holds the window.
    QVERIFY(!w.run->isEnabled());
    QVERIFY(w.survivesClosing());
    outer.reset();
    QVERIFY(w.run->isEnabled());
    QVERIFY(w.dialog.close());
}

void RunGuardTest::focusGoesBackToTheAction() {
    Window w;
    w.dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.dialog));
    w.run->setFocus();
    {
        const RunGuard guard(w.dialog, w.actions());
        QVERIFY(!w.run->hasFocus());
    }
    QVERIFY(w.run->hasFocus());

    // The user moved on during the run: the focus stays where the user put it.
    {
        const RunGuard guard(w.dialog, w.actions());
        QVERIFY(!w.note->hasFocus());
        w.note->setFocus();
    }
    QVERIFY(w.note->hasFocus());
}

void RunGuardTest::actionDeletedDuringTheRun() {
    Window w;
    {
        const RunGuard guard(w.dialog, w.actions());
        delete w.save;
    }
    QVERIFY(w.run->isEnabled());
}

QTEST_MAIN(RunGuardTest)
#include "RunGuard_test.moc"
