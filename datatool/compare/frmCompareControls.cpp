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
#include "frmConnectionRows.h"
#include "frmSortedList.h"
#include "ui/NamedWidget.h"
#include "ui/ConnectionBox.h"
#include "ui/Twips.h"

namespace qz7::datatool {

using ui::actionButton;
using ui::named;

void frmCompare::createControls() {
    // The connection rows first: the focus moves through the controls in the order they are made.
    createConnectionRows(this, connectionRows());
    // Only To takes a data-link prompt here.
    Command1->setEnabled(false);
    Command2->setEnabled(false);
    Command4 = actionButton("Compare Database", "Command4", this);
    cmdClose = actionButton("Close", "cmdClose", this);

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
    QGridLayout* connections = connectionRowsLayout(connectionRows());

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
