#pragma once

#include <QDialog>
#include <QString>
#include <optional>

#include "frmHandlerBoundary.h"
#include "publisher/CheckTable.h"
#include "publisher/ListFile.h"
#include "publisher/PublishRun.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace qz7::runtime {
class TextFileWriter;
}

namespace qz7::ui {
class ConnectionBox;
class OneLineLabel;
class Prompts;
}  // namespace qz7::ui

namespace qz7::datatool {

class SortedListBox;

// The publisher's workspace: a connection text, the script options, Check Table and Generate
// Script, and one box per script kind. Every control carries its name as object name.
// OptTableList is a QButtonGroup of that name whose ids are the option indexes 0 to 4; its
// buttons are named OptTableList_0 to OptTableList_4.
class frmDataPublish : public QDialog, private publisher::PublishSink {
    Q_OBJECT

public:
    // programFolder holds the stores: QZ7DataTool.mdb and the default source qz7database.mdb.
    frmDataPublish(ui::Prompts& prompts, QString programFolder, QWidget* parent = nullptr);
    ~frmDataPublish() override;

    // The window counters: no value until an action sets them; they live as long as the window.
    std::optional<int> TableCount;
    std::optional<int> ViewCount;
    std::optional<int> MaxTableLen;
    std::optional<int> MaxFieldLen;
    std::optional<int> TotalFields;
    std::optional<int> ColumnCount;

private:
    // Controls, named as the window names them.
    ui::ConnectionBox* txtConnectionString = nullptr;
    QPushButton* cmdBuild = nullptr;
    QPushButton* cmdConnect = nullptr;
    QPushButton* cmdGenScript = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdClose = nullptr;
    QCheckBox* chkTable = nullptr;
    QCheckBox* chkPK = nullptr;
    QCheckBox* chkPKField = nullptr;
    QCheckBox* chkFK = nullptr;
    QCheckBox* chkFKField = nullptr;
    QCheckBox* chkIndex = nullptr;
    QCheckBox* chkView = nullptr;
    QCheckBox* chkDataType = nullptr;
    QComboBox* Combo1 = nullptr;
    QLineEdit* txtAction = nullptr;
    QLineEdit* txtFilename = nullptr;
    QPushButton* cmdSave = nullptr;
    QLineEdit* txtFilename2 = nullptr;
    QPushButton* cmdSaveTable = nullptr;
    QLineEdit* txtFilename3 = nullptr;
    QPushButton* cmdSaveToCommand = nullptr;
    QButtonGroup* OptTableList = nullptr;
    QPushButton* cmdSaveView = nullptr;
    QLabel* lblStartTime = nullptr;
    QLabel* lblEndTime = nullptr;
    QLabel* lblTotal = nullptr;
    ui::OneLineLabel* lblRemark = nullptr;
    // Catalogue entries a run has examined of its total.
    QProgressBar* prgRun = nullptr;
    QTabWidget* SSTab1 = nullptr;
    // Check Tool tab
    QPlainTextEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QPushButton* Command1 = nullptr;
    QLineEdit* txtDepend = nullptr;
    QPushButton* Command2 = nullptr;
    QPlainTextEdit* txtDependFieldList = nullptr;
    QPlainTextEdit* txtDependTableList = nullptr;
    QPlainTextEdit* txtListTableKey = nullptr;
    QCheckBox* chkWrong = nullptr;
    QPushButton* Command3 = nullptr;
    // Table List tab
    SortedListBox* List1 = nullptr;
    QListWidget* List2 = nullptr;
    QListWidget* List3 = nullptr;
    QListWidget* List4 = nullptr;
    QPlainTextEdit* txtTableList = nullptr;
    QPlainTextEdit* txtTableListDESC = nullptr;
    QPlainTextEdit* txtTableRelateList = nullptr;
    QPlainTextEdit* txtTableRelateListDESC = nullptr;
    // Script tabs
    QPlainTextEdit* txtTable = nullptr;
    QPlainTextEdit* txtKey = nullptr;
    QPlainTextEdit* txtForeign = nullptr;
    QPlainTextEdit* txtIndex = nullptr;
    QPlainTextEdit* txtView = nullptr;
    QPlainTextEdit* txtDataType = nullptr;
    QPushButton* cmdCustom = nullptr;
    QPlainTextEdit* txtCustom = nullptr;

    // Building the window (frmDataPublishControls.cpp).
    void createControls();
    void layoutControls();
    QWidget* mainArea();
    QWidget* checkToolTab();
    QWidget* tableListTab();
    QWidget* customScriptTab();
    void load();
    void connectActions();

    // Actions.
    void cmdBuild_Click();
    void cmdConnect_Click();
    void cmdGenScript_Click();
    void cmdClear_Click();
    void cmdClose_Click();
    void cmdCustom_Click();
    // Saving (frmDataPublishFiles.cpp).
    void cmdSave_Click();
    void cmdSaveTable_Click();
    void cmdSaveToCommand_Click();
    void Command3_Click();
    // Check tools (frmDataPublishCheckTool.cpp).
    void Command1_Click();
    void Command2_Click();

    // Steps the actions share.
    void startTiming();
    void finishRun();
    void generate(const QString& connectionText);
    void showRunStopped();
    QString savedMessage() const;
    bool confirmTableRun();
    publisher::PublishOptions readOptions() const;
    void showCheckResult(const publisher::CheckTableResult& result);
    void showPublishResult(const publisher::PublishResult& result);
    QString chooseFile(QLineEdit& nameBox, const QString& proposedWhenEmpty = {});
    void checkOutput(const QString& path, const QString& role, bool store = false) const;
    runtime::TextFileWriter textWriter() const;
    publisher::PublishResult scriptBoxes() const;
    publisher::TableListTexts tableListBoxes() const;
    void showSaved(bool runOutput = false);

    // PublishSink: the run's progress goes to the remark label.
    void remark(const QString& text) override;
    void pump() override;
    void progress(int done, int total) override;

    ui::Prompts& prompts_;
    QString programFolder_;
    BusyCursor cursor_;
    // The source of the last completed run, shown as the connection box shows it: the boxes hold
    // its scripts until the next completed run, whatever the box names now.
    QString scriptsSource_;
};

}  // namespace qz7::datatool
