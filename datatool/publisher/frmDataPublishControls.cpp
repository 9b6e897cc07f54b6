// The publisher window's controls: their names, captions and initial states, and where they lie.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <initializer_list>

#include "frmDataPublish.h"
#include "frmSortedList.h"
#include "publisher/PublishScriptFile.h"
#include "ui/NamedWidget.h"
#include "ui/ConnectionBox.h"
#include "ui/OneLineLabel.h"

namespace qz7::datatool {

using ui::actionButton;
using ui::named;

namespace {

// Without wrapping, one line of the box is one line of the script, and the fixed font keeps
// columns aligned. The parent may be null: the layout of a page gives the box one.
QPlainTextEdit* scriptBox(QWidget* parent) {
    auto* box = new QPlainTextEdit(parent);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return box;
}

// Read as UTF-8 because some captions are Thai. The label has no parent until its layout is set on
// a widget.
QLabel* caption(const char* text) {
    return new QLabel(QString::fromUtf8(text));
}

// The widgets keep the order given, and callers count on it when they set a stretch by index. The
// layout has no owner until it is added to another one or set on a widget.
QHBoxLayout* row(std::initializer_list<QWidget*> widgets) {
    auto* layout = new QHBoxLayout;
    for (QWidget* widget : widgets) layout->addWidget(widget);
    return layout;
}

QWidget* page(QLayout* layout) {
    auto* widget = new QWidget;
    // Setting the layout makes the page the parent of every widget in it, so controls created as
    // children of the window move to their page here. The page itself has no parent until a tab
    // widget or layout takes it.
    widget->setLayout(layout);
    return widget;
}

// Stacks the widgets from top to bottom. A braced list of widgets picks this overload, as a widget
// pointer does not convert to a layout pointer.
QWidget* page(std::initializer_list<QWidget*> widgets) {
    auto* layout = new QVBoxLayout;
    for (QWidget* widget : widgets) layout->addWidget(widget);
    return page(layout);
}

// Tabs whose boxes and lists no action fills or reads.
QWidget* unusedBoxPage() {
    // A new box for each call, since a widget can lie on one page only and two tabs use this.
    return page({scriptBox(nullptr)});
}
QWidget* unusedListPage() {
    return page({new QListWidget});
}

}  // namespace

// Works from tables: a row holds a pointer to the member, the object name and the start values,
// and one loop creates the control and stores it. A new control needs its row here and a place in
// one of the layout methods; without the row its member stays null and the layout would be given a
// null pointer.
void frmDataPublish::createControls() {
    txtConnectionString = named(new ui::ConnectionBox(this), "txtConnectionString");

    // Command1 and Command2 share the caption "GO" and are told apart by where they lie: the first
    // in the search row, the second beside the field name. Neither has to do with the "GO" of
    // txtAction.
    const struct {
        QPushButton* frmDataPublish::*member;
        const char* name;
        const char* caption;
    } buttons[] = {
        {&frmDataPublish::cmdBuild, "cmdBuild", "..."},
        {&frmDataPublish::cmdConnect, "cmdConnect", "Check Table"},
        {&frmDataPublish::cmdGenScript, "cmdGenScript", "Generate Script"},
        {&frmDataPublish::cmdClear, "cmdClear", "Clear List"},
        {&frmDataPublish::cmdClose, "cmdClose", "Close"},
        {&frmDataPublish::cmdSave, "cmdSave", "Save SQL Script As..."},
        {&frmDataPublish::cmdSaveTable, "cmdSaveTable", "Save Tabel List As..."},
        {&frmDataPublish::cmdSaveToCommand, "cmdSaveToCommand",
         "Save Tabel List To QZ7Command.Dat"},
        {&frmDataPublish::cmdSaveView, "cmdSaveView", "Save View List As..."},
        {&frmDataPublish::Command1, "Command1", "GO"},
        {&frmDataPublish::Command2, "Command2", "GO"},
        {&frmDataPublish::Command3, "Command3", "Save to CSV"},
        {&frmDataPublish::cmdCustom, "cmdCustom", "Generate"},
    };
    for (const auto& spec : buttons) {
        // The caption comes first here but the name comes first in the table. Both are plain
        // character pointers, so the compiler would not notice a swap.
        auto* button = actionButton(spec.caption, spec.name, this);
        this->*spec.member = button;
    }

    // Table starts unchecked; when it is checked, Generate Script asks for confirmation before
    // each run. The two "Fix Column" boxes are told apart only by standing right after the key
    // option they belong to.
    const struct {
        QCheckBox* frmDataPublish::*member;
        const char* name;
        const char* caption;
        bool checked;
    } checkBoxes[] = {
        {&frmDataPublish::chkTable, "chkTable", "Table", false},
        {&frmDataPublish::chkPK, "chkPK", "PrimaryKey", true},
        {&frmDataPublish::chkPKField, "chkPKField", "Fix Column", true},
        {&frmDataPublish::chkFK, "chkFK", "Foreign Key", true},
        {&frmDataPublish::chkFKField, "chkFKField", "Fix Column", true},
        {&frmDataPublish::chkIndex, "chkIndex", "Index", true},
        {&frmDataPublish::chkView, "chkView", "View", true},
        {&frmDataPublish::chkDataType, "chkDataType", "Fix DataType", true},
        {&frmDataPublish::chkWrong, "chkWrong", "Wrong Only", false},
    };
    for (const auto& spec : checkBoxes) {
        auto* box = named(new QCheckBox(QString::fromUtf8(spec.caption), this), spec.name);
        box->setChecked(spec.checked);
        this->*spec.member = box;
    }

    // The "GO" of txtAction is the start value of the batch separator that readOptions passes to a
    // run.
    const struct {
        QLineEdit* frmDataPublish::*member;
        const char* name;
        const char* text;
        int maxLength;  // 0: the box's own limit
    } lines[] = {
        {&frmDataPublish::txtAction, "txtAction", "GO", 0},
        {&frmDataPublish::txtFilename, "txtFilename", "", 0},
        {&frmDataPublish::txtFilename2, "txtFilename2", "", 0},
        {&frmDataPublish::txtFilename3, "txtFilename3", "", 0},
        {&frmDataPublish::Text2, "Text2", "", 4},
        {&frmDataPublish::txtDepend, "txtDepend", "", 30},
    };
    for (const auto& spec : lines) {
        auto* line = named(new QLineEdit(QString::fromUtf8(spec.text), this), spec.name);
        // A limit of 0 must not reach the box, which would then take no text at all. With 4, as
        // for Text2, a pasted "ABCDE" becomes "ABCD".
        if (spec.maxLength > 0) line->setMaxLength(spec.maxLength);
        this->*spec.member = line;
    }

    // None of these is read-only. Command2_Click reads txtListTableKey before it writes the box
    // again, so text left or typed there goes into the next field check.
    const struct {
        QPlainTextEdit* frmDataPublish::*member;
        const char* name;
    } boxes[] = {
        {&frmDataPublish::Text1, "Text1"},
        {&frmDataPublish::txtDependFieldList, "txtDependFieldList"},
        {&frmDataPublish::txtDependTableList, "txtDependTableList"},
        {&frmDataPublish::txtListTableKey, "txtListTableKey"},
        {&frmDataPublish::txtTableList, "txtTableList"},
        {&frmDataPublish::txtTableListDESC, "txtTableListDESC"},
        {&frmDataPublish::txtTableRelateList, "txtTableRelateList"},
        {&frmDataPublish::txtTableRelateListDESC, "txtTableRelateListDESC"},
        {&frmDataPublish::txtTable, "txtTable"},
        {&frmDataPublish::txtKey, "txtKey"},
        {&frmDataPublish::txtForeign, "txtForeign"},
        {&frmDataPublish::txtIndex, "txtIndex"},
        {&frmDataPublish::txtView, "txtView"},
        {&frmDataPublish::txtDataType, "txtDataType"},
        {&frmDataPublish::txtCustom, "txtCustom"},
    };
    for (const auto& spec : boxes) this->*spec.member = named(scriptBox(this), spec.name);

    // Of its own type because showCheckResult inserts through addSorted. The lists below are
    // plain: List2 must keep the order of the run, which Custom Script reads back.
    List1 = named(new SortedListBox(this), "List1");
    const struct {
        QListWidget* frmDataPublish::*member;
        const char* name;
    } lists[] = {
        {&frmDataPublish::List2, "List2"},
        {&frmDataPublish::List3, "List3"},
        {&frmDataPublish::List4, "List4"},
    };
    for (const auto& spec : lists) this->*spec.member = named(new QListWidget(this), spec.name);

    // "Total:" is also the text generate puts back before a run, so the two should stay alike.
    const struct {
        QLabel* frmDataPublish::*member;
        const char* name;
        const char* text;
    } labels[] = {
        {&frmDataPublish::lblStartTime, "lblStartTime", ""},
        {&frmDataPublish::lblEndTime, "lblEndTime", ""},
        {&frmDataPublish::lblTotal, "lblTotal", "Total:"},
    };
    for (const auto& spec : labels)
        this->*spec.member = named(new QLabel(QString::fromUtf8(spec.text), this), spec.name);
    // A long remark (the keys written without cascade, say) keeps to its line: it gives way at
    // the window's edge, and its tool tip and Copy have the whole text.
    lblRemark = named(new ui::OneLineLabel(QStringLiteral("Remark:"), this), "lblRemark");
    prgRun = named(new QProgressBar(this), "prgRun");
    prgRun->setRange(0, 1);
    // A new bar has a value below its minimum and shows no text; with 0 set it stands empty and
    // reads "0/1".
    prgRun->setValue(0);
    // The value and the number of steps: progress(30, 80) reads "30/80".
    prgRun->setFormat(QStringLiteral("%v/%m"));

    Combo1 = named(new QComboBox(this), "Combo1");
    // Filled before load runs, which selects the item at index 1; on an empty box that would
    // select nothing.
    Combo1->addItems(publisher::databaseKinds());

    // The group is no widget: it keeps one option checked at a time and gives the ids, while
    // mainArea places the buttons themselves.
    OptTableList = named(new QButtonGroup(this), "OptTableList");
    const char* const tableListOptions[] = {"Check Tool", "SORT Name", "Sort Name DESC",
                                            "SORT Relation", "SORT Relation DESC"};
    for (int index = 0; index < 5; ++index) {
        auto* option = new QRadioButton(QString::fromUtf8(tableListOptions[index]), this);
        option->setObjectName(QStringLiteral("OptTableList_%1").arg(index));
        // The id is given explicitly, so it equals the index in the captions; without it Qt would
        // assign negative ids and button(3) below would be null.
        OptTableList->addButton(option, index);
    }
    // Id 3 is "SORT Relation".
    OptTableList->button(3)->setChecked(true);

    SSTab1 = named(new QTabWidget(this), "SSTab1");
}

void frmDataPublish::layoutControls() {
    // The position here is the tab's index, and load disables a tab by that number: change
    // kViewListTab when a tab is added, removed or moved before View List.
    const std::pair<const char*, QWidget*> tabs[] = {
        {"Check Tool", checkToolTab()},
        {"Table List", tableListTab()},
        {"Table", page({txtTable})},
        {"Primary Key", page({txtKey})},
        {"Foreign Key", page({txtForeign})},
        {"Index", page({txtIndex})},
        {"View", page({txtView})},
        {"Fix DataType", page({txtDataType})},
        {"Custom Script", customScriptTab()},
        {"DropView", unusedBoxPage()},
        {"DatabasePK", unusedBoxPage()},
        {"View List", unusedListPage()},
    };
    for (const auto& [tabCaption, tabPage] : tabs)
        SSTab1->addTab(tabPage, QString::fromUtf8(tabCaption));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mainArea());
    // The stretch gives spare height to the tabs, while the area above keeps the height it needs.
    layout->addWidget(SSTab1, 1);
    // Room for a few dozen script lines at once.
    resize(1100, 760);
}

