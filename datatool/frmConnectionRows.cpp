/*
 * Creates the controls of the connection rows, storing their pointers through the references in
 * ConnectionRows straight into the window's members, and then places them in a grid, so
 * createConnectionRows has to run before connectionRowsLayout, which reads those pointers.
 */
#include "frmConnectionRows.h"

#include <QGridLayout>
#include <QPushButton>

#include "ui/ConnectionBox.h"
#include "ui/NamedWidget.h"
#include "ui/Twips.h"

namespace qz7::datatool {

void createConnectionRows(QWidget* window, const ConnectionRows& rows) {
    rows.cmdBuild = ui::actionButton("Form Connection String ...", "cmdBuild", window);
    rows.Command1 = ui::actionButton("...", "Command1", window);
    rows.cmdBuild2 = ui::actionButton("To Connection String ...", "cmdBuild2", window);
    rows.Command2 = ui::actionButton("...", "Command2", window);
    // The "..." buttons are about as narrow as a box is high.
    for (QPushButton* button : {rows.Command1, rows.Command2})
        button->setFixedWidth(ui::twipsToPixelsX(495, *window));

    rows.txtConnectionStringFrom = ui::named(new ui::ConnectionBox(window), "txtConnectionStringFrom");
    rows.txtConnectionStringFrom2 = ui::named(new ui::ConnectionBox(window), "txtConnectionStringFrom2");
    rows.txtConnectionStringTo = ui::named(new ui::ConnectionBox(window), "txtConnectionStringTo");
    rows.txtConnectionStringFrom2->makeDisplayOnly();
}

// The grid is created without a parent, so the caller has to set it on a widget or add it to
// another layout. Row 1 fills only column 1, which puts the display-only box directly under the
// From box.
QGridLayout* connectionRowsLayout(const ConnectionRows& rows) {
    auto* grid = new QGridLayout;
    grid->addWidget(rows.cmdBuild, 0, 0);
    grid->addWidget(rows.txtConnectionStringFrom, 0, 1);
    grid->addWidget(rows.Command1, 0, 2);
    grid->addWidget(rows.txtConnectionStringFrom2, 1, 1);
    grid->addWidget(rows.cmdBuild2, 2, 0);
    grid->addWidget(rows.txtConnectionStringTo, 2, 1);
    grid->addWidget(rows.Command2, 2, 2);
    grid->setColumnStretch(1, 1);
    return grid;
}

}  // namespace qz7::datatool
