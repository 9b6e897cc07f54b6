// The update window's controls: their names, captions and initial states, and where they lie.
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "frmConnectionRows.h"
#include "frmStatusRow.h"
#include "frmUpdateSystem.h"
#include "ui/ConnectionBox.h"
#include "ui/NamedWidget.h"
#include "ui/Twips.h"

namespace qz7::datatool {

using ui::actionButton;
using ui::named;

namespace {

// The parent is the frame, so the box is shown, enabled and deleted together with it.
QCheckBox* checkBox(const QString& caption, const QString& name, bool checked, QWidget* parent) {
    auto* box = named(new QCheckBox(caption, parent), name);
    box->setChecked(checked);
    return box;
}

}  // namespace

void frmUpdateSystem::createControls() {
    // The connection rows first: the focus moves through the controls in the order they are made.
    createConnectionRows(this, connectionRows());
    const struct {
        QPushButton* frmUpdateSystem::*member;
        const char* name;
        const char* caption;
    } buttons[] = {
        {&frmUpdateSystem::cmdCloneTable, "cmdCloneTable", "Start Update Now."},
        {&frmUpdateSystem::cmdClose, "cmdClose", "Close"},
    };
    // Made before the modes, so Tab reaches Start and Close ahead of the radio buttons and check
    // boxes, although the layout puts them last.
    for (const auto& spec : buttons)
        this->*spec.member = actionButton(spec.caption, spec.name, this);

    createModes();

    createStatusRow(this, statusRow());
    // lblRemark is null until createStatusRow has made it. Wrapping lets the register remark and
    // long table lists run over several lines instead of widening the window.
    lblRemark->setWordWrap(true);
}

// The mode buttons and, beside each, its frame with the check boxes of its table groups.
void frmUpdateSystem::createModes() {
    const char* const captions[] = {"Copy to  QZ7Command.dat", "Copy to Qz7Database.mdb",
                                    "Copy To QZ7Database.mdb"};
    // All three share the dialog as parent, which makes Qt treat them as one exclusive group;
    // inside separate frames each could be checked on its own. The index is the one chosenMode
    // tests.
    for (int index = 0; index < 3; ++index)
        Option1[index] = named(new QRadioButton(QString::fromUtf8(captions[index]), this),
                               QStringLiteral("Option1_%1").arg(index));
    Option1[2]->setChecked(true);

    Frame1 = named(new QGroupBox(QStringLiteral("Source = QZ7Command.dat"), this), "Frame1");
    Frame2 = named(new QGroupBox(QStringLiteral("Source = Qz7Database.mdb"), this), "Frame2");
    Frame3 = named(new QGroupBox(QStringLiteral("Source = QZ7Database.mdb + QZ7Command.dat"), this),
                   "Frame3");
    chkReport = checkBox(QStringLiteral("CommandGroup / Command / Report"),
                         QStringLiteral("chkReport"), false, Frame1);
    chkQuickFrom = checkBox(QStringLiteral("QuickForm / QuickField / QuickGroupMB"),
                            QStringLiteral("chkQuickFrom"), false, Frame1);
    chkCode =
        checkBox(QStringLiteral("CodeGroup / Code"), QStringLiteral("chkCode"), false, Frame2);
    chkCommand =
        checkBox(QStringLiteral("CustomTool"), QStringLiteral("chkCommand"), false, Frame2);
    chkAccountFormat =
        checkBox(QStringLiteral("ACFormatSet / ACFormatGroup / ACFormat / ACFormatMB"),
                 QStringLiteral("chkAccountFormat"), false, Frame2);
    // index >= 2 leaves Level 0 and Level 1 clear and ticks Level 2 and Level 3. The copy modes'
    // boxes all start clear, so a copy mode finds no group ticked until the user picks one.
    for (int index = 0; index < 4; ++index)
        chkLevel[index] = checkBox(QStringLiteral("Level %1").arg(index),
                                   QStringLiteral("chkLevel_%1").arg(index), index >= 2, Frame3);
    Check1 = checkBox(QStringLiteral("New Record Only"), QStringLiteral("Check1"), true, Frame3);

    const std::pair<QGroupBox*, QList<QCheckBox*>> frames[] = {
        {Frame1, {chkReport, chkQuickFrom}},
        {Frame2, {chkCode, chkCommand, chkAccountFormat}},
        {Frame3, {chkLevel[0], chkLevel[1], chkLevel[2], chkLevel[3], Check1}},
    };
    // The boxes are already children of their frames; the list order only decides their place from
    // left to right.
    for (const auto& [frame, members] : frames) {
        auto* row = new QHBoxLayout(frame);
        for (QCheckBox* box : members) row->addWidget(box);
        row->addStretch(1);
    }
}

void frmUpdateSystem::layoutControls() {
    // Rows 1 to 3: the default-store button, the box, the "..." button.
    QGridLayout* connections = connectionRowsLayout(connectionRows());

    // Mode buttons on the left, each with its frame on the right.
    auto* modes = new QGridLayout;
    const QGroupBox* frames[] = {Frame1, Frame2, Frame3};
    // One index serves button, frame and grid row, so the frame order has to match the button
    // order.
    for (int index = 0; index < 3; ++index) {
        modes->addWidget(Option1[index], index, 0);
        modes->addWidget(const_cast<QGroupBox*>(frames[index]), index, 1);
    }
    modes->setColumnStretch(1, 1);
    // With 1440 twips to the inch, 240 twips are 16 pixels at 96 dots per inch.
    modes->setHorizontalSpacing(ui::twipsToPixelsX(240, *this));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(connections);
    layout->addSpacing(ui::twipsToPixelsY(120, *this));
    // modes was made without a parent; addLayout hands it to the dialog's layout, which then owns
    // it.
    layout->addLayout(modes);
    // Spare height goes here, which keeps the status row at the bottom edge when the window grows.
    layout->addStretch(1);
    addStatusRow(layout, statusRow(), {cmdCloneTable, cmdClose});
    resize(ui::twipsToPixels(QSize(11400, 6600), *this));
}

}  // namespace qz7::datatool