QWidget* frmDataPublish::mainArea() {
    auto* connection =
        row({txtConnectionString, cmdBuild, cmdConnect, cmdGenScript, cmdClear, cmdClose});
    // Index 0 is the connection box, which takes the spare width; the buttons keep theirs.
    connection->setStretch(0, 1);

    auto* options = row({chkTable, chkPK, chkPKField, chkFK, chkFKField, chkIndex, chkView,
                         chkDataType, Combo1, txtAction});
    // The empty stretch at the end takes the spare width, so the options stay together at the
    // left.
    options->addStretch(1);

    auto* files = new QGridLayout;
    // A pair is one grid row, with the file name in column 0 and the button that saves under it in
    // column 1.
    const std::pair<QLineEdit*, QPushButton*> fileRows[] = {
        {txtFilename, cmdSave}, {txtFilename2, cmdSaveTable}, {txtFilename3, cmdSaveToCommand}};
    for (int i = 0; i < 3; ++i) {
        files->addWidget(fileRows[i].first, i, 0);
        files->addWidget(fileRows[i].second, i, 1);
    }

    auto* tableLists = new QHBoxLayout;
    // The group returns its buttons in the order they were added, so the options appear from 0 to
    // 4.
    for (QAbstractButton* option : OptTableList->buttons()) tableLists->addWidget(option);
    tableLists->addWidget(cmdSaveView);
    tableLists->addStretch(1);

    auto* status = row({lblStartTime, lblEndTime, lblTotal, prgRun});
    // Index 2 is the total, the text that grows most; the times and the bar keep their width.
    status->setStretch(2, 1);
    auto* remarkRow = row({lblRemark});

    auto* layout = new QVBoxLayout;
    // The window's layout already has margins; a second set would indent this area against the
    // tabs.
    layout->setContentsMargins(0, 0, 0, 0);
    // The list type is spelled out because rows and grid are pointers to different classes, from
    // which no common type could be deduced.
    for (QLayout* part :
         std::initializer_list<QLayout*>{connection, options, files, tableLists, status, remarkRow})
        layout->addLayout(part);
    return page(layout);
}

