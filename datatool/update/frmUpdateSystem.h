#pragma once

#include <QDialog>
#include <QString>
#include <array>

#include "frmConnectionRows.h"
#include "frmStatusRow.h"
#include "frmHandlerBoundary.h"
#include "update/UpdateRun.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace qz7::ui {
class ConnectionBox;
class Prompts;
}  // namespace qz7::ui

namespace qz7::datatool {

// The system-data update window: From and To connection texts, the command store the register
// mode reads, three copy modes with their table groups, and the run that adds to To the
// system-table rows it lacks. Before it asks for confirmation it shows how many rows each ticked
// step would add; after the run, how many it added. Every control carries its name as object
// name; the control arrays Option1 and chkLevel are named Option1_0 ... and chkLevel_0 ....
class frmUpdateSystem : public QDialog, private update::UpdateSink {
    Q_OBJECT

public:
    // programFolder holds the stores the default-store buttons name.
    frmUpdateSystem(ui::Prompts& prompts, QString programFolder, QWidget* parent = nullptr);
    ~frmUpdateSystem() override;

    // The copy modes, each reading the window's texts and the check boxes it names.
    void OptionX0();
    void OptionX1();
    void OptionX2();

private:
    QPushButton* cmdBuild = nullptr;
    ui::ConnectionBox* txtConnectionStringFrom = nullptr;
    QPushButton* Command1 = nullptr;
    ui::ConnectionBox* txtConnectionStringFrom2 = nullptr;
    QPushButton* cmdBuild2 = nullptr;
    ui::ConnectionBox* txtConnectionStringTo = nullptr;
    QPushButton* Command2 = nullptr;
    std::array<QRadioButton*, 3> Option1{};
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QCheckBox* chkReport = nullptr;
    QCheckBox* chkQuickFrom = nullptr;
    QCheckBox* chkCode = nullptr;
    QCheckBox* chkCommand = nullptr;
    QCheckBox* chkAccountFormat = nullptr;
    std::array<QCheckBox*, 4> chkLevel{};
    QCheckBox* Check1 = nullptr;
    QLabel* lblTotal = nullptr;
    QLabel* lblRemark = nullptr;
    QPushButton* cmdCloneTable = nullptr;
    QPushButton* cmdClose = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    // Building the window (frmUpdateSystemControls.cpp).
    void createControls();
    ConnectionRows connectionRows() {
        return {cmdBuild, txtConnectionStringFrom, Command1, txtConnectionStringFrom2,
                cmdBuild2, txtConnectionStringTo, Command2};
    }
    StatusRow statusRow() { return {lblTotal, lblRemark, ProgressBar1}; }
    void createModes();
    void layoutControls();
    void load();
    void connectActions();

    // Actions.
    void fillBox(ui::ConnectionBox* box, const QString& storeFile);
    void cmdCloneTable_Click();
    void cmdClose_Click();
    void modeChanged();

    update::Mode chosenMode() const;
    update::UpdateOptions readOptions(update::Mode mode) const;
    bool somethingToAdd(const update::UpdateResult& counted);
    void showCount(const update::UpdateResult& counted);
    void runMode(update::Mode mode);
    QList<QWidget*> inputs() const;

    // UpdateSink: the run moves the progress bar and the pointer and shows its closing message.
    void progressMaximum(int maximum) override;
    void progressValue(int value) override;
    void busy(bool on) override;
    void pump() override;
    void message(const QString& text, bool error) override;

    ui::Prompts& prompts_;
    QString programFolder_;
    BusyCursor cursor_;
};

// What the register mode's Level 3 does, as the window's remark states it.
extern const QString kRegisterRemark;

}  // namespace qz7::datatool
