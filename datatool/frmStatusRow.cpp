/*
 * Creates the labels and the bar into the window's members and then lays them out, so
 * createStatusRow has to run before addStatusRow.
 */
#include "frmStatusRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/NamedWidget.h"

namespace qz7::datatool {

void createStatusRow(QWidget* window, const StatusRow& row) {
    row.lblTotal = ui::named(new QLabel(QStringLiteral("Total:"), window), "lblTotal");
    row.lblRemark = ui::named(new QLabel(QStringLiteral("Remark:"), window), "lblRemark");
    row.ProgressBar1 = ui::named(new QProgressBar(window), "ProgressBar1");
    // The bar's value reads as a percentage: 50 fills half of it.
    row.ProgressBar1->setRange(0, 100);
    row.ProgressBar1->setValue(0);
    row.ProgressBar1->setTextVisible(false);
}

void addStatusRow(QVBoxLayout* layout, const StatusRow& row,
                  std::initializer_list<QPushButton*> buttons) {
    auto* labels = new QVBoxLayout;
    labels->addWidget(row.lblTotal);
    labels->addWidget(row.lblRemark);
    auto* bottom = new QHBoxLayout;
    // Stretch 1 against the buttons' 0 gives the labels the spare width and keeps the buttons at
    // the right edge.
    bottom->addLayout(labels, 1);
    for (QPushButton* button : buttons) bottom->addWidget(button, 0, Qt::AlignBottom);
    layout->addLayout(bottom);
    layout->addWidget(row.ProgressBar1);
}

}  // namespace qz7::datatool