QWidget* frmDataPublish::checkToolTab() {
    auto* search = row({caption("ค้นหา KEYFIELD"), Text2, Command1, chkWrong, Command3});
    search->addStretch(1);

    auto* usage = new QGroupBox(QStringLiteral("Check Usign By List"));
    // Constructed on the group box, the layout is installed at once, so the box is later added as
    // a widget and not as a layout.
    auto* usageLayout = new QGridLayout(usage);
    usageLayout->addWidget(caption("Check FieldName"), 0, 0);
    usageLayout->addWidget(txtDepend, 0, 1);
    usageLayout->addWidget(Command2, 0, 2);
    usageLayout->addWidget(caption("FieldList"), 1, 0);
    // Row 1, column 1, one row high and two columns wide, so the box reaches to the right edge of
    // the button above.
    usageLayout->addWidget(txtDependFieldList, 1, 1, 1, 2);
    usageLayout->addWidget(caption("TableList"), 2, 0);
    usageLayout->addWidget(txtDependTableList, 2, 1, 1, 2);

    auto* layout = new QVBoxLayout;
    // The stretches 3, 2 and 1 share the spare height: of 600 free pixels the listing gets about
    // 300, the usage group 200 and the key list 100. The search row has none and keeps its height.
    layout->addWidget(Text1, 3);
    layout->addLayout(search);
    layout->addWidget(usage, 2);
    layout->addWidget(txtListTableKey, 1);
    return page(layout);
}

