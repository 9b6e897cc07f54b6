#pragma once

#include <QDialog>
#include <QString>

#include "compare/TableComparison.h"
#include "frmConnectionRows.h"
#include "frmStatusRow.h"
#include "frmHandlerBoundary.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace qz7::ui {
class ConnectionBox;
class Prompts;
}  // namespace qz7::ui

namespace qz7::datatool {

class SortedListBox;

// The compare window: two connection texts, From and To, and the tables one database has and
// the other lacks (with Check Number of Fields, also the tables whose column counts differ).
// Every control carries its name as object name. The window changes no database.
class frmCompare : public QDialog, private compare::CompareSink {
    Q_OBJECT

public:
    // programFolder holds the stores the default texts name.
    frmCompare(ui::Prompts& prompts, QString programFolder, QWidget* parent = nullptr);
    ~frmCompare() override;

private:
    // Controls, named as the window names them.
    QPushButton* cmdBuild = nullptr;
    ui::ConnectionBox* txtConnectionStringFrom = nullptr;
    QPushButton* Command1 = nullptr;
    ui::ConnectionBox* txtConnectionStringFrom2 = nullptr;
    QPushButton* cmdBuild2 = nullptr;
    ui::ConnectionBox* txtConnectionStringTo = nullptr;
    QPushButton* Command2 = nullptr;
    QCheckBox* chkNumberOfFields = nullptr;
    SortedListBox* List1 = nullptr;
    QLabel* lblTotal = nullptr;
    QLabel* lblRemark = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* cmdClose = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    // Building the window (frmCompareControls.cpp).
    void createControls();
    ConnectionRows connectionRows() {
        return {cmdBuild, txtConnectionStringFrom, Command1, txtConnectionStringFrom2,
                cmdBuild2, txtConnectionStringTo, Command2};
    }
    StatusRow statusRow() { return {lblTotal, lblRemark, ProgressBar1}; }
    void layoutControls();
    void load();
    void connectActions();

    // Actions.
    void cmdBuild_Click();
    void cmdBuild2_Click();
    void Command4_Click();
    void cmdClose_Click();

    // CompareSink: the run's lines go to List1, which keeps them sorted.
    void clearLines() override;
    void addLine(const QString& line) override;
    void pump() override;

    ui::Prompts& prompts_;
    QString programFolder_;
    BusyCursor cursor_;
};

}  // namespace qz7::datatool
