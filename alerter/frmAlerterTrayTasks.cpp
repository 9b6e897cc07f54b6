// The task list and its buttons: loading, selection, add, edit, remove and "Run Now".
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTreeWidget>

#include "frmAlerterTray.h"
#include "runtime/SkipOnError.h"
#include "tasks/AlerterTaskStore.h"
#include "tasks/TaskList.h"
#include "tasks/TaskTexts.h"
#include "tasks/frmAlerterTask.h"
#include "ui/Prompts.h"

namespace qz7::alerter {

using runtime::skipOnError;

namespace {

const QString kRowKeyPrefix = QStringLiteral("K-");
const QString kNothingSelected = QStringLiteral("No task is selected: click a task in the list first.");
constexpr int kReportMilliseconds = 15000;

}  // namespace

void frmAlerterTray::FillData() {
    showSelection(QString());
    kept_ = buildKeptConnections(parts_.programFolder);
    std::vector<TaskListRow> rows;
    skipOnError([&] { rows = readTaskList(kept_); });
    ListView1->clear();
    for (const TaskListRow& row : rows) {
        // Columns 3 and 4 are empty; column 5 is left untouched.
        auto* item = new QTreeWidgetItem(ListView1, {row.id, row.companyName, row.companyId, QString(), QString(),
                                                     QString(), row.userName, row.schedule});
        item->setData(0, Qt::UserRole, kRowKeyPrefix + row.id);
        item->setToolTip(1, row.companyName);
    }
    fitColumns();
    reselectRow();
}

void frmAlerterTray::ListView1_Click() {
    if (ListView1->topLevelItemCount() == 0) return;
    const QList<QTreeWidgetItem*> selected = ListView1->selectedItems();
    if (selected.isEmpty()) return;
    selectedID = selected.first()->data(0, Qt::UserRole).toString().remove(kRowKeyPrefix);
    showSelection(selectedID);
}

void frmAlerterTray::ListView1_DblClick() {
    ListView1_Click();
    cmdEdit_Click();
}

void frmAlerterTray::showSelection(const QString& text) {
    lblSelect->setText(text);
    lblSelectCaption->setVisible(!text.isEmpty());
}

QTreeWidgetItem* frmAlerterTray::selectedRow() const {
    if (selectedID.isEmpty()) return nullptr;
    const QString key = kRowKeyPrefix + selectedID;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        if (ListView1->topLevelItem(i)->data(0, Qt::UserRole).toString() == key) return ListView1->topLevelItem(i);
    return nullptr;
}

// A reload keeps selectedID; the highlight follows it so that what the list shows selected is
// what the buttons act on. The label stays empty as the reload left it.
void frmAlerterTray::reselectRow() {
    const QSignalBlocker quiet(ListView1);
    if (QTreeWidgetItem* row = selectedRow()) ListView1->setCurrentItem(row);
}

void frmAlerterTray::report(const QString& text) {
    statusBar()->showMessage(text, kReportMilliseconds);
}

void frmAlerterTray::cmdAdd_Click() { editTask(std::nullopt); }

// A task removed meanwhile (or none chosen yet) is not opened as an editor holding its old number.
void frmAlerterTray::cmdEdit_Click() {
    if (!selectedRow()) {
        parts_.prompts.message(kNothingSelected, ui::Prompts::Icon::Information);
        return;
    }
    editTask(selectedID);
}

void frmAlerterTray::editTask(const std::optional<QString>& taskId) {
    Timer1->setEnabled(false);
    skipOnError([&] {
        frmAlerterTask editor({parts_.prompts, parts_.clock, kept_.AlerterConnection, parts_.programFolder}, this);
        if (taskId) {
            editor.Text13->setText(*taskId);
            editor.FillData();
        }
        editor.exec();
    });
    FillData();
    Timer1->setEnabled(true);
}

void frmAlerterTray::cmdRemove_Click() {
    // No task runs while the question is open.
    Timer1->setEnabled(false);
    ui::Prompts::Answer answer = ui::Prompts::Answer::No;
    skipOnError([&] {
        answer = parts_.prompts.question(QStringLiteral("Are you sure to remove list ?"), ui::Prompts::Buttons::YesNo,
                                         ui::Prompts::Answer::No);
    });
    if (answer == ui::Prompts::Answer::Yes) {
        if (const std::optional<qint32> id = taskIdFromText(selectedID))
            skipOnError([&] { removeTask(kept_.AlerterConnection, *id); });
        FillData();
    }
    Timer1->setEnabled(true);
}

// The run's alert slides in at a corner of the screen, far from the button: the status line
// says what happened.
void frmAlerterTray::Command1_Click() {
    const std::optional<qint32> id = taskIdFromText(selectedID);
    if (!id) {
        report(kNothingSelected);
        return;
    }
    if (RUNNow(*id))
        report(QStringLiteral("Task %1 ran at %2; its alert is shown at the lower right of the screen.")
                   .arg(*id)
                   .arg(parts_.clock.now().toString(QStringLiteral("HH:mm:ss"))));
    else
        report(QStringLiteral("Task %1 did not run: it is no longer in the task store.").arg(*id));
}

}  // namespace qz7::alerter
