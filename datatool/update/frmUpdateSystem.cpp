/*
 * Drives the update dialog: it turns the texts, radio buttons and check boxes into an
 * UpdateOptions, has countUpdate say what would be added, and calls runUpdate once the user
 * agrees. The window passes itself to the run as its UpdateSink, so progress, pointer and closing
 * message come back through the overrides at the end. The controls are read anew for the count and
 * for the run. The mode hint, the count and the outcome share lblTotal and lblRemark, each
 * replacing what stood there.
 */
#include "frmUpdateSystem.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include "frmCaptions.h"
#include "runtime/SharedUtility.h"
#include "store/StoreConnection.h"
#include "store/StoreFiles.h"
#include "ui/ConnectionBox.h"
#include "ui/Prompts.h"
#include "ui/RunGuard.h"

namespace qz7::datatool {

// A const at namespace scope is private to its file unless declared extern first; the declaration
// in the header gives this one external linkage, so other files can use it.
const QString kRegisterRemark = QStringLiteral(
    "Remark: Level 3 adds each table of the register that QZ7TReportSystem lacks, matched on "
    "TRpSAlias; its columns go by name after the key prefix (TTblName into TRpSName), never by "
    "position.");

namespace {
const QString kRemark = QStringLiteral("Remark:");
}  // namespace

frmUpdateSystem::frmUpdateSystem(ui::Prompts& prompts, QString programFolder, QWidget* parent)
    : QDialog(parent), prompts_(prompts), programFolder_(std::move(programFolder)) {
    // createControls fills the pointers the next three calls use, so it has to come first. Signals
    // are connected last, so nothing set up before that can trigger a handler.
    setObjectName(QStringLiteral("frmUpdateSystem"));
    createControls();
    layoutControls();
    load();
    connectActions();
}

frmUpdateSystem::~frmUpdateSystem() = default;

void frmUpdateSystem::load() {
    runtime::SharedUtility::WindowStartup();
    setWindowTitle(toolCaption(QStringLiteral("Update System Data")));
    txtConnectionStringFrom2->setText(store::StoreConnectionString(
        store::storePath(programFolder_, store::kCommandStore)));
    // Called directly because the register button was checked before its toggled signal had a
    // listener.
    modeChanged();
}

void frmUpdateSystem::connectActions() {
    // The default-store buttons replace their box's text and open nothing.
    const struct {
        QPushButton* frmUpdateSystem::*button;
        ui::ConnectionBox* frmUpdateSystem::*box;
        const QString& file;
    } fills[] = {
        {&frmUpdateSystem::cmdBuild, &frmUpdateSystem::txtConnectionStringFrom,
         store::kDeliveredSystemDatabase},
        {&frmUpdateSystem::Command1, &frmUpdateSystem::txtConnectionStringFrom,
         store::kDeliveredCommandStore},
        {&frmUpdateSystem::cmdBuild2, &frmUpdateSystem::txtConnectionStringTo,
         store::kSystemDatabase},
        {&frmUpdateSystem::Command2, &frmUpdateSystem::txtConnectionStringTo,
         store::kCommandStore},
    };
    // The table is a local, so each handler captures the member pointer and its own copy of the
    // file name; references to the table would dangle after this method returns.
    for (const auto& fill : fills)
        connect(this->*fill.button, &QPushButton::clicked, this,
                [this, box = fill.box, file = fill.file] { fillBox(this->*box, file); });
    connect(cmdCloneTable, &QPushButton::clicked, this, [this] {
        // The run lets events through so the bar moves: nothing may be typed, ticked, started or
        // closed until its closing message is acknowledged.
        const ui::RunGuard guard(*this, inputs());
        runHandler(prompts_, cursor_, [this] { cmdCloneTable_Click(); });
    });
    connect(cmdClose, &QPushButton::clicked, this, &frmUpdateSystem::cmdClose_Click);
    // Switching modes toggles two buttons, one off and one on, so modeChanged runs twice; it reads
    // the buttons' state, so the repeat does no harm.
    for (QRadioButton* option : Option1)
        connect(option, &QRadioButton::toggled, this, &frmUpdateSystem::modeChanged);
}

// The frames stand for their check boxes, since Qt disables child widgets together with the
// parent.
QList<QWidget*> frmUpdateSystem::inputs() const {
    const std::initializer_list<QWidget*> fixed{cmdBuild, txtConnectionStringFrom, Command1,
                                                cmdBuild2, txtConnectionStringTo, Command2,
                                                Frame1, Frame2, Frame3, cmdCloneTable, cmdClose};
    QList<QWidget*> widgets(fixed);
    for (QRadioButton* option : Option1) widgets << option;
    return widgets;
}

void frmUpdateSystem::fillBox(ui::ConnectionBox* box, const QString& storeFile) {
    box->setText(store::StoreConnectionString(store::storePath(programFolder_, storeFile)));
}

// The register mode's remark says what its Level 3 does; the other modes need none.
void frmUpdateSystem::modeChanged() {
    const bool registerMode = chosenMode() == update::Mode::Register;
    lblRemark->setText(registerMode ? kRegisterRemark : kRemark);
    lblTotal->setText(QStringLiteral("Total:"));
}

update::Mode frmUpdateSystem::chosenMode() const {
    if (Option1[0]->isChecked()) return update::Mode::CommandStore;
    if (Option1[1]->isChecked()) return update::Mode::SystemDatabase;
    return update::Mode::Register;
}

// The mode comes from the caller and not from the radio buttons, so OptionX0 to OptionX2 can run a
// mode that is not the checked one.
update::UpdateOptions frmUpdateSystem::readOptions(update::Mode mode) const {
    update::UpdateOptions options;
    options.mode = mode;
    options.fromText = txtConnectionStringFrom->text();
    options.toText = txtConnectionStringTo->text();
    options.registerText = txtConnectionStringFrom2->text();
    // Every box goes in; the engine reads only those its mode names.
    const std::pair<QCheckBox*, update::Group> boxes[] = {
        {chkReport, update::Group::Report},        {chkQuickFrom, update::Group::QuickForm},
        {chkCode, update::Group::Code},            {chkCommand, update::Group::Command},
        {chkAccountFormat, update::Group::AccountFormat},
        {chkLevel[0], update::Group::Level0},      {chkLevel[1], update::Group::Level1},
        {chkLevel[2], update::Group::Level2},      {chkLevel[3], update::Group::Level3},
        {Check1, update::Group::NewOnly},
    };
    for (const auto& [box, group] : boxes) options.groups.set(group, box->isChecked());
    return options;
}

// Start Update Now.: with both texts given, the dry count first, so the user confirms knowing
// what will change; a count that fails or finds nothing to add says so and asks nothing. Then the
// question, the empty check and the chosen mode.
void frmUpdateSystem::cmdCloneTable_Click() {
    const update::Mode mode = chosenMode();
    // With a text missing there is nothing to count, so the question comes first and the missing
    // text is reported only after a Yes.
    const bool bothGiven =
        !txtConnectionStringFrom->text().isEmpty() && !txtConnectionStringTo->text().isEmpty();
    if (bothGiven) {
        // countUpdate takes no sink, so the pointer is switched here; it returns failures in its
        // result instead of throwing, so off() is still reached.
        cursor_.on();
        const update::UpdateResult counted = update::countUpdate(readOptions(mode));
        cursor_.off();
        showCount(counted);
        if (!somethingToAdd(counted)) return;
    }
    if (prompts_.question(update::kConfirmQuestion, ui::Prompts::Buttons::YesNo,
                          ui::Prompts::Answer::No,
                          ui::Prompts::Icon::Critical) != ui::Prompts::Answer::Yes)
        return;
    if (!bothGiven) {
        prompts_.message(update::kEmptyTextMessage);
        return;
    }
    switch (mode) {
        case update::Mode::CommandStore:
            OptionX0();
            break;
        case update::Mode::SystemDatabase:
            OptionX1();
            break;
        case update::Mode::Register:
            OptionX2();
            break;
    }
}

// The run would fail as the count did, or add nothing: the user hears why instead of being
// asked to confirm an update that cannot change anything.
bool frmUpdateSystem::somethingToAdd(const update::UpdateResult& counted) {
    // Tested before the total, because a failed count of 0 would otherwise be reported as a target
    // that needs nothing.
    if (!counted.ok) {
        lblRemark->setText(QStringLiteral("Remark: nothing was changed."));
        prompts_.message(update::kFailedMessage + counted.error, ui::Prompts::Icon::Critical);
        return false;
    }
    if (counted.total() > 0) return true;
    // added has one entry per step that ran: no entries means no group was ticked, while
    // QZ7TCommand 0, QZ7TReport 0 means the steps ran and found no missing row.
    prompts_.message(counted.added.empty()
                         ? QStringLiteral("Nothing to add: no table group of this mode is ticked.")
                         : QStringLiteral("Nothing to add: the target already has every row (") +
                               update::rowsText(counted.added) + QStringLiteral(")."),
                     ui::Prompts::Icon::Information);
    return false;
}

void frmUpdateSystem::showCount(const update::UpdateResult& counted) {
    if (!counted.ok) {
        lblTotal->setText(QStringLiteral("Total:"));
        lblRemark->setText(QStringLiteral("Remark: the rows to add cannot be counted: ") +
                           counted.error);
        return;
    }
    lblTotal->setText(QStringLiteral("Total: %1 rows to add").arg(counted.total()));
    lblRemark->setText(QStringLiteral("Remark: to add: ") + update::rowsText(counted.added));
}

// The count, the question and the empty check belong to cmdCloneTable_Click, so calling one of
// these three directly starts writing at once.
void frmUpdateSystem::OptionX0() {
    runMode(update::Mode::CommandStore);
}

void frmUpdateSystem::OptionX1() {
    runMode(update::Mode::SystemDatabase);
}

void frmUpdateSystem::OptionX2() {
    runMode(update::Mode::Register);
}

void frmUpdateSystem::runMode(update::Mode mode) {
    const update::UpdateResult result = update::runUpdate(readOptions(mode), *this);
    if (!result.ok) {
        // A failed run is rolled back, so 0 is shown whatever steps result.added may list.
        lblTotal->setText(QStringLiteral("Total: 0 rows added"));
        lblRemark->setText(QStringLiteral("Remark: nothing was changed."));
        return;
    }
    lblTotal->setText(QStringLiteral("Total: %1 rows added").arg(result.total()));
    lblRemark->setText(QStringLiteral("Remark: added: ") + update::rowsText(result.added));
}

void frmUpdateSystem::cmdClose_Click() {
    close();
}

// A maximum of 0 makes the range 0 to 0, which QProgressBar shows as a busy indicator without a
// percentage.
void frmUpdateSystem::progressMaximum(int maximum) {
    ProgressBar1->setRange(0, maximum);
    ProgressBar1->setValue(0);
}

void frmUpdateSystem::progressValue(int value) {
    ProgressBar1->setValue(value);
}

void frmUpdateSystem::busy(bool on) {
    if (on)
        cursor_.on();
    else
        cursor_.off();
}

void frmUpdateSystem::pump() {
    // Delivers waiting events, clicks included, in the middle of the run; the RunGuard in
    // connectActions is what keeps those from starting a second one.
    QCoreApplication::processEvents();
}

void frmUpdateSystem::message(const QString& text, bool error) {
    prompts_.message(text, error ? ui::Prompts::Icon::Critical : ui::Prompts::Icon::None);
}

}  // namespace qz7::datatool
