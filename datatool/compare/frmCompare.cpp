#include "frmCompare.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>
#include <optional>

#include "frmCaptions.h"
#include "frmSortedList.h"
#include "runtime/SharedUtility.h"
#include "store/StoreConnection.h"
#include "store/StoreFiles.h"
#include "ui/ConnectionBox.h"
#include "ui/DataLinkText.h"
#include "ui/Prompts.h"
#include "ui/RunGuard.h"

namespace qz7::datatool {

namespace {
const QString kDoneMessage = QStringLiteral("Process done");
}  // namespace

frmCompare::frmCompare(ui::Prompts& prompts, QString programFolder, QWidget* parent)
    : QDialog(parent), prompts_(prompts), programFolder_(std::move(programFolder)) {
    setObjectName(QStringLiteral("frmCompare"));
    createControls();
    layoutControls();
    load();
    connectActions();
}

frmCompare::~frmCompare() = default;

void frmCompare::load() {
    runtime::SharedUtility::WindowStartup();
    setWindowTitle(toolCaption(QStringLiteral("Compare Data")));
    txtConnectionStringFrom2->setText(store::StoreConnectionString(
        store::storePath(programFolder_, QStringLiteral("QZ7command.dat"))));
}

void frmCompare::connectActions() {
    const std::pair<QPushButton * frmCompare::*, void (frmCompare::*)()> actions[] = {
        {&frmCompare::cmdBuild, &frmCompare::cmdBuild_Click},
        {&frmCompare::cmdBuild2, &frmCompare::cmdBuild2_Click},
        {&frmCompare::Command4, &frmCompare::Command4_Click},
    };
    // An action holds the window until it has ended, its messages acknowledged: the comparison
    // lets events through so the list repaints, and nothing may be typed, started or closed
    // meanwhile.
    const QList<QWidget*> inputs{
        cmdBuild, txtConnectionStringFrom, cmdBuild2, txtConnectionStringTo, Command4,
        cmdClose, chkNumberOfFields};
    for (const auto& [button, handler] : actions) {
        connect(this->*button, &QPushButton::clicked, this, [this, handler = handler, inputs] {
            const ui::RunGuard guard(*this, inputs);
            runHandler(prompts_, cursor_, [this, handler] { (this->*handler)(); });
        });
    }
    // Close is no run: a guard would refuse the close it asks for.
    connect(cmdClose, &QPushButton::clicked, this, &frmCompare::cmdClose_Click);
}

// Form Connection String ...: the system database beside the program, replacing the From text.
void frmCompare::cmdBuild_Click() {
    txtConnectionStringFrom->setText(store::StoreConnectionString(
        store::storePath(programFolder_, QStringLiteral("QZ7database.mdb"))));
}

// To Connection String ...: the data-link prompt; cancelling it or its failure keeps the To text.
void frmCompare::cmdBuild2_Click() {
    std::optional<QString> composed;
    try {
        composed = prompts_.dataLink();
    } catch (const db::Error& error) {
        // The connection layer keeps passwords out of its errors.
        prompts_.message(ui::dataLinkErrorMessage(error), ui::Prompts::Icon::Critical);
        return;
    }
    if (composed) txtConnectionStringTo->setText(*composed);
}

// Compare Database: the run lists its lines in List1, then says it is done. A failure ends it
// with the lines found so far left in the list and the error naming the side at fault.
void frmCompare::Command4_Click() {
    compare::CompareOptions options;
    options.fromText = txtConnectionStringFrom->text();
    options.toText = txtConnectionStringTo->text();
    options.compareFieldCounts = chkNumberOfFields->isChecked();
    cursor_.on();
    compare::runTableComparison(options, *this);
    cursor_.off();
    prompts_.message(kDoneMessage);
}

void frmCompare::cmdClose_Click() {
    close();
}

void frmCompare::clearLines() {
    List1->clear();
}

void frmCompare::addLine(const QString& line) {
    List1->addSorted(line);
}

void frmCompare::pump() {
    QCoreApplication::processEvents();
}

}  // namespace qz7::datatool
