#pragma once

#include <QDialog>
#include <QString>

#include "cleaner/CleanRun.h"
#include "frmHandlerBoundary.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qz7::ui {
class ConnectionBox;
class OneLineLabel;
class Prompts;
}  // namespace qz7::ui

namespace qz7::datatool {

// The key and index cleaner: a connection text, "Clear PK,INDEX,Relation Now" and the run's log,
// newest line first. Controls keep the places the window gives them in twips when it is resized;
// every control carries its name as object name.
class frmDataClean : public QDialog, private cleaner::CleanSink {
    Q_OBJECT

public:
    // The undo script of a run goes into programFolder (or the home folder when it cannot be
    // written there).
    frmDataClean(ui::Prompts& prompts, QString programFolder, QWidget* parent = nullptr);
    ~frmDataClean() override;

private:
    ui::ConnectionBox* txtConnectionString = nullptr;
    QPushButton* cmdSelectSource = nullptr;
    QPushButton* cmdGenScript = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QLabel* lblTotal = nullptr;
    ui::OneLineLabel* lblRemark = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdClose = nullptr;
    QLabel* lblStartTime = nullptr;
    QLabel* lblEndTime = nullptr;

    void createControls();
    void load();
    void connectActions();

    // Actions.
    void cmdSelectSource_Click();
    void cmdGenScript_Click();
    void cmdClear_Click();
    void cmdClose_Click();

    // CleanSink: the run's questions, times, log and remark.
    bool ask(const QString& question, Question kind) override;
    void showStartTime() override;
    void showEndTime() override;
    void busy(bool on) override;
    void remark(const QString& text) override;
    void log(const QString& line) override;
    void pump() override;
    void message(const QString& text, bool error) override;
    void newRun() override;

    ui::Prompts& prompts_;
    QString programFolder_;
    BusyCursor cursor_;
};

}  // namespace qz7::datatool
