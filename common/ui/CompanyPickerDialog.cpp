/*
 * Shows the company register as a modal list and returns the id of the picked row. The constructor
 * builds the widgets, connects them and fills the list; OK and a double-click both end in
 * chooseSelected, which stores the id and accepts. A failed read becomes a message in the dialog,
 * not an exception to the caller.
 */
#include "CompanyPickerDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "db/Error.h"
#include "runtime/CompanyRegister.h"

namespace qz7::ui {

CompanyPickerDialog::CompanyPickerDialog(const QString& programTitle, const QString& configConnectionText,
                                         QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("CompanyPickerDialog"));
    setWindowTitle(programTitle);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    lstCompany_ = new QTreeWidget(this);
    lstCompany_->setObjectName(QStringLiteral("lstCompany"));
    lstCompany_->setRootIsDecorated(false);
    lstCompany_->setUniformRowHeights(true);
    lstCompany_->setHeaderLabels({QStringLiteral("ID"), QStringLiteral("Company Name")});
    lstCompany_->header()->resizeSection(0, 60);
    lstCompany_->setMinimumSize(420, 220);

    lblProblem_ = new QLabel(this);
    lblProblem_->setObjectName(QStringLiteral("lblProblem"));
    lblProblem_->setWordWrap(true);
    // The message includes error text; as plain text, characters such as "<" are shown and not
    // taken for markup.
    lblProblem_->setTextFormat(Qt::PlainText);
    lblProblem_->hide();

    auto* buttons = new QDialogButtonBox(this);
    cmdOK_ = buttons->addButton(QDialogButtonBox::Ok);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel_ = buttons->addButton(QDialogButtonBox::Cancel);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdOK_, &QPushButton::clicked, this, &CompanyPickerDialog::chooseSelected);
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(lstCompany_, &QTreeWidget::itemDoubleClicked, this, &CompanyPickerDialog::chooseSelected);
    // Keeps OK in step with the selection, which the user can also clear.
    connect(lstCompany_, &QTreeWidget::itemSelectionChanged, this,
            [this] { cmdOK_->setEnabled(!lstCompany_->selectedItems().isEmpty()); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstCompany_);
    layout->addWidget(lblProblem_);
    layout->addWidget(buttons);

    // Comes last because fill uses the list, the problem label and the OK button.
    fill(configConnectionText);
}

void CompanyPickerDialog::fill(const QString& configConnectionText) {
    try {
        for (const runtime::Company& company : runtime::readCompanyRegister(configConnectionText)) {
            auto* item = new QTreeWidgetItem(lstCompany_, {QString::number(company.id), company.name});
            // The id is kept as a number beside its displayed text, so choosing a row needs no
            // parsing.
            item->setData(0, Qt::UserRole, company.id);
        }
    } catch (const db::Error& error) {
        // Drops rows added before the error, so that the lines after the handler find an empty
        // list and disable OK.
        lstCompany_->clear();
        lblProblem_->setText(runtime::companyRegisterProblem(configConnectionText, error.text()));
        lblProblem_->show();
    }
    // The first company is preselected, so OK works at once.
    if (lstCompany_->topLevelItemCount() > 0) lstCompany_->setCurrentItem(lstCompany_->topLevelItem(0));
    cmdOK_->setEnabled(lstCompany_->currentItem() != nullptr);
}

void CompanyPickerDialog::chooseSelected() {
    const QList<QTreeWidgetItem*> selected = lstCompany_->selectedItems();
    if (selected.isEmpty()) return;
    chosen_ = selected.first()->data(0, Qt::UserRole).toInt();
    accept();
}

// The result is checked as well as chosen_: after Cancel or closing the window this gives 0.
int CompanyPickerDialog::chosenId() const { return result() == QDialog::Accepted ? chosen_ : 0; }

int CompanyPickerDialog::pick(const QString& programTitle, const QString& configConnectionText, QWidget* parent) {
    CompanyPickerDialog dialog(programTitle, configConnectionText, parent);
    // Blocks until the dialog closes; the id is read before the local dialog is destroyed.
    dialog.exec();
    return dialog.chosenId();
}

}  // namespace qz7::ui
