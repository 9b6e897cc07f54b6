// The compare window's controls: their names, captions and initial states, and where they lie.
#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frmCompare.h"
#include "frmConnectionRows.h"
#include "frmSortedList.h"
#include "frmStatusRow.h"
#include "ui/ConnectionBox.h"
#include "ui/NamedWidget.h"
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
    createStatusRow(this, statusRow());
}

void frmCompare::layoutControls() {
    // Rows 1 to 3: the default or prompt button, the box, the greyed "..." button.
    QGridLayout* connections = connectionRowsLayout(connectionRows());

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(connections);
    layout->addWidget(chkNumberOfFields);
    layout->addWidget(List1, 1);
    addStatusRow(layout, statusRow(), {Command4, cmdClose});
    resize(ui::twipsToPixels(QSize(11400, 8400), *this));
}

}  // namespace qz7::datatool
