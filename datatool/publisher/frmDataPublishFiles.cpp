// The publisher window's save buttons: the SQL script file, the table list file, the table
// register of a command store and the check listing as CSV.
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

#include "frmBoxLines.h"
#include "db/PasswordMask.h"
#include "frmDataPublish.h"
#include "ui/ConnectionBox.h"
#include "publisher/CheckTool.h"
#include "publisher/PublishOutputs.h"
#include "publisher/PublishScriptFile.h"
#include "publisher/TableRegisterExport.h"
#include "runtime/TextFileWriter.h"
#include "settings/Qz7Settings.h"
#include "store/StoreFiles.h"
#include "ui/Prompts.h"

namespace qz7::datatool {

namespace {

const QString kSavedMessage = QStringLiteral("บันทึกข้อมูลเสร็จเรียบร้อย");
const QString kNoFileNameMessage = QStringLiteral("กรุณาระบุชื่อไฟล์ให้ถูกต้อง");
const QString kEmptyListingMessage = QStringLiteral("Generate before save ?");
const QString kTableListFile = QStringLiteral("QZ7TableList.txt");

QStringList listItems(const QListWidget& list) {
    QStringList items;
    for (int i = 0; i < list.count(); ++i) items << list.item(i)->text();
    return items;
}

}  // namespace

// The dialog starts at the name box's text, or at the proposed name when the box is empty; a name
// the dialog gives goes into the box. On cancel the dialog gives the name it started at.
QString frmDataPublish::chooseFile(QLineEdit& nameBox, const QString& proposedWhenEmpty) {
    const QString proposed = nameBox.text().isEmpty() ? proposedWhenEmpty : nameBox.text();
    const QString chosen = prompts_.saveFileName(proposed);
    if (!chosen.isEmpty()) nameBox.setText(chosen);
    return nameBox.text();
}

// A save never replaces the source named in the connection box, a store beside the programs or
// a file that cannot be written; the refusal names both files.
void frmDataPublish::checkOutput(const QString& path, const QString& role, bool store) const {
    publisher::checkPublishOutputs(txtConnectionString->text(), programFolder_,
                                   {{path, role, store}});
}

// Read for every save, so a changed setting counts without reopening the window.
runtime::TextFileWriter frmDataPublish::textWriter() const {
    return runtime::TextFileWriter(settings::readSettings(programFolder_).fileEncoding);
}

publisher::PublishResult frmDataPublish::scriptBoxes() const {
    publisher::PublishResult boxes;
    boxes.table = boxText(*txtTable);
    boxes.dataType = boxText(*txtDataType);
    boxes.index = boxText(*txtIndex);
    boxes.key = boxText(*txtKey);
    boxes.foreign = boxText(*txtForeign);
    boxes.view = boxText(*txtView);
    return boxes;
}

publisher::TableListTexts frmDataPublish::tableListBoxes() const {
    return {boxText(*Text1), boxText(*txtTableList), boxText(*txtTableListDESC),
            boxText(*txtTableRelateList), boxText(*txtTableRelateListDESC)};
}

void frmDataPublish::showSaved(bool runOutput) {
    prompts_.message(runOutput ? savedMessage() : kSavedMessage);
}

// What a run produced comes from the source of the last completed run; after a run on another
// source failed, the message says whose it was.
QString frmDataPublish::savedMessage() const {
    const QString named = db::maskedConnectionText(txtConnectionString->text());
    if (scriptsSource_.isEmpty() || scriptsSource_ == named) return kSavedMessage;
    return kSavedMessage +
           QStringLiteral("\r\nSaved from the last completed run, on %1: the connection box names "
                          "another source.")
               .arg(scriptsSource_);
}

// Save SQL Script As...: the sections whose options are on, converted for the database kind.
void frmDataPublish::cmdSave_Click() {
    const QString path = chooseFile(*txtFilename);
    if (path.isEmpty()) {
        prompts_.message(kNoFileNameMessage);
        return;
    }
    checkOutput(path, QStringLiteral("the script file"));
    const publisher::ScriptFile file =
        publisher::scriptFile(scriptBoxes(), publisher::scriptSections(readOptions()), Combo1->currentText());
    textWriter().write(path, file.text);
    // Statements the kind has no form for are in the file as comments; the remark says how many.
    const QString commented = publisher::commentedStatementsRemark(file, Combo1->currentText());
    if (!commented.isEmpty()) remark(commented);
    showSaved(true);
}

// Save Tabel List As...: the list the OptTableList option picks.
void frmDataPublish::cmdSaveTable_Click() {
    const QString path = chooseFile(*txtFilename2, kTableListFile);
    if (!path.isEmpty()) {
        checkOutput(path, QStringLiteral("the table list file"));
        publisher::writeTableList(textWriter(), path, tableListBoxes(),
                                  publisher::TableListChoice(OptTableList->checkedId()));
    }
    showSaved(OptTableList->checkedId() >= int(publisher::TableListChoice::SortRelation));
}

// Save Tabel List To QZ7Command.Dat: the last run's tables into the store's table register.
void frmDataPublish::cmdSaveToCommand_Click() {
    const QString path = chooseFile(*txtFilename3, store::kCommandStore);
    if (!path.isEmpty()) {
        checkOutput(path, QStringLiteral("the command store"), true);
        publisher::exportTableRegister(path, listItems(*List2), listItems(*List4));
    }
    showSaved(true);
}

// Save to CSV: the check listing, already comma-separated.
void frmDataPublish::Command3_Click() {
    if (Text1->toPlainText().isEmpty()) {
        prompts_.message(kEmptyListingMessage);
        return;
    }
    const QString path = chooseFile(*txtFilename2, publisher::csvFileName(TableCount, ViewCount));
    if (!path.isEmpty()) {
        checkOutput(path, QStringLiteral("the CSV file"));
        textWriter().writeLine(path, boxText(*Text1));
    }
    showSaved();
}

}  // namespace qz7::datatool
