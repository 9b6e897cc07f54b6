// The publisher window's check tools: the key-prefix search in the check listing and the
// field-usage check over the source's tables.
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "catalogue/SchemaCatalogue.h"
#include "db/Open.h"
#include "frmBoxLines.h"
#include "frmDataPublish.h"
#include "publisher/CheckTool.h"
#include "ui/ConnectionBox.h"
#include "ui/Prompts.h"

namespace qz7::datatool {

namespace {
const QString kNotFoundMessage = QStringLiteral("Not found");
const QString kFieldCheckNeedsMessage =
    QStringLiteral("You must  valid  Check FieldName and Connection before process");
constexpr int kMssqlKind = 1;  // the item of Combo1 the field-usage check selects at its end
}  // namespace

// Searches the box's own text (one character per line break), so the span is a span of the box.
void frmDataPublish::Command1_Click() {
    const auto found = publisher::findKeyPrefix(Text1->toPlainText(), Text2->text());
    if (!found) {
        prompts_.message(kNotFoundMessage);
        return;
    }
    QTextCursor selection = Text1->textCursor();
    selection.setPosition(found->start);
    selection.setPosition(found->start + found->length, QTextCursor::KeepAnchor);
    Text1->setTextCursor(selection);
    Text1->setFocus();
}

void frmDataPublish::Command2_Click() {
    const QString connectionText = txtConnectionString->text();
    if (connectionText.isEmpty() || txtDepend->text().isEmpty()) {
        prompts_.message(kFieldCheckNeedsMessage);
        return;
    }
    cursor_.on();
    const std::unique_ptr<catalogue::SchemaCatalogue> source =
        catalogue::openCatalogue(db::open(connectionText));
    txtDependFieldList->clear();
    txtDependTableList->clear();
    const publisher::FieldUsage usage =
        publisher::checkFieldUsage(*source, txtDepend->text(), boxText(*txtListTableKey));
    setBoxText(*txtDependFieldList, usage.fieldList);
    setBoxText(*txtDependTableList, usage.tableList);
    setBoxText(*txtListTableKey, usage.listTableKey);
    cursor_.off();
    Combo1->setCurrentIndex(kMssqlKind);
}

}  // namespace qz7::datatool