QWidget* frmDataPublish::tableListTab() {
    auto* layout = new QGridLayout;
    QListWidget* const lists[] = {List1, List2, List3, List4};
    // Row 0 of a grid of four columns; the captions go to row 1 and the text boxes to row 2.
    for (int column = 0; column < 4; ++column) layout->addWidget(lists[column], 0, column);

    // The Thai captions say "sorted by name" and "sorted by relation order", each also in
    // descending form. A caption and its box share a column, so they move together when a pair is
    // moved.
    const std::pair<const char*, QPlainTextEdit*> nameLists[] = {
        {"เรียงตามชื่อ", txtTableList},
        {"เรียงตามชื่อ DESC", txtTableListDESC},
        {"เรียงตามลำดับ Relation", txtTableRelateList},
        {"เรียงตามลำดับ Relation DESC", txtTableRelateListDESC},
    };
    for (int column = 0; column < 4; ++column) {
        layout->addWidget(caption(nameLists[column].first), 1, column);
        layout->addWidget(nameLists[column].second, 2, column);
    }
    return page(layout);
}

QWidget* frmDataPublish::customScriptTab() {
    auto* top = row({cmdCustom});
    top->addStretch(1);
    auto* layout = new QVBoxLayout;
    layout->addLayout(top);
    // The box takes all spare height, and the stretch in the row above keeps the button at the
    // left.
    layout->addWidget(txtCustom, 1);
    return page(layout);
}

}  // namespace qz7::datatool
