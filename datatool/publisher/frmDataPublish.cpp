/*
 * Runs the publisher window: the button handlers pass the connection text to the publisher code
 * and copy what comes back into boxes, lists and counters. The constructor creates the controls,
 * lays them out, sets the start state and connects the clicks last. Each click but Close goes
 * through one lambda that takes a run guard and then calls the handler by way of runHandler.
 * Generate Script hands the window itself to the run as its sink, so remark, progress and pump are
 * called back while it works. Later actions build on what a run left behind: Custom Script reads
 * List2, and Generate Script without a connection text reads TotalFields.
 */
#include "frmDataPublish.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

#include "catalogue/SchemaCatalogue.h"
#include "db/Open.h"
#include "db/PasswordMask.h"
#include "frmBoxLines.h"
#include "frmCaptions.h"
#include "frmClockText.h"
#include "frmSortedList.h"
#include "publisher/DependencyOrder.h"
#include "publisher/ViewScript.h"
#include "store/StoreConnection.h"
#include "store/StoreFiles.h"
#include "ui/ConnectionBox.h"
#include "ui/OneLineLabel.h"
#include "ui/Prompts.h"
#include "ui/RunGuard.h"

namespace qz7::datatool {

namespace {
// Thai for "processing finished"; finishRun shows it.
const QString kDoneMessage = QStringLiteral("ประมวลผลเสร็จเรียบร้อย");
// Counted from 0 in the order layoutControls adds the tabs: Check Tool is 0, View is 6, View List
// is 11. A tab put in before it shifts this number.
constexpr int kViewListTab = 11;
}  // namespace

frmDataPublish::frmDataPublish(ui::Prompts& prompts, QString programFolder, QWidget* parent)
    : QDialog(parent), prompts_(prompts), programFolder_(std::move(programFolder)) {
    setObjectName(QStringLiteral("frmDataPublish"));
    // The order matters: the layout takes the control pointers, which are null until
    // createControls sets them, and load needs the tabs and the items of Combo1 in place.
    createControls();
    layoutControls();
    load();
    connectActions();
}

frmDataPublish::~frmDataPublish() = default;

void frmDataPublish::load() {
    // The tab stays visible but cannot be opened; no action fills its list.
    SSTab1->setTabEnabled(kViewListTab, false);
    setWindowTitle(toolCaption(QStringLiteral("Database Publisher")));
    lblStartTime->clear();
    lblEndTime->clear();
    Combo1->setCurrentIndex(1);
}

void frmDataPublish::connectActions() {
    // Save View List As... has no action.
    const std::pair<QPushButton * frmDataPublish::*, void (frmDataPublish::*)()> actions[] = {
        {&frmDataPublish::cmdBuild, &frmDataPublish::cmdBuild_Click},
        {&frmDataPublish::cmdConnect, &frmDataPublish::cmdConnect_Click},
        {&frmDataPublish::cmdGenScript, &frmDataPublish::cmdGenScript_Click},
        {&frmDataPublish::cmdClear, &frmDataPublish::cmdClear_Click},
        {&frmDataPublish::cmdCustom, &frmDataPublish::cmdCustom_Click},
        {&frmDataPublish::cmdSave, &frmDataPublish::cmdSave_Click},
        {&frmDataPublish::cmdSaveTable, &frmDataPublish::cmdSaveTable_Click},
        {&frmDataPublish::cmdSaveToCommand, &frmDataPublish::cmdSaveToCommand_Click},
        {&frmDataPublish::Command1, &frmDataPublish::Command1_Click},
        {&frmDataPublish::Command2, &frmDataPublish::Command2_Click},
        {&frmDataPublish::Command3, &frmDataPublish::Command3_Click},
    };
    // Close has no entry in the table but belongs in this list, which each run's guard receives.
    QList<QWidget*> buttons{cmdClose};
    for (const auto& action : actions) buttons << this->*action.first;
    // Every action holds the window while it runs (the runs let events through), so no other
    // action starts and the window stays open until it ends.
    for (const auto& action : actions) {
        // Copied out because the lambda outlives the local table; a captured reference to action
        // would dangle at the first click.
        const auto handler = action.second;
        connect(this->*action.first, &QPushButton::clicked, this, [this, handler, buttons] {
            // Lives to the end of the lambda, so the window is held until runHandler has returned,
            // also when the handler throws.
            const ui::RunGuard guard(*this, buttons);
            runHandler(prompts_, cursor_, [this, handler] { (this->*handler)(); });
        });
    }
    // Close is no run: a guard would refuse the close it asks for.
    connect(cmdClose, &QPushButton::clicked, this, &frmDataPublish::cmdClose_Click);
}

void frmDataPublish::cmdBuild_Click() {
    txtConnectionString->setText(store::StoreConnectionString(
        store::storePath(programFolder_, QStringLiteral("qz7database.mdb"))));
}

// An empty Text1 also changes the next run, as readOptions reports whether the check listing is
// filled. The data type and custom boxes, the lists and the counters stay.
void frmDataPublish::cmdClear_Click() {
    for (QPlainTextEdit* box : {Text1, txtKey, txtIndex, txtView, txtForeign, txtTable})
        box->clear();
}

void frmDataPublish::cmdClose_Click() {
    close();
}

// Custom Script: a statement per table of the last run's creation order that drops rowguid.
void frmDataPublish::cmdCustom_Click() {
    // List2 holds the names in the order showPublishResult added them. Clear List leaves it alone,
    // so this works after the script boxes were emptied.
    QStringList tables;
    for (int i = 0; i < List2->count(); ++i) tables << List2->item(i)->text();
    setBoxText(*txtCustom, publisher::buildCustomScript(tables, txtAction->text()));
}

// Check Table: lists every table and view with its naming figures and fills the name lists.
void frmDataPublish::cmdConnect_Click() {
    // Reset before the text is looked at, so an empty connection text leaves these four at 0 and
    // ends without a message.
    ViewCount = 0;
    TableCount = 0;
    MaxTableLen = 0;
    MaxFieldLen = 0;
    const QString connectionText = txtConnectionString->text();
    if (connectionText.isEmpty()) return;

    startTiming();
    cursor_.on();
    const std::unique_ptr<catalogue::SchemaCatalogue> source =
        catalogue::openCatalogue(db::open(connectionText));
    // Cleared only once the source is open: when opening throws, the earlier listing and
    // TotalFields still stand.
    for (QPlainTextEdit* box : {Text1, txtTableList, txtTableListDESC}) box->clear();
    List1->clear();
    TotalFields = 0;
    showCheckResult(publisher::checkCatalogue(*source, chkWrong->isChecked(), [this] { pump(); }));
    finishRun();
}

// Generate Script: one run from the source catalogue to the scripts.
void frmDataPublish::cmdGenScript_Click() {
    // TotalFields is left out on purpose of the path without a connection text, which reads it
    // below.
    ViewCount = 0;
    TableCount = 0;
    const QString connectionText = txtConnectionString->text();
    if (!connectionText.isEmpty()) {
        if (chkTable->isChecked() && !confirmTableRun()) return;
        generate(connectionText);
        return;
    }
    // Nothing was walked, so the Table form of the totals shows the fields of the last run.
    publisher::PublishResult result;
    // After a check that counted 120 fields this is 120; in a new window, where no action has set
    // the counter, it is 0.
    result.totalFields = TotalFields.value_or(0);
    lblTotal->setText(publisher::publishTotalText(result, chkTable->isChecked()));
    finishRun();
}

// A run that stops on an error leaves no totals of an earlier run standing, and says what the
// boxes now hold.
void frmDataPublish::generate(const QString& connectionText) {
    startTiming();
    cursor_.on();
    lblTotal->setText(QStringLiteral("Total:"));
    progress(0, 1);
    remark(QStringLiteral("Start Processing..."));
    // Lets the label and the empty bar be painted before the run takes over the thread.
    pump();
    publisher::PublishResult result;
    try {
        // The boxes are written only after this returns, so a run that throws leaves the earlier
        // scripts in them. The window converts to the sink only inside the class, as the base is
        // private.
        result = publisher::runPublish(connectionText, readOptions(), programFolder_, *this);
    } catch (...) {
        // The error goes on to runHandler after the remark; finishRun is skipped, so there is no
        // end time and no done message.
        showRunStopped();
        throw;
    }
    // Set only after a completed run, and masked because showRunStopped puts it on the label.
    scriptsSource_ = db::maskedConnectionText(connectionText);
    showPublishResult(result);
    lblTotal->setText(publisher::publishTotalText(result, chkTable->isChecked()));
    finishRun();
}

void frmDataPublish::showRunStopped() {
    // Empty means that no run has completed in this window yet.
    remark(scriptsSource_.isEmpty()
               ? QStringLiteral("Generate Script stopped by an error.")
               : QStringLiteral("Generate Script stopped by an error: the boxes keep the scripts of "
                                "the last completed run, on %1")
                     .arg(scriptsSource_));
}

bool frmDataPublish::confirmTableRun() {
    // Only Yes lets the run go on; any other answer makes this false.
    return prompts_.question(
               QStringLiteral("Genterate Table will take long time, Continue with genterate ?"),
               ui::Prompts::Buttons::YesNo, ui::Prompts::Answer::No) == ui::Prompts::Answer::Yes;
}

// The end time is emptied first, so a run that stops early shows a start without an end.
void frmDataPublish::startTiming() {
    lblStartTime->setText(nowText());
    lblEndTime->clear();
    pump();
}

// The time is taken before the message, so the wait for the user is not counted, and the busy
// cursor is gone while the message stands.
void frmDataPublish::finishRun() {
    lblEndTime->setText(nowText());
    cursor_.off();
    prompts_.message(kDoneMessage);
}

// Taken once at the start of a run, so a box changed while events are let through does not alter
// the options already handed over.
publisher::PublishOptions frmDataPublish::readOptions() const {
    publisher::PublishOptions options;
    options.table = chkTable->isChecked();
    options.primaryKey = chkPK->isChecked();
    options.pkField = chkPKField->isChecked();
    options.foreignKey = chkFK->isChecked();
    options.fkField = chkFKField->isChecked();
    options.index = chkIndex->isChecked();
    options.view = chkView->isChecked();
    options.dataType = chkDataType->isChecked();
    options.batchSeparator = txtAction->text();
    options.kind = Combo1->currentText();
    options.checkListingFilled = !Text1->toPlainText().isEmpty();
    return options;
}

void frmDataPublish::showCheckResult(const publisher::CheckTableResult& result) {
    setBoxText(*Text1, result.listing);
    // Only adds: without the clear in cmdConnect_Click the names of the previous check would stay.
    for (const QString& name : result.tableNames) List1->addSorted(name);
    setBoxText(*txtTableList, result.tableList);
    setBoxText(*txtTableListDESC, result.tableListDesc);
    lblTotal->setText(result.totalText);
    remark(result.remarkText);
    TableCount = result.tableCount;
    ViewCount = result.viewCount;
    MaxTableLen = result.maxTableLen;
    MaxFieldLen = result.maxFieldLen;
    TotalFields = result.totalFields;
    ColumnCount = result.columnCount;
}

void frmDataPublish::showPublishResult(const publisher::PublishResult& result) {
    const std::pair<QPlainTextEdit*, const QString*> boxes[] = {
        {txtTable, &result.table},
        {txtKey, &result.key},
        {txtForeign, &result.foreign},
        {txtIndex, &result.index},
        {txtView, &result.view},
        {txtDataType, &result.dataType},
        {txtTableRelateList, &result.relateList},
        {txtTableRelateListDESC, &result.relateListDesc},
    };
    // All eight boxes are overwritten, those of options that were off included.
    for (const auto& [box, text] : boxes) setBoxText(*box, *text);
    List2->clear();
    List2->addItems(result.tableNames);
    List3->clear();  // a run leaves it empty
    List4->clear();
    List4->addItems(result.keyPrefixes);
    TableCount = result.tableCount;
    ViewCount = result.viewCount;
    TotalFields = result.totalFields;
    // Tables or views that depend on each other in a cycle keep no complete order: say which.
    if (!result.cycles.isEmpty()) {
        const QString notes = publisher::publishNotesText(result);
        // Joined into one call because remark replaces the label's text; a second call would wipe
        // out the cycles.
        remark(publisher::cycleText(result.cycles) + (notes.isEmpty() ? QString() : u'\n' + notes));
    }
}

void frmDataPublish::remark(const QString& text) {
    lblRemark->setText(text);
}

// A source without tables or views shows an empty bar, never a busy one (a range of 0 to 0).
void frmDataPublish::progress(int done, int total) {
    prgRun->setRange(0, std::max(total, 1));
    // After the range, since QProgressBar ignores a value outside it: with the bar still at 0 to
    // 1, a 30 of 80 would be dropped.
    prgRun->setValue(done);
}

// Clicks and typing are delivered here too, so code after a call must not assume that the controls
// are unchanged.
void frmDataPublish::pump() {
    QCoreApplication::processEvents();
}

}  // namespace qz7::datatool
