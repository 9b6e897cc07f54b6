/*
 * Runs the dialog that edits one alert task, with the task number in Text13 deciding which.
 * FillData copies a stored row into the controls; the save button checks the boxes, gathers their
 * texts through entries and hands them to saveTask. The number that comes back goes into Text13,
 * so a second save updates the same row. The caller sets Text13 before calling FillData; for a new
 * task it does neither, and the controls keep their defaults.
 */
#include "frmAlerterTask.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>

#include "AlertPassword.h"
#include "AlerterTaskStore.h"
#include "TaskTexts.h"
#include "runtime/SkipOnError.h"
#include "store/StoreConnection.h"
#include "store/StoreFiles.h"
#include "store/StorePassword.h"
#include "ui/Prompts.h"

namespace qz7::alerter {

using runtime::skipOnError;

namespace {

// These indexes follow the order in which createControls adds the pages; inserting a page before
// them shifts both.
constexpr int kLoginTab = 1;
constexpr int kOptionsTab = 2;

}  // namespace

frmAlerterTask::frmAlerterTask(TaskEditorParts parts, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      parts_(std::move(parts)) {
    setObjectName(QStringLiteral("frmAlerterTask"));
    setWindowTitle(QStringLiteral("Job Task Configure"));
    // Has to come before the lines below, which use the tab control and the buttons it creates.
    createControls();
    // Load: only "ZEB Login" and "Options" can be chosen.
    SSTab1->setTabEnabled(0, false);
    SSTab1->setCurrentIndex(kLoginTab);

    connect(Command1, &QPushButton::clicked, this, &frmAlerterTask::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Command4, &QPushButton::clicked, this, &frmAlerterTask::Command4_Click);
}

frmAlerterTask::~frmAlerterTask() = default;

void frmAlerterTask::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Runs at each show, after the base class has handled the event, because the pages' offset
    // inside the tab control depends on its layout.
    placeOnTabs();
}

void frmAlerterTask::FillData() {
    const std::optional<qint32> id = taskIdFromText(Text13->text());
    if (!id) return;
    std::optional<TaskRecord> task;
    // A store that cannot be read is treated like a missing task: the controls stay as they were.
    skipOnError([&] { task = loadTask(parts_.alerterConnection, *id); });
    if (!task) return;
    const QString config = store::storeConnectionText(parts_.programFolder, store::kConfigStore);
    // Each control is filled under its own guard, so a failure in one, such as the register lookup
    // for Text4, does not keep the rest from being filled.
    skipOnError([&] { Text5->setText(text(task->companyId)); });
    skipOnError([&] { Text4->setText(companyName(config, task->companyId)); });
    skipOnError([&] { Text14->setText(text(task->userName)); });
    // An unreadable password leaves Text1 empty, and the required check in Command1_Click then
    // blocks a save until one is typed. The message waits until the other controls are filled.
    const std::optional<QString> password = decipherTaskPassword(text(task->password), store::StorePassword());
    Text1->setText(password.value_or(QString()));
    skipOnError([&] { Text6->setText(text(task->branchCode)); });
    skipOnError([&] { Text12->setText(text(task->every)); });
    skipOnError([&] { Text2->setText(text(task->bottom)); });
    skipOnError([&] { Text8->setText(text(task->right)); });
    skipOnError([&] { Text3->setText(text(task->autohide)); });
    // Only a stored 1 ticks the box; NULL converts to 0 and leaves it clear.
    skipOnError([&] { Check1->setChecked(task->onChangeOnly.toInt() == 1); });
    skipOnError([&] {
        Text15->setText(task->lastRun.isNull()
                            ? QString()
                            : QLocale::system().toString(task->lastRun.toDateTime(), QLocale::ShortFormat));
    });
    skipOnError([&] { Text16->setText(text(task->runCount)); });
    if (!password)
        parts_.prompts.message(QStringLiteral("The ERP password of task %1 cannot be read (the store password may "
                                              "have changed since it was saved). Enter it again and save the task.")
                                   .arg(*id),
                               ui::Prompts::Icon::Warning);
}

void frmAlerterTask::Command4_Click() {
    const QString config = store::storeConnectionText(parts_.programFolder, store::kConfigStore);
    const int chosen = parts_.prompts.pickCompany(config);
    // Zero means no company was chosen, and the present one stays.
    if (chosen == 0) return;
    Text5->setText(QString::number(chosen));
    // Cleared before the lookup, so that a failure cannot leave the former company's name beside
    // the new number.
    Text4->clear();
    skipOnError([&] { Text4->setText(companyName(config, chosen)); });
}

TaskEntries frmAlerterTask::entries() const {
    TaskEntries entries;
    entries.companyId = Text5->text();
    entries.userName = Text14->text();
    entries.password = Text1->text();
    entries.branchCode = Text6->text();
    entries.every = Text12->text();
    entries.bottom = Text2->text();
    entries.right = Text8->text();
    entries.autohide = Text3->text();
    entries.onChangeOnly = Check1->isChecked();
    return entries;
}

void frmAlerterTask::say(const QString& text) { parts_.prompts.message(text, ui::Prompts::Icon::None); }

// A text that is no whole number of minutes is refused, not turned into 1 behind the user's back.
bool frmAlerterTask::acceptEvery() {
    if (const std::optional<qint16> minutes = everyMinutes(Text12->text())) {
        // The box is rewritten in plain form, so entries later reads "15" where " 015 " was typed.
        Text12->setText(QString::number(*minutes));
        return true;
    }
    say(QStringLiteral("Every: enter a whole number of minutes from 1 to 32767."));
    // The page is brought forward first, as the box could not visibly take the focus on a hidden
    // page.
    SSTab1->setCurrentIndex(kOptionsTab);
    Text12->setFocus();
    Text12->selectAll();
    return false;
}

void frmAlerterTask::Command1_Click() {
    const struct {
        QLineEdit* box;
        QLineEdit* focus;
        const char* message;
    } required[] = {
        {Text5, Text4, "Please select Company"},
        {Text14, Text14, "Please enter user name"},
        {Text1, Text1, "Please enter password"},
    };
    // The first empty box ends the attempt with its own message, so the user sees one complaint at
    // a time. For the company the focus goes to the name box, not to the number box that is
    // tested.
    for (const auto& check : required) {
        if (!check.box->text().isEmpty()) continue;
        say(QString::fromUtf8(check.message));
        check.focus->setFocus();
        return;
    }

    if (!acceptEvery()) return;

    QString taskId = Text13->text();
    bool saved = false;
    // The dialog stays open after either outcome; the user closes it with Command2 or the window's
    // own button.
    try {
        saveTask(parts_.alerterConnection, entries(), parts_.clock.now(), store::StorePassword(), taskId);
        saved = true;
    } catch (const std::exception&) {
        saved = false;
    }
    // A number obtained before a failure stays, so the next attempt saves the same task.
    Text13->setText(taskId);
    say(saved ? QStringLiteral("Update Successfully") : QStringLiteral("Error Update."));
}

}  // namespace qz7::alerter
