// The compare window's controls: their names, captions and initial states, and where they lie.
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "frmCompare.h"
#include "frmSortedList.h"
#include "ui/NamedWidget.h"
#include "ui/ConnectionBox.h"
#include "ui/Twips.h"

namespace qz7::datatool {

using ui::actionButton;
using ui::named;

void frmCompare::createControls() {
    const struct {
        QPushButton* frmCompare::*member;
        const char* name;
        const char* caption;
        bool enabled;
    } buttons[] = {
        {&frmCompare::cmdBuild, "cmdBuild", "Form Connection String ...", true},
        {&frmCompare::Command1, "Command1", "...", false},
        {&frmCompare::cmdBuild2, "cmdBuild2", "To Connection String ...", true},
        {&frmCompare::Command2, "Command2", "...", false},
        {&frmCompare::Command4, "Command4", "Compare Database", true},
        {&frmCompare::cmdClose, "cmdClose", "Close", true},
    };
    for (const auto& spec : buttons) {
        auto* button = actionButton(spec.caption, spec.name, this);
        button->setEnabled(spec.enabled);
        this->*spec.member = button;
    }
    // The "..." buttons are about as narrow as a box is high.
    for (QPushButton* button : {Command1, Command2})
        button->setFixedWidth(ui::twipsToPixelsX(495, *this));

    const std::pair<ui::ConnectionBox * frmCompare::*, const char*> boxes[] = {
        {&frmCompare::txtConnectionStringFrom, "txtConnectionStringFrom"},
        {&frmCompare::txtConnectionStringFrom2, "txtConnectionStringFrom2"},
        {&frmCompare::txtConnectionStringTo, "txtConnectionStringTo"},
    };
    for (const auto& [member, name] : boxes)
        this->*member = named(new ui::ConnectionBox(this), name);
    txtConnectionStringFrom2->makeDisplayOnly();

    chkNumberOfFields =
        named(new QCheckBox(QStringLiteral("Check Number of Fields"), this), "chkNumberOfFields");
    List1 = named(new SortedListBox(this), "List1");
    lblTotal = named(new QLabel(QStringLiteral("Total:"), this), "lblTotal");
    lblRemark = named(new QLabel(QStringLiteral("Remark:"), this), "lblRemark");

    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
}

void frmCompare::layoutControls() {
    // Rows 1 to 3: the default or prompt button, the box, the greyed "..." button.
    auto* connections = new QGridLayout;
    connections->addWidget(cmdBuild, 0, 0);
    connections->addWidget(txtConnectionStringFrom, 0, 1);
    connections->addWidget(Command1, 0, 2);
    connections->addWidget(txtConnectionStringFrom2, 1, 1);
    connections->addWidget(cmdBuild2, 2, 0);
    connections->addWidget(txtConnectionStringTo, 2, 1);
    connections->addWidget(Command2, 2, 2);
    connections->setColumnStretch(1, 1);

    auto* labels = new QVBoxLayout;
    labels->addWidget(lblTotal);
    labels->addWidget(lblRemark);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(labels, 1);
    bottom->addWidget(Command4, 0, Qt::AlignBottom);
    bottom->addWidget(cmdClose, 0, Qt::AlignBottom);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(connections);
    layout->addWidget(chkNumberOfFields);
    layout->addWidget(List1, 1);
    layout->addLayout(bottom);
    layout->addWidget(ProgressBar1);
    resize(ui::twipsToPixels(QSize(11400, 8400), *this));
}

}  // namespace qz7::datatool
