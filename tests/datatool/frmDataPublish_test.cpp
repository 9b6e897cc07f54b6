/*
 * Exercises the database publisher window from its state at load to its runs, saves and failures.
 * A Workspace gives a test its own folder, scripted prompts and window. Most tests prepare a small
 * SQLite source, queue the answers a press will need, click a button and then read boxes, lists,
 * labels, messages and files. Generate Script also needs the stores in the folder, which
 * generate() creates when they are absent. The stores' password is set once for the process before
 * the first test, and results of one run stay in the window for the saves that follow.
 */
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTextCursor>
#include <QtTest>
#include <memory>

#include "TestSupport.h"
#include "db/Open.h"
#include "frmBoxLines.h"
#include "frmSortedList.h"
#include "publisher/PublishLock.h"
#include "publisher/frmDataPublish.h"
#include "settings/Qz7Settings.h"
#include "store/StoreAdmin.h"
#include "store/StoreConnection.h"
#include "store/StorePassword.h"
#include "ui/ConnectionBox.h"
#include "ui/ScriptedPrompts.h"

using qz7::datatool::boxText;
using qz7::datatool::frmDataPublish;
using qz7::datatool::setBoxText;
using qz7::ui::ConnectionBox;
using qz7::ui::Prompts;
using qz7::ui::ScriptedPrompts;

namespace {

// The first text ends a run and the second ends a save. The third asks for a proper file name and
// replaces the second when a script is saved without one.
const QString kDone = QStringLiteral("ประมวลผลเสร็จเรียบร้อย");
const QString kSaved = QStringLiteral("บันทึกข้อมูลเสร็จเรียบร้อย");
const QString kNoFileName = QStringLiteral("กรุณาระบุชื่อไฟล์ให้ถูกต้อง");
// Set for the process in initTestCase and also passed to initStores; with two different values the
// window could not open the stores made by the tests.
const QString kStorePassword = QStringLiteral("pass-of-the-test");

// Never returns null: a missing control ends the program with its name. It accepts any QObject
// type, so it also finds a QButtonGroup, which is not a widget.
template <typename Control>
Control* control(const QObject& window, const QString& name) {
    Control* found = window.findChild<Control*>(name);
    if (!found) qFatal("no control %s", qPrintable(name));
    return found;
}

// Tests walk this list to prove that an action left the other boxes alone. A text box added to the
// window is covered by those checks only once its name is here.
QStringList allBoxNames() {
    return {"Text1",
            "txtDependFieldList",
            "txtDependTableList",
            "txtListTableKey",
            "txtTableList",
            "txtTableListDESC",
            "txtTableRelateList",
            "txtTableRelateListDESC",
            "txtTable",
            "txtKey",
            "txtForeign",
            "txtIndex",
            "txtView",
            "txtDataType",
            "txtCustom"};
}

// Makes a comparison independent of line order. The expected list has to be sorted with the same
// QStringList::sort, which puts capitals before small letters.
QStringList sortedLines(const QString& text) {
    QStringList lines = text.split(QStringLiteral("\r\n"));
    lines.sort();
    return lines;
}

// A small source: three tables (one with a name over the naming limit) and one view.
QString createSource(const QString& folder) {
    // The sizes here feed expected numbers elsewhere: the tables have 2, 3 and 1 columns, 6 in
    // all, and the longest table name, QZ7TLongTableName01, has 19 characters.
    const QString path = folder + QStringLiteral("/source.db");
    qz7::test::createSqliteFile(
        path, {"CREATE TABLE Beta (BetaNo INTEGER PRIMARY KEY, BetaName TEXT)",
               "CREATE TABLE alpha (alphNo INTEGER, alphCode TEXT, alphNote TEXT)",
               "CREATE TABLE QZ7TLongTableName01 (LongNo INTEGER)",
               "CREATE VIEW QZ7VBeta AS SELECT BetaNo AS VBetNo, BetaName AS VBetName FROM Beta"});
    return QStringLiteral("Provider=SQLite;Data Source=") + path;
}

// A SQLite source of the given statements in the folder; its connection text.
QString sqliteSource(const QString& folder, const QString& name, const QStringList& statements) {
    // The file must not exist under another meaning in the same folder, since the name given here
    // decides which database the connection text points to.
    const QString path = folder + QStringLiteral("/") + name;
    qz7::test::createSqliteFile(path, statements);
    return QStringLiteral("Provider=SQLite;Data Source=") + path;
}

// Customer refers to Country and Invoice to Customer; the catalogue reports Country last.
const QStringList kCustomerInvoiceCountry{
    "CREATE TABLE Customer (CustNo INTEGER PRIMARY KEY, CustCounCode VARCHAR(2) REFERENCES Country (CounCode))",
    "CREATE TABLE Invoice (InvoNo INTEGER PRIMARY KEY, InvoCustNo INTEGER REFERENCES Customer (CustNo),"
    " InvoDate DATETIME)",
    "CREATE TABLE Country (CounCode VARCHAR(2) NOT NULL PRIMARY KEY)",
    "CREATE VIEW QZ7VCountry AS SELECT * FROM Country",
};

// The buttons that start an action, Close among them.
const QStringList kActionButtons{"cmdBuild", "cmdConnect", "cmdGenScript", "cmdClear",
                                 "cmdClose", "cmdCustom", "cmdSave", "cmdSaveTable",
                                 "cmdSaveToCommand", "Command1", "Command2", "Command3"};

// One publisher window over a fresh program folder.
struct Workspace {
    // The order matters: the window is built last from the prompts and the folder path, and
    // destroyed first while both still exist.
    QTemporaryDir folder;
    ScriptedPrompts prompts;
    std::unique_ptr<frmDataPublish> window;

    Workspace() : window(std::make_unique<frmDataPublish>(prompts, folder.path())) {}

    template <typename Control>
    Control* get(const QString& name) const {
        return control<Control>(*window, name);
    }
    // Returns the text with \r\n line ends, the form used in the expected scripts and in the saved
    // files.
    QString box(const QString& name) const { return boxText(*get<QPlainTextEdit>(name)); }
    QString label(const QString& name) const { return get<QLabel>(name)->text(); }
    void setConnection(const QString& text) {
        get<ConnectionBox>("txtConnectionString")->setText(text);
    }
    // Sets the state directly instead of clicking, so the result does not depend on whether the
    // option was on at load.
    void tick(const QString& name, bool on) { get<QCheckBox>(name)->setChecked(on); }
    // The handler runs to its end inside this call, so answers must be queued before it and
    // results can be read right after it.
    void press(const QString& name) { QTest::mouseClick(get<QPushButton>(name), Qt::LeftButton); }
    QStringList listItems(const QString& name) const {
        QStringList items;
        auto* list = get<QListWidget>(name);
        for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
        return items;
    }
    // Puts text into every box and an item into every list, to see what an action leaves alone.
    void fillEverything() {
        // Every box gets a text with its own name in it, so a box that received another box's
        // content is noticed as well as one that was cleared.
        for (const QString& name : allBoxNames())
            get<QPlainTextEdit>(name)->setPlainText("old " + name);
        for (const char* name : {"List1", "List2", "List3", "List4"})
            get<QListWidget>(name)->addItem("old item");
    }
    QStringList messages() const { return prompts.texts(ScriptedPrompts::Kind::Message); }
    // The names the window offered when it opened the save dialog, not the ones that were chosen
    // there.
    QStringList proposedNames() const { return prompts.texts(ScriptedPrompts::Kind::SaveFileName); }
    void setBox(const QString& name, const QString& text) {
        setBoxText(*get<QPlainTextEdit>(name), text);
    }
    QString line(const QString& name) const { return get<QLineEdit>(name)->text(); }
    void setLine(const QString& name, const QString& text) { get<QLineEdit>(name)->setText(text); }
    // Presses a save button and gives the dialog's answer: the file name chosen.
    void saveAs(const QString& button, const QString& fileName) {
        // An empty file name is an answer like any other here and clears the name box. Cancelling
        // is a different answer, queued with cancelSaveFileName, and keeps the proposed name.
        prompts.answerSaveFileName(fileName);
        press(button);
    }
    // Generate Script on a source of these statements, with the stores in the folder.
    void generate(const QString& sourceName, const QStringList& statements) {
        // The stores are made once per folder. A second generate() in the same test therefore
        // works on stores that still hold what the first run put there.
        if (!QFile::exists(folder.filePath("QZ7DataTool.mdb")))
            QVERIFY(qz7::store::initStores(folder.path(), kStorePassword, false, false).ok);
        setConnection(sqliteSource(folder.path(), sourceName, statements));
        press("cmdGenScript");
    }
};

}  // namespace

// The private slots are run in this order, with initTestCase ahead of the tests. A name ending in
// _data supplies the rows for the test of the same name without that ending.
class frmDataPublishTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void captionTabsAndLabelsAtLoad();
    void optionsAtLoad();
    void buttonsAndBoxesAtLoad();
    void defaultStoreButtonFillsTheConnectionText_data();
    void defaultStoreButtonFillsTheConnectionText();
    void clearListEmptiesListingAndScriptBoxesOnly();
    void emptyConnectionText();
    void tableRunDeclinedChangesNothing();
    void checkTableListsTheSource_data();
    void checkTableListsTheSource();
    void sourceThatDoesNotOpenIsReported_data();
    void sourceThatDoesNotOpenIsReported();
    void generateScriptCountsTablesAndViews_data();
    void generateScriptCountsTablesAndViews();
    void generateScriptFillsEveryResultBox();
    void secondRunReplacesTheFirst();
    void failedRunThenSaveNamesTheScriptsSource();
    void customScriptFollowsCreationOrder();
    void cyclesAreShownInTheRemark();
    void leftOutNamesAreShownInTheRemark();
    void saveScriptWritesTheSectionsThatAreOn_data();
    void saveScriptWritesTheSectionsThatAreOn();
    void cancelledDialogKeepsTheProposedName();
    void saveButtonsWithoutAFileName_data();
    void saveButtonsWithoutAFileName();
    void saveTableListWritesTheChosenList_data();
    void saveTableListWritesTheChosenList();
    void relationListAfterARun();
    void exportRegistersTheRunsTables();
    void failingSaveKeepsTheOldFile();
    void saveNeverReplacesAnInput_data();
    void saveNeverReplacesAnInput();
    void secondPublishIsToldTheStoreIsInUse();
    void keyPrefixSearchSelectsInTheListing();
    void fieldUsageCheckNeedsFieldAndConnection_data();
    void fieldUsageCheckNeedsFieldAndConnection();
    void fieldUsageCheckListsTheTables();
    void saveToCsvWritesTheListing();
    void runHoldsTheWindowUntilItEnds_data();
    void runHoldsTheWindowUntilItEnds();
};

void frmDataPublishTest::initTestCase() {
    // Password for the whole process. The default store button writes it into the connection text,
    // and StoreConnectionString relies on it when it is called with a path alone.
    qz7::store::setStorePassword(kStorePassword);
}

void frmDataPublishTest::captionTabsAndLabelsAtLoad() {
    Workspace w;
    QCOMPARE(w.window->windowTitle(), QStringLiteral("Database Publisher- V.1.0.41"));

    auto* tabs = w.get<QTabWidget>("SSTab1");
    const QStringList captions{"Check Tool",    "Table List", "Table",      "Primary Key",
                               "Foreign Key",   "Index",      "View",       "Fix DataType",
                               "Custom Script", "DropView",   "DatabasePK", "View List"};
    QCOMPARE(tabs->count(), captions.size());
    for (int i = 0; i < tabs->count(); ++i) {
        QCOMPARE(tabs->tabText(i), captions[i]);
        // Tab 11, "View List", is the one that starts disabled.
        QCOMPARE(tabs->isTabEnabled(i), i != 11);
    }

    const QList<std::pair<const char*, const char*>> labels{
        {"lblStartTime", ""}, {"lblEndTime", ""}, {"lblTotal", "Total:"}, {"lblRemark", "Remark:"}};
    for (const auto& [name, text] : labels) QCOMPARE(w.label(name), QString::fromUtf8(text));

    // These captions are searched among all labels by their text, so the test does not depend on
    // the object names of the labels that carry them.
    QStringList captionTexts;
    for (const QLabel* label : w.window->findChildren<QLabel*>()) captionTexts << label->text();
    for (const char* text :
         {"ค้นหา KEYFIELD", "Check FieldName", "FieldList", "TableList", "เรียงตามชื่อ",
          "เรียงตามชื่อ DESC", "เรียงตามลำดับ Relation", "เรียงตามลำดับ Relation DESC"})
        QVERIFY2(captionTexts.contains(QString::fromUtf8(text)), text);
    QStringList frames;
    for (const QGroupBox* frame : w.window->findChildren<QGroupBox*>()) frames << frame->title();
    QCOMPARE(frames, QStringList{"Check Usign By List"});

    // The counters are optional and start without a value, which is not the same as zero: a Check
    // Table on an empty connection text sets TableCount to 0. The loop holds pointers so that it
    // reads the window's own members.
    for (const std::optional<int>* counter :
         {&w.window->TableCount, &w.window->ViewCount, &w.window->MaxTableLen,
          &w.window->MaxFieldLen, &w.window->TotalFields, &w.window->ColumnCount})
        QVERIFY(!counter->has_value());
}

void frmDataPublishTest::optionsAtLoad() {
    Workspace w;
    // Name, caption and state at load. Two boxes share the caption "Fix Column", so the object
    // name is what tells them apart. Tests that save scripts depend on these states and switch off
    // the options they do not want.
    const QList<std::tuple<const char*, const char*, bool>> checkBoxes{
        {"chkTable", "Table", false},       {"chkPK", "PrimaryKey", true},
        {"chkPKField", "Fix Column", true}, {"chkFK", "Foreign Key", true},
        {"chkFKField", "Fix Column", true}, {"chkIndex", "Index", true},
        {"chkView", "View", true},          {"chkDataType", "Fix DataType", true},
        {"chkWrong", "Wrong Only", false}};
    for (const auto& [name, caption, checked] : checkBoxes) {
        auto* box = w.get<QCheckBox>(name);
        QCOMPARE(box->text(), QString::fromUtf8(caption));
        QVERIFY2(box->isChecked() == checked, name);
    }

    auto* kinds = w.get<QComboBox>("Combo1");
    QStringList items;
    for (int i = 0; i < kinds->count(); ++i) items << kinds->itemText(i);
    QCOMPARE(items,
             (QStringList{"ACCESS", "MSSQL", "IBMDB2", "ORACLE", "SYBASE", "INFORMIX", "SAPDB",
                          "PROTGESSQL", "BTRIVE", "FIREBIRD", "INTERBASE", "MYSQL", "OTHER"}));
    // MSSQL is also the entry to which the field usage check returns the box.
    QCOMPARE(kinds->currentText(), QStringLiteral("MSSQL"));
    QCOMPARE(w.get<QLineEdit>("txtAction")->text(), QStringLiteral("GO"));

    auto* tableLists = w.get<QButtonGroup>("OptTableList");
    const QStringList optionCaptions{"Check Tool", "SORT Name", "Sort Name DESC", "SORT Relation",
                                     "SORT Relation DESC"};
    // Comparing the count first makes sure that the group holds no option beyond the five
    // captions.
    QCOMPARE(tableLists->buttons().size(), optionCaptions.size());
    for (int id = 0; id < optionCaptions.size(); ++id) {
        QAbstractButton* option = tableLists->button(id);
        // The group id must equal the number in the option's object name, because saving a table
        // list chooses its text box by that id.
        QCOMPARE(option, w.get<QRadioButton>(QStringLiteral("OptTableList_%1").arg(id)));
        QCOMPARE(option->text(), optionCaptions[id]);
    }
    // Id 3 is "SORT Relation", so a save right after loading writes the list in creation order.
    QCOMPARE(tableLists->checkedId(), 3);
}

void frmDataPublishTest::buttonsAndBoxesAtLoad() {
    Workspace w;
    const QList<std::pair<const char*, const char*>> buttons{
        {"cmdBuild", "..."},
        {"cmdConnect", "Check Table"},
        {"cmdGenScript", "Generate Script"},
        {"cmdClear", "Clear List"},
        {"cmdClose", "Close"},
        {"cmdSave", "Save SQL Script As..."},
        {"cmdSaveTable", "Save Tabel List As..."},
        {"cmdSaveToCommand", "Save Tabel List To QZ7Command.Dat"},
        {"cmdSaveView", "Save View List As..."},
        {"Command1", "GO"},
        {"Command2", "GO"},
        {"Command3", "Save to CSV"},
        {"cmdCustom", "Generate"}};
    for (const auto& [name, caption] : buttons)
        QCOMPARE(w.get<QPushButton>(name)->text(), QString::fromUtf8(caption));

    // Four characters match the length of a key prefix such as COUN or CUST.
    QCOMPARE(w.get<QLineEdit>("Text2")->maxLength(), 4);
    QCOMPARE(w.get<QLineEdit>("txtDepend")->maxLength(), 30);
    for (const char* name : {"txtFilename", "txtFilename2", "txtFilename3", "Text2", "txtDepend"})
        QVERIFY2(w.get<QLineEdit>(name)->text().isEmpty(), name);
    QCOMPARE(w.get<ConnectionBox>("txtConnectionString")->text(), QString());
    for (const QString& name : allBoxNames()) QVERIFY2(w.box(name).isEmpty(), qPrintable(name));
    for (const char* name : {"List1", "List2", "List3", "List4"})
        QCOMPARE(w.get<QListWidget>(name)->count(), 0);

    // List1 keeps its items sorted without regard to letter case.
    auto* list1 = w.get<qz7::datatool::SortedListBox>("List1");
    // "beta" and "Beta" are equal when letter case is ignored, and the one added first stays in
    // front. The expected list fixes that order as well as the sorting.
    for (const char* name : {"beta", "Gamma", "alpha", "Beta"}) list1->addSorted(name);
    QCOMPARE(w.listItems("List1"), (QStringList{"alpha", "beta", "Beta", "Gamma"}));
}

void frmDataPublishTest::defaultStoreButtonFillsTheConnectionText_data() {
    QTest::addColumn<QString>("existingFile");
    QTest::addColumn<QString>("expectedName");
    // An empty existingFile means that no file is put into the folder, so the button has to fall
    // back on its own spelling of the name.
    QTest::newRow("no store yet") << QString() << "qz7database.mdb";
    QTest::newRow("store spelled with other letter case") << "QZ7database.mdb"
                                                          << "QZ7database.mdb";
}

void frmDataPublishTest::defaultStoreButtonFillsTheConnectionText() {
    QFETCH(QString, existingFile);
    QFETCH(QString, expectedName);
    Workspace w;
    // Opening for writing creates an empty file, and the temporary QFile closes it at once. The
    // button needs just its name, which must be kept in the spelling found in the folder.
    if (!existingFile.isEmpty())
        QVERIFY(QFile(w.folder.filePath(existingFile)).open(QIODevice::WriteOnly));
    w.setConnection("Provider=SQLite;Data Source=/typed/by/the/user.db");

    const QString expected = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + w.folder.path() +
                             "/" + expectedName + ";Jet OLEDB:Database Password=" + kStorePassword +
                             ";";
    // The second press starts from the text the first one wrote; the same result shows that the
    // text is replaced and not extended.
    for (int press = 0; press < 2; ++press) {
        w.press("cmdBuild");
        QCOMPARE(w.get<ConnectionBox>("txtConnectionString")->text(), expected);
    }
    // The full connection text holds the password, but the editor the user sees must not.
    QVERIFY(
        !w.get<ConnectionBox>("txtConnectionString")->editor()->text().contains(kStorePassword));
    QVERIFY(w.prompts.calls().empty());
}

void frmDataPublishTest::clearListEmptiesListingAndScriptBoxesOnly() {
    Workspace w;
    w.fillEverything();
    w.press("cmdClear");

    // These six are emptied. txtDataType, txtCustom and the table lists are left out of the
    // clearing, and so are the four list controls checked below.
    const QStringList emptied{"Text1", "txtKey", "txtIndex", "txtView", "txtForeign", "txtTable"};
    for (const QString& name : allBoxNames())
        QCOMPARE(w.box(name), emptied.contains(name) ? QString() : "old " + name);
    for (const char* name : {"List1", "List2", "List3", "List4"})
        QCOMPARE(w.listItems(name), QStringList{"old item"});
    QVERIFY(w.prompts.calls().empty());
}

void frmDataPublishTest::emptyConnectionText() {
    Workspace w;
    w.fillEverything();

    // Check Table stops silently.
    w.press("cmdConnect");
    QVERIFY(w.prompts.calls().empty());
    QCOMPARE(w.label("lblTotal"), QStringLiteral("Total:"));
    QCOMPARE(w.label("lblStartTime"), QString());
    // Zero and not "no value": the count is reset even though the empty text stops the check
    // before anything is listed.
    QCOMPARE(w.window->TableCount, std::optional<int>(0));

    // Generate Script goes straight to the totals and the completion message.
    w.press("cmdGenScript");
    // The spacing is part of the text: three spaces after the comma and two after "DONE.". Other
    // tests compare the same string in full or by its end.
    QCOMPARE(w.label("lblTotal"), QStringLiteral("Total: 0 tables,   0 views. -- DONE.  "));
    QCOMPARE(w.messages(), QStringList{kDone});
    QVERIFY(w.prompts.texts(ScriptedPrompts::Kind::Question).isEmpty());
    // With no text the run jumps to its end, so the end time is filled while the start time stays
    // empty.
    QCOMPARE(w.label("lblStartTime"), QString());
    QVERIFY(!w.label("lblEndTime").isEmpty());
    for (const QString& name : allBoxNames()) QCOMPARE(w.box(name), "old " + name);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void frmDataPublishTest::tableRunDeclinedChangesNothing() {
    Workspace w;
    w.setConnection(createSource(w.folder.path()));
    w.fillEverything();
    // Table is off at load and has to be ticked, since its long run is what the question is about.
    w.tick("chkTable", true);
    w.prompts.answerQuestion(Prompts::Answer::No);

    w.press("cmdGenScript");

    // A single call means that the question was the last thing the user saw: after No there is no
    // completion message.
    QCOMPARE(w.prompts.calls().size(), std::size_t(1));
    const ScriptedPrompts::Call& question = w.prompts.calls()[0];
    QCOMPARE(question.kind, ScriptedPrompts::Kind::Question);
    QCOMPARE(question.text,
             QStringLiteral("Genterate Table will take long time, Continue with genterate ?"));
    QCOMPARE(question.buttons, Prompts::Buttons::YesNo);
    // No is the default, so pressing Enter does not start the long run.
    QCOMPARE(question.defaultButton, Prompts::Answer::No);
    for (const QString& name : allBoxNames()) QCOMPARE(w.box(name), "old " + name);
    for (const char* name : {"List1", "List2", "List3", "List4"})
        QCOMPARE(w.listItems(name), QStringList{"old item"});
    for (const char* name : {"lblStartTime", "lblEndTime"}) QCOMPARE(w.label(name), QString());
    QCOMPARE(w.label("lblTotal"), QStringLiteral("Total:"));
    QCOMPARE(w.label("lblRemark"), QStringLiteral("Remark:"));
}

void frmDataPublishTest::checkTableListsTheSource_data() {
    QTest::addColumn<bool>("wrongOnly");
    QTest::addColumn<QStringList>("lines");
    // Fields are name, key prefix, type, name length, longest column name and number of columns.
    // QZ7TLongTableName01 has 19 characters, and its one column LongNo has 6, which gives 19,6,1.
    const QString longLine = QStringLiteral("QZ7TLongTableName01,Long,TABLE,19,6,1");
    QTest::newRow("every entry") << false
                                 << QStringList{longLine, "QZ7VBeta,VBet,VIEW,8,8,2",
                                                "alpha,alph,TABLE,5,8,3", "Beta,Beta,TABLE,4,8,2"};
    QTest::newRow("Wrong Only") << true << QStringList{longLine};
}

void frmDataPublishTest::checkTableListsTheSource() {
    QFETCH(bool, wrongOnly);
    QFETCH(QStringList, lines);
    // Sorted by the same rule as sortedLines, because the order of the listing is not what is
    // tested here.
    lines.sort();
    Workspace w;
    w.setConnection(createSource(w.folder.path()));
    w.fillEverything();
    w.tick("chkWrong", wrongOnly);

    w.press("cmdConnect");

    QCOMPARE(w.messages(), QStringList{kDone});
    QCOMPARE(sortedLines(w.box("Text1")), lines);
    // Sorted without regard to letter case, so "alpha" stands before "Beta". Wrong Only shortens
    // the listing in Text1 but not these table lists.
    const QStringList tables{"alpha", "Beta", "QZ7TLongTableName01"};
    QCOMPARE(w.listItems("List1"), tables);
    QCOMPARE(w.box("txtTableList"), tables.join("\r\n"));
    QCOMPARE(w.box("txtTableListDESC"),
             (QStringList{tables[2], tables[1], tables[0]}.join("\r\n")));
    // TF adds up the columns of the tables alone: 2 + 3 + 1 = 6. The two columns of the view are
    // not counted, and Wrong Only does not change the totals.
    QCOMPARE(w.label("lblTotal"), QStringLiteral("Total: 3 tables,   1 views. -- DONE.  TF=6"));
    // 19 is the length of QZ7TLongTableName01, and 8 that of column names such as BetaName or
    // alphNote.
    QCOMPARE(w.label("lblRemark"), QStringLiteral("Max Table Len = 19  , Max Field len = 8"));
    QVERIFY(!w.label("lblStartTime").isEmpty());
    QVERIFY(!w.label("lblEndTime").isEmpty());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QCOMPARE(w.window->TableCount, std::optional<int>(3));
    QCOMPARE(w.window->ViewCount, std::optional<int>(1));
    QCOMPARE(w.window->MaxTableLen, std::optional<int>(19));
    QCOMPARE(w.window->MaxFieldLen, std::optional<int>(8));
    QCOMPARE(w.window->TotalFields, std::optional<int>(6));
    // The scripts and the creation-order lists are not Check Table's.
    QCOMPARE(w.box("txtTable"), QStringLiteral("old txtTable"));
    QCOMPARE(w.listItems("List2"), QStringList{"old item"});
}

void frmDataPublishTest::sourceThatDoesNotOpenIsReported_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("missing");
    // Two buttons with two kinds of failure give four rows, so both actions are held to the same
    // report.
    for (const char* button : {"cmdConnect", "cmdGenScript"}) {
        QTest::addRow("%s, wrong password", button) << button << false;
        QTest::addRow("%s, missing file", button) << button << true;
    }
}

void frmDataPublishTest::sourceThatDoesNotOpenIsReported() {
    QFETCH(QString, button);
    QFETCH(bool, missing);
    Workspace w;
    const QString path = w.folder.filePath("Source Store.dat");
    // For the missing-file rows nothing is created. For the others the store exists with one
    // password and the connection text carries another.
    if (!missing) qz7::test::createStore(path, "right-pass");
    w.setConnection(qz7::store::StoreConnectionString(path, "wrong-pass"));
    w.fillEverything();

    w.press(button);

    QCOMPARE(w.prompts.calls().size(), std::size_t(1));
    const ScriptedPrompts::Call& report = w.prompts.calls()[0];
    QCOMPARE(report.kind, ScriptedPrompts::Kind::Message);
    QCOMPARE(report.icon, Prompts::Icon::Critical);
    // Asks for a number and some text after it without fixing either, since they differ between
    // the two failures.
    QVERIFY2(QRegularExpression("^Error \\d+: .+").match(report.text).hasMatch(),
             qPrintable(report.text));
    QVERIFY2(report.text.contains("Source Store.dat"), qPrintable(report.text));
    // The report names the file, but neither the password that was tried nor the one the store
    // really has.
    QVERIFY(!report.text.contains("wrong-pass"));
    QVERIFY(!report.text.contains("right-pass"));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QCOMPARE(w.label("lblEndTime"), QString());
    // The old content survives because the boxes are not emptied before the source has been
    // opened.
    for (const QString& name : allBoxNames()) QCOMPARE(w.box(name), "old " + name);
}

void frmDataPublishTest::generateScriptCountsTablesAndViews_data() {
    QTest::addColumn<bool>("table");
    QTest::addColumn<bool>("view");
    // The total is checked by its start and its end, because with Table on a field total stands
    // between them. In the rows without Table the start is the whole text.
    QTest::addColumn<QString>("totalStart");
    QTest::addColumn<QString>("totalEnd");
    QTest::newRow("views on") << false << true << "Total: 3 tables,   1 views. -- DONE.  "
                              << "";
    QTest::newRow("views off") << false << false << "Total: 3 tables,   0 views. -- DONE.  "
                               << "";
    QTest::newRow("Table on, answered Yes")
        << true << true << "Total: 3 tables,   1 views.    TOTALFIELD="
        << "  -- DONE.";
}

void frmDataPublishTest::generateScriptCountsTablesAndViews() {
    QFETCH(bool, table);
    QFETCH(bool, view);
    QFETCH(QString, totalStart);
    QFETCH(QString, totalEnd);
    Workspace w;
    // Generate Script works with the stores in the program folder, so they must be in place before
    // the press.
    QVERIFY(qz7::store::initStores(w.folder.path(), kStorePassword, false, false).ok);
    w.setConnection(createSource(w.folder.path()));
    w.tick("chkTable", table);
    w.tick("chkView", view);
    // Queued just for the row that asks the question; otherwise the answer would be left over and
    // the allAnswersUsed check would fail.
    if (table) w.prompts.answerQuestion(Prompts::Answer::Yes);

    w.press("cmdGenScript");

    QVERIFY(w.prompts.allAnswersUsed());
    QCOMPARE(w.messages(), QStringList{kDone});
    const QString total = w.label("lblTotal");
    QVERIFY2(total.startsWith(totalStart) && total.endsWith(totalEnd), qPrintable(total));
    if (!table) QCOMPARE(total, totalStart);
    // The walk ends with the orderings; nothing depends on anything here, so one pass.
    QCOMPARE(w.label("lblRemark"), QStringLiteral("Sorting Table loop  1"));
    QCOMPARE(w.window->TableCount, std::optional<int>(3));
    // Switching View off leaves views out of the count as well as out of the scripts, while the
    // three tables are still counted.
    QCOMPARE(w.window->ViewCount, std::optional<int>(view ? 1 : 0));
    QVERIFY(!w.label("lblStartTime").isEmpty());
    QVERIFY(!w.label("lblEndTime").isEmpty());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void frmDataPublishTest::generateScriptFillsEveryResultBox() {
    Workspace w;
    w.fillEverything();  // the check listing holds text: scripts start after a line break

    w.generate("customers.db", kCustomerInvoiceCountry);

    QCOMPARE(w.messages(), QStringList{kDone});
    // Country comes first although the source creates it last, because Customer refers to it. With
    // Table off the statement has no columns between its brackets.
    QVERIFY2(w.box("txtTable").startsWith("\r\nCREATE TABLE Country (\r\n) ON [PRIMARY]\r\nGO\r\n\r\n"
                                           "\r\nCREATE TABLE Customer ("),
             qPrintable(w.box("txtTable")));
    QVERIFY2(w.box("txtKey").contains("ALTER TABLE Customer WITH NOCHECK ADD"), qPrintable(w.box("txtKey")));
    QVERIFY2(w.box("txtForeign").contains(") REFERENCES Country ("), qPrintable(w.box("txtForeign")));
    QCOMPARE(w.box("txtIndex"), QString());  // every index belongs to a key
    QVERIFY2(w.box("txtView").startsWith("\r\nCREATE VIEW QZ7VCountry\r\n"), qPrintable(w.box("txtView")));
    // InvoDate is the one column of this source that gets a data type line; the integer and text
    // columns add nothing.
    QCOMPARE(w.box("txtDataType"),
             QStringLiteral("\r\nALTER TABLE Invoice ALTER COLUMN InvoDate DATETIME\r\nGO\r\n"));
    const QStringList order{"Country", "Customer", "Invoice"};
    // Creation order follows the references: Invoice needs Customer, and Customer needs Country.
    // The descending list below is the same order turned round, as used for dropping.
    QCOMPARE(w.listItems("List2"), order);
    QCOMPARE(w.listItems("List3"), QStringList());
    // The prefixes are the first four letters of the column names in capitals, so CounCode gives
    // COUN, in the same order as the tables.
    QCOMPARE(w.listItems("List4"), (QStringList{"COUN", "CUST", "INVO"}));
    QCOMPARE(w.box("txtTableRelateList"), order.join("\r\n"));
    QCOMPARE(w.box("txtTableRelateListDESC"), QStringLiteral("Invoice\r\nCustomer\r\nCountry"));
    // The references take a second pass through the tables; a source without any needs one.
    QCOMPARE(w.label("lblRemark"), QStringLiteral("Sorting Table loop  2"));
    // Not the run's: the check listing, its name lists and the custom script.
    for (const char* name : {"Text1", "txtTableList", "txtCustom"}) QCOMPARE(w.box(name), QString("old ") + name);
    QCOMPARE(w.listItems("List1"), QStringList{"old item"});
}

void frmDataPublishTest::secondRunReplacesTheFirst() {
    Workspace w;
    w.generate("customers.db", kCustomerInvoiceCountry);
    // Makes sure the first run left something to replace. Without it the check below could pass on
    // a box that was empty all along.
    QVERIFY(!w.box("txtDataType").isEmpty());

    w.generate("shop.db", {"CREATE TABLE Shop (ShopID INTEGER)"});

    QCOMPARE(w.messages(), (QStringList{kDone, kDone}));
    // The whole text is compared, so a leftover line for Invoice from the first run would show.
    QCOMPARE(w.box("txtDataType"), QStringLiteral("\r\nALTER TABLE Shop ALTER COLUMN ShopID INT\r\nGO\r\n"));
    QCOMPARE(w.listItems("List2"), QStringList{"Shop"});
    QCOMPARE(w.listItems("List4"), QStringList{"SHOP"});
    // There is no line break in front here because the check listing is empty in this test; with
    // text in it the script starts after a break.
    QCOMPARE(w.box("txtTable"), QStringLiteral("CREATE TABLE Shop (\r\n) ON [PRIMARY]\r\nGO\r\n\r\n"));
    QCOMPARE(w.box("txtView"), QString());
    QCOMPARE(w.box("txtTableRelateListDESC"), QStringLiteral("Shop"));
}

// A run on a source that does not open leaves the last completed run's scripts in the boxes: no
// totals or progress of that run stay, the remark and every save of the run's output say whose
// scripts they are.
void frmDataPublishTest::failedRunThenSaveNamesTheScriptsSource() {
    Workspace w;
    w.generate("customers.db", kCustomerInvoiceCountry);
    // Kept because the window must name this source later, when another text already stands in the
    // connection box.
    const QString firstSource = w.get<ConnectionBox>("txtConnectionString")->text();
    const QString firstTables = w.box("txtTable");
    auto* bar = w.get<QProgressBar>("prgRun");
    QCOMPARE(bar->value(), 4);  // three tables and a view
    QCOMPARE(bar->maximum(), 4);
    QVERIFY(w.label("lblTotal").endsWith("-- DONE.  "));

    // The store file does not exist, so the run fails on opening, before it could replace any
    // result.
    w.setConnection(qz7::store::StoreConnectionString(w.folder.filePath("missing.dat"), "p"));
    w.press("cmdGenScript");
    QCOMPARE(w.prompts.calls().back().icon, Prompts::Icon::Critical);
    // Back to the caption at load: the finished total of the first run would otherwise look like
    // the result of the failed one.
    QCOMPARE(w.label("lblTotal"), QStringLiteral("Total:"));
    QCOMPARE(bar->value(), 0);
    QVERIFY2(w.label("lblRemark").endsWith("last completed run, on " + firstSource),
             qPrintable(w.label("lblRemark")));
    // The scripts stay, and that is why the remark and the save message have to say which source
    // they came from.
    QCOMPARE(w.box("txtTable"), firstTables);

    const QString path = w.folder.filePath("script.sql");
    w.saveAs("cmdSave", path);
    QVERIFY(QFile::exists(path));
    const QString saved = w.messages().last();
    // Just the beginning is compared, up to and including the name of the source.
    QVERIFY2(saved.startsWith(kSaved + "\r\nSaved from the last completed run, on " + firstSource),
             qPrintable(saved));

    // Back on the first source, the save is plain again.
    w.setConnection(firstSource);
    // The message depends on whether the connection text matches the source of the last completed
    // run; going back to that source removes the extra line.
    w.saveAs("cmdSave", path);
    QCOMPARE(w.messages().last(), kSaved);
}

void frmDataPublishTest::customScriptFollowsCreationOrder() {
    Workspace w;
    w.get<QPlainTextEdit>("txtCustom")->setPlainText("old txtCustom");
    // With no run behind it there is no creation order to follow, so the old text is emptied and
    // nothing takes its place.
    w.press("cmdCustom");
    QCOMPARE(w.box("txtCustom"), QString());  // no run yet: emptied and left empty

    w.generate("customers.db", kCustomerInvoiceCountry);
    // The text of this box becomes the line after each statement, as the expected script shows
    // with "GO;".
    w.get<QLineEdit>("txtAction")->setText("GO;");
    const QString expected = QStringLiteral(
        "ALTER TABLE Country DROP COLUMN rowguid\r\nGO;\r\n"
        "ALTER TABLE Customer DROP COLUMN rowguid\r\nGO;\r\n"
        "ALTER TABLE Invoice DROP COLUMN rowguid\r\nGO;\r\n");
    // The second press must build the script anew and not append to it.
    for (int press = 0; press < 2; ++press) {
        w.press("cmdCustom");
        QCOMPARE(w.box("txtCustom"), expected);
    }
    QCOMPARE(w.messages(), QStringList{kDone});  // Generate of the custom script says nothing
}

void frmDataPublishTest::cyclesAreShownInTheRemark() {
    Workspace w;
    // LoopA and LoopB refer to each other, so no creation order satisfies both.
    w.generate("loop.db",
               {"CREATE TABLE LoopA (LpaxNo INTEGER PRIMARY KEY, LpaxB INTEGER REFERENCES LoopB (LpbxNo))",
                "CREATE TABLE LoopB (LpbxNo INTEGER PRIMARY KEY, LpbxA INTEGER REFERENCES LoopA (LpaxNo))"});
    QCOMPARE(w.messages(), QStringList{kDone});
    const QString remark = w.label("lblRemark");
    QVERIFY2(remark.startsWith("Dependency cycle") && remark.contains("LoopA") && remark.contains("LoopB"),
             qPrintable(remark));
    // Both tables are still listed; the test leaves their order open because neither order is
    // right for a cycle.
    QCOMPARE(w.listItems("List2").size(), 2);
}

// A table whose name cannot be written safely is left out, and the remark says so after the run.
void frmDataPublishTest::leftOutNamesAreShownInTheRemark() {
    Workspace w;
    // In a SQL Server script a line that holds just GO ends a batch. Written out as it is, this
    // name would turn its last part into a statement of its own.
    w.generate("badname.db", {"CREATE TABLE Good (GoodNo INTEGER PRIMARY KEY)",
                              "CREATE TABLE \"Bad\nGO\nDROP TABLE Good\" (BadNo INTEGER PRIMARY KEY)"});
    QCOMPARE(w.messages(), QStringList{kDone});
    QCOMPARE(w.label("lblRemark"),
             QStringLiteral("Left out of the scripts: table \"Bad\\nGO\\nDROP TABLE Good\" (its name holds a line break)"));
    QCOMPARE(w.listItems("List2"), QStringList{"Good"});
}

void frmDataPublishTest::saveScriptWritesTheSectionsThatAreOn_data() {
    QTest::addColumn<QStringList>("optionsOn");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("written");
    const QStringList everyOption{"chkTable", "chkDataType", "chkIndex",
                                  "chkPK",    "chkFK",       "chkView"};
    // With no section on, a file is still written and it is empty.
    QTest::newRow("every section off") << QStringList() << "MSSQL" << QByteArray();
    // The index section ends with two line breaks: "I1\r\nI2" is followed by \r\n\r\n, while the
    // other sections end with one.
    QTest::newRow("only Index: its text and two line breaks")
        << QStringList{"chkIndex"} << "MSSQL" << QByteArray("I1\r\nI2\r\n\r\n");
    // The file order is table, data type, index, primary key, foreign key, view. SYBASE as the
    // chosen kind adds nothing to the file.
    QTest::newRow("every section, in file order")
        << everyOption << "SYBASE" << QByteArray("T\r\nD\r\nI1\r\nI2\r\n\r\nK\r\nF\r\nV\r\n");
}

void frmDataPublishTest::saveScriptWritesTheSectionsThatAreOn() {
    QFETCH(QStringList, optionsOn);
    QFETCH(QString, kind);
    QFETCH(QByteArray, written);
    Workspace w;
    const QList<std::pair<const char*, const char*>> boxes{
        {"txtTable", "T"}, {"txtDataType", "D"}, {"txtIndex", "I1\r\nI2"},
        {"txtKey", "K"},   {"txtForeign", "F"},  {"txtView", "V"}};
    for (const auto& [name, text] : boxes) w.setBox(name, text);
    // Sets all six options both ways, because five of them are on at load and would add sections
    // to the file.
    for (const char* option : {"chkTable", "chkDataType", "chkIndex", "chkPK", "chkFK", "chkView"})
        w.tick(option, optionsOn.contains(option));
    w.get<QComboBox>("Combo1")->setCurrentText(kind);
    const QString path = w.folder.filePath("script.sql");

    w.saveAs("cmdSave", path);

    // The dialog is offered what stands in the name box, which is empty in a new window.
    QCOMPARE(w.proposedNames(), QStringList{QString()});
    QCOMPARE(w.line("txtFilename"), path);
    // Checked separately from the content, because the first row expects an empty file and a
    // missing one must not be taken for it.
    QVERIFY(QFile::exists(path));
    // Comparing bytes shows the real line ends; reading the file as text could turn \r\n into \n.
    QCOMPARE(qz7::test::fileBytes(path), written);
    QCOMPARE(w.messages(), QStringList{kSaved});
}

void frmDataPublishTest::cancelledDialogKeepsTheProposedName() {
    Workspace w;
    const QString path = w.folder.filePath("kept name.sql");
    w.setLine("txtFilename", path);
    // Switches off the options that are on at load except View. Table is off already, so the file
    // holds the view text alone.
    for (const char* option : {"chkDataType", "chkIndex", "chkPK", "chkFK"}) w.tick(option, false);
    w.setBox("txtView", "CREATE VIEW V");
    w.prompts.cancelSaveFileName();

    w.press("cmdSave");

    // Cancel does not stop the save: the name already in the box was proposed, stays there and is
    // written to.
    QCOMPARE(w.proposedNames(), QStringList{path});
    QCOMPARE(w.line("txtFilename"), path);
    QCOMPARE(qz7::test::fileBytes(path), QByteArray("CREATE VIEW V\r\n"));
    QCOMPARE(w.messages(), QStringList{kSaved});
}

void frmDataPublishTest::saveButtonsWithoutAFileName_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QString>("message");
    // Without a name the script save asks for one. The other three buttons end with the saved
    // message, although no file appears in the folder.
    QTest::newRow("Save SQL Script") << "cmdSave"
                                     << "" << kNoFileName;
    QTest::newRow("Save Tabel List") << "cmdSaveTable"
                                     << "QZ7TableList.txt" << kSaved;
    QTest::newRow("Save to QZ7Command.Dat") << "cmdSaveToCommand"
                                            << "QZ7Command.dat" << kSaved;
    // The name is built from the table and view counts. Before any check they have no value, so
    // "T-V.CSV" has no numbers, where a check of three tables and a view gives "T3-V1.CSV".
    QTest::newRow("Save to CSV before any Check Table") << "Command3"
                                                        << "T-V.CSV" << kSaved;
}

// A dialog that gives no name leaves the name box empty: nothing is written.
void frmDataPublishTest::saveButtonsWithoutAFileName() {
    QFETCH(QString, button);
    QFETCH(QString, proposed);
    QFETCH(QString, message);
    Workspace w;
    // Gives the check listing some text; with an empty one Command3 stops with a question and does
    // not reach the dialog.
    w.fillEverything();

    w.saveAs(button, QString());

    QCOMPARE(w.proposedNames(), QStringList{proposed});
    QCOMPARE(w.messages(), QStringList{message});
    for (const char* name : {"txtFilename", "txtFilename2", "txtFilename3"})
        QCOMPARE(w.line(name), QString());
    QCOMPARE(QDir(w.folder.path()).entryList(QDir::Files), QStringList());
}

void frmDataPublishTest::saveTableListWritesTheChosenList_data() {
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("box");
    // The position in this array is the id of the option, so option 2, "Sort Name DESC", stands
    // for txtTableListDESC.
    const char* const boxes[] = {"Text1", "txtTableList", "txtTableListDESC", "txtTableRelateList",
                                 "txtTableRelateListDESC"};
    for (int option = 0; option < 5; ++option)
        QTest::addRow("option %d", option) << option << boxes[option];
}

void frmDataPublishTest::saveTableListWritesTheChosenList() {
    QFETCH(int, option);
    QFETCH(QString, box);
    Workspace w;
    w.fillEverything();
    // Gives the chosen box a text of its own, while the others keep their old markers. Writing the
    // wrong box would show in the file.
    w.setBox(box, "first of " + box + "\r\nsecond");
    w.get<QButtonGroup>("OptTableList")->button(option)->setChecked(true);
    const QString path = w.folder.filePath("list.txt");

    w.saveAs("cmdSaveTable", path);

    QCOMPARE(w.proposedNames(), QStringList{"QZ7TableList.txt"});
    QCOMPARE(w.line("txtFilename2"), path);
    // The save adds one line break after the text, whose last line has none.
    QCOMPARE(QString::fromUtf8(qz7::test::fileBytes(path)), "first of " + box + "\r\nsecond\r\n");
    QCOMPARE(w.messages(), QStringList{kSaved});
}

void frmDataPublishTest::relationListAfterARun() {
    Workspace w;
    w.generate("customers.db", kCustomerInvoiceCountry);
    const QString path = w.folder.filePath("relation.txt");

    // No option is touched, so this covers the choice made at load together with the order found
    // by a real run.
    w.saveAs("cmdSaveTable", path);

    QCOMPARE(qz7::test::fileBytes(path), QByteArray("Country\r\nCustomer\r\nInvoice\r\n"));
    QCOMPARE(w.messages(), (QStringList{kDone, kSaved}));
}

void frmDataPublishTest::exportRegistersTheRunsTables() {
    Workspace w;
    w.generate("customers.db", kCustomerInvoiceCountry);
    // The file is already there: generate() creates the stores in the folder, and the export fills
    // this one.
    const QString store = w.folder.filePath("QZ7Command.dat");

    w.saveAs("cmdSaveToCommand", store);

    QCOMPARE(w.proposedNames(), QStringList{"QZ7Command.dat"});
    QCOMPARE(w.line("txtFilename3"), store);
    QCOMPARE(w.messages(), (QStringList{kDone, kSaved}));
    QStringList rows;
    for (const auto& row :
         qz7::db::open(qz7::store::StoreConnectionString(store))
             ->rows("SELECT TTblAlias, TTblName2, TTblType, TTblKeyPrefix, TTblSort, TTblFlag2 "
                    "FROM QZ7TTable ORDER BY TTblSort")) {
        QStringList values;
        for (const QVariant& value : row) values << value.toString();
        rows << values.join(u'|');
    }
    // TTblSort numbers the tables from 1 in creation order, so Country, which the others depend
    // on, gets 1 and Invoice 3. TTblKeyPrefix holds the prefix in capitals.
    QCOMPARE(rows, (QStringList{"Country|Country|0|COUN|1|1", "Customer|Customer|0|CUST|2|1",
                                "Invoice|Invoice|0|INVO|3|1"}));

    // A store that does not exist is reported; nothing is created.
    const QString missing = w.folder.filePath("missing.dat");
    // The name is typed into the box and the dialog is cancelled, so the missing path is the one
    // that gets used.
    w.setLine("txtFilename3", missing);
    w.prompts.cancelSaveFileName();
    w.press("cmdSaveToCommand");
    QCOMPARE(w.prompts.calls().back().icon, Prompts::Icon::Critical);
    QVERIFY2(w.messages().last().contains("missing.dat"), qPrintable(w.messages().last()));
    QVERIFY(!QFile::exists(missing));
    // Releases the store before the end of the test, when the temporary folder is removed.
    qz7::db::closeIdleConnections();
}

// The encoding comes from qz7.ini beside the programs; a character it cannot hold stops the save.
void frmDataPublishTest::failingSaveKeepsTheOldFile() {
    Workspace w;
    // The temporary QSettings writes its change to the file when it is destroyed at the end of the
    // statement, so the encoding is in place before the first save.
    QSettings(qz7::settings::settingsFilePath(w.folder.path()), QSettings::IniFormat)
        .setValue("Files/Encoding", "windows-874");
    const QString path = w.folder.filePath("script.sql");
    for (const char* option : {"chkDataType", "chkIndex", "chkPK", "chkFK"}) w.tick(option, false);
    w.setBox("txtView", QString::fromUtf8("ไทย"));
    w.saveAs("cmdSave", path);
    // windows-874 holds a Thai letter in one byte, so the three letters become E4 B7 C2 before the
    // line break.
    QCOMPARE(qz7::test::fileBytes(path), QByteArray("\xE4\xB7\xC2\r\n"));

    // The Thai letters can still be encoded but the Chinese one cannot, so a save that wrote as it
    // went would leave half a file.
    w.setBox("txtView", QString::fromUtf8("ไทย 中"));
    // Keeps the path of the first save, so the second one aims at the same file.
    w.prompts.cancelSaveFileName();
    w.press("cmdSave");

    QCOMPARE(w.messages().size(), 2);
    QCOMPARE(w.prompts.calls().back().icon, Prompts::Icon::Critical);
    const QString report = w.messages().last();
    QVERIFY2(report.startsWith("Error 5: Cannot write \"" + path + "\": ") &&
                 report.contains(QString::fromUtf8("中")),
             qPrintable(report));
    // The old bytes are whole, which means the text is converted before the existing file is
    // touched.
    QCOMPARE(qz7::test::fileBytes(path), QByteArray("\xE4\xB7\xC2\r\n"));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void frmDataPublishTest::saveNeverReplacesAnInput_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("chosen");  // the file name the dialog gives
    QTest::addColumn<QString>("kept");    // the input the refusal names
    // The chosen name is what the dialog returns; the kept name is the input file that must
    // survive and be named in the refusal.
    QTest::newRow("the script over the source") << "cmdSave"
                                                << "source.db"
                                                << "source.db";
    QTest::newRow("the table list over the catalogue store") << "cmdSaveTable"
                                                             << "QZ7DataTool.mdb"
                                                             << "QZ7DataTool.mdb";
    // The two names differ in letter case alone. They must count as the same file even on a file
    // system where they would be two.
    QTest::newRow("the CSV over a store named in another case") << "Command3"
                                                                << "qz7command.DAT"
                                                                << "QZ7Command.dat";
    QTest::newRow("the command store over the source") << "cmdSaveToCommand"
                                                       << "source.db"
                                                       << "source.db";
}

// A save button refuses a file that is the source in the connection box or a store beside the
// programs, naming both; the file keeps every byte.
void frmDataPublishTest::saveNeverReplacesAnInput() {
    QFETCH(QString, button);
    QFETCH(QString, chosen);
    QFETCH(QString, kept);
    Workspace w;
    // Creates the source and the stores, so every file that a row wants to protect exists before
    // its bytes are read.
    w.generate("source.db", kCustomerInvoiceCountry);
    // Filled by hand, since Generate Script leaves the check listing empty and the CSV save would
    // stop before choosing a file.
    w.setBox("Text1", "Country,Coun,TABLE,7,8,1");
    const QString keptPath = w.folder.filePath(kept);
    const QByteArray before = qz7::test::fileBytes(keptPath);

    w.saveAs(button, w.folder.filePath(chosen));

    QCOMPARE(w.prompts.calls().back().icon, Prompts::Icon::Critical);
    const QString report = w.messages().last();
    // The message starts with the path as it was chosen and also quotes the path of the input. In
    // the row with other letter case these two spellings differ.
    QVERIFY2(report.startsWith("Error 75: Cannot write \"" + w.folder.filePath(chosen) + "\": ") &&
                 report.contains(" would take the place of ") &&
                 report.contains('"' + keptPath + '"'),
             qPrintable(report));
    QCOMPARE(qz7::test::fileBytes(keptPath), before);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    qz7::db::closeIdleConnections();
}

// While another publish fills the catalogue store, Generate Script says so at once.
void frmDataPublishTest::secondPublishIsToldTheStoreIsInUse() {
    Workspace w;
    w.generate("first.db", kCustomerInvoiceCountry);
    // Stands for the other publish and holds the lock until the test ends. It needs a name: an
    // unnamed temporary would let go of the lock at once.
    const qz7::publisher::PublishLock other(w.folder.path());

    w.generate("second.db", {"CREATE TABLE Other (OthrNo INTEGER)"});

    QCOMPARE(w.prompts.calls().back().icon, Prompts::Icon::Critical);
    const QString report = w.messages().last();
    QVERIFY2(report.startsWith("Error 3260: Another publish is using the catalogue store \"" +
                               w.folder.filePath("QZ7DataTool.mdb") + '"'),
             qPrintable(report));
    // The refused run has replaced nothing; the order of the first source is still shown.
    QCOMPARE(w.listItems("List2"), (QStringList{"Country", "Customer", "Invoice"}));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    qz7::db::closeIdleConnections();
}

void frmDataPublishTest::keyPrefixSearchSelectsInTheListing() {
    Workspace w;
    w.window->show();
    // Both lines are traps: this one has "Abcd" inside its table name, and the next one starts
    // with ABCD. The wanted match is the prefix field, which follows a comma.
    const QString firstLine = "QZ7TAbcdList,QZ7T,TABLE,12,9,3";
    w.setBox("Text1", firstLine + "\r\nABCD,ABCD,TABLE,4,8,2");
    w.setLine("Text2", "abcd");

    w.press("Command1");

    auto* listing = w.get<QPlainTextEdit>("Text1");
    const QTextCursor selection = listing->textCursor();
    const int lineStart = int(firstLine.size()) + 1;  // the box keeps one character per line break
    // The first line has 30 characters and its break counts as one, so the second starts at 31.
    // "ABCD," takes five more, which puts the prefix at 36 to 40.
    QCOMPARE(selection.selectionStart(), lineStart + 5);
    QCOMPARE(selection.selectionEnd(), lineStart + 9);
    QCOMPARE(selection.selectedText(), QStringLiteral("ABCD"));
    QCOMPARE(w.window->focusWidget(), listing);
    QVERIFY(w.prompts.calls().empty());

    // A table name at the start of a line has no comma before it.
    w.setLine("Text2", "QZ7T");
    w.press("Command1");
    QVERIFY(w.messages().isEmpty());
    // No line holds this prefix, so the search reports it; the two searches above stay silent
    // because they found theirs.
    w.setLine("Text2", "ABCX");
    w.press("Command1");
    QCOMPARE(w.messages(), QStringList{"Not found"});
}

void frmDataPublishTest::fieldUsageCheckNeedsFieldAndConnection_data() {
    QTest::addColumn<QString>("connection");
    QTest::addColumn<QString>("field");
    QTest::newRow("no connection text") << ""
                                        << "CustNo";
    // The database does not exist, but the missing field name is found before anything is opened,
    // so no opening error appears.
    QTest::newRow("no field name") << "Provider=SQLite;Data Source=/nowhere.db"
                                   << "";
}

void frmDataPublishTest::fieldUsageCheckNeedsFieldAndConnection() {
    QFETCH(QString, connection);
    QFETCH(QString, field);
    Workspace w;
    w.fillEverything();
    w.setConnection(connection);
    w.setLine("txtDepend", field);

    w.press("Command2");

    QCOMPARE(w.messages(),
             QStringList{"You must  valid  Check FieldName and Connection before process"});
    for (const QString& name : allBoxNames()) QCOMPARE(w.box(name), "old " + name);
}

void frmDataPublishTest::fieldUsageCheckListsTheTables() {
    Workspace w;
    // Columns are walked in the catalogue's order, by name: Legacy's CustNo comes after ACustNo.
    w.setConnection(
        sqliteSource(w.folder.path(), "usage.db",
                     {"CREATE TABLE Customer (CustNoOld INTEGER, CustNo INTEGER)",
                      "CREATE TABLE Legacy (CustNo INTEGER, ACustNo INTEGER)",
                      "CREATE VIEW QZ7VCust AS SELECT CustNoOld AS VCustNoX FROM Customer",
                      "CREATE TABLE Invoice (InvoNo INTEGER, InvoCustNo INTEGER)"}));
    w.fillEverything();
    // Typed in small letters on purpose: the columns found are spelled with capitals.
    w.setLine("txtDepend", "custno");
    // A different kind is chosen first, so the return to MSSQL after the check can be seen.
    w.get<QComboBox>("Combo1")->setCurrentText("ORACLE");
    const QString keys = "0;Customer;CustNoOld\r\n0;Invoice;InvoCustNo";

    for (int press = 0; press < 2; ++press) {
        w.press("Command2");
        // Columns that contain the name are listed, while CustNo itself is not. The view's
        // VCustNoX contains it too but is absent, because views are not searched.
        QCOMPARE(w.box("txtDependFieldList"), QStringLiteral("CustNoOld,ACustNo,InvoCustNo"));
        // Legacy is missing although its ACustNo is in the field list: its own CustNo is met after
        // that column. In Customer the order is the other way round, CustNo before CustNoOld, and
        // the table is listed.
        QCOMPARE(w.box("txtDependTableList"), QStringLiteral("Customer,Invoice"));
        QCOMPARE(w.box("txtListTableKey"), keys);
    }
    QCOMPARE(w.get<QComboBox>("Combo1")->currentText(), QStringLiteral("MSSQL"));
    QVERIFY(w.prompts.calls().empty());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QCOMPARE(w.box("Text1"), QStringLiteral("old Text1"));
}

void frmDataPublishTest::saveToCsvWritesTheListing() {
    Workspace w;
    // The listing is still empty, so the button answers with a message and does not open the save
    // dialog.
    w.press("Command3");
    QCOMPARE(w.messages(), QStringList{"Generate before save ?"});
    QVERIFY(w.proposedNames().isEmpty());

    w.setConnection(createSource(w.folder.path()));
    w.press("cmdConnect");
    const QString path = w.folder.filePath("check.csv");
    w.saveAs("Command3", path);

    // T3 and V1 are the counts that Check Table has just left in the window.
    QCOMPARE(w.proposedNames(), QStringList{"T3-V1.CSV"});
    // The CSV save shares this name box with the table list save.
    QCOMPARE(w.line("txtFilename2"), path);
    QCOMPARE(QString::fromUtf8(qz7::test::fileBytes(path)), w.box("Text1") + "\r\n");
    QCOMPARE(w.messages(), (QStringList{"Generate before save ?", kDone, kSaved}));
}

void frmDataPublishTest::runHoldsTheWindowUntilItEnds_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("resultBox");
    QTest::addColumn<bool>("fails");
    // Each button gets a row that succeeds and a row that fails. The result box is looked at in
    // the successful rows alone.
    for (const auto& [button, box] : {std::pair{"cmdGenScript", "txtKey"}, {"cmdConnect", "Text1"}}) {
        QTest::addRow("%s", button) << button << box << false;
        QTest::addRow("%s, source fails", button) << button << box << true;
    }
}

// The run lets events through: a second click, Clear, a save or Close meanwhile must do nothing,
// and the window is whole again when the run ends, also by an error.
void frmDataPublishTest::runHoldsTheWindowUntilItEnds() {
    QFETCH(QString, button);
    QFETCH(QString, resultBox);
    QFETCH(bool, fails);
    Workspace w;
    QVERIFY(qz7::store::initStores(w.folder.path(), kStorePassword, false, false).ok);
    w.setConnection(fails ? qz7::store::StoreConnectionString(w.folder.filePath("missing.dat"), "x")
                          : sqliteSource(w.folder.path(), "source.db", kCustomerInvoiceCountry));
    w.window->show();
    // Waits until the window is really on the screen, so that its first paint events do not mix
    // with those of the run.
    QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));

    // A zero timer fires at the run's first pump.
    bool firedDuringRun = false;
    QStringList enabledDuringRun;
    QTimer::singleShot(0, w.window.get(), [&] {
        firedDuringRun = true;
        // The states are collected before the clicks below, so what is recorded is the hold itself
        // and not an effect of a click.
        for (const QString& name : kActionButtons)
            if (w.get<QPushButton>(name)->isEnabled()) enabledDuringRun << name;
        // These buttons should be disabled by now, so the clicks must have no effect. A second run
        // or a save would show as a further prompt.
        for (const char* name : {"cmdGenScript", "cmdConnect", "cmdClear", "cmdSave", "cmdClose"})
            w.press(name);
        QTest::keyClick(w.window.get(), Qt::Key_Escape);
        w.window->close();
    });
    w.press(button);

    // Without this an empty list of enabled buttons could also mean that the timer never fired and
    // nothing was looked at.
    QVERIFY(firedDuringRun);
    QCOMPARE(enabledDuringRun, QStringList());
    // One run, one report: its end, or its error.
    QCOMPARE(w.prompts.calls().size(), std::size_t(1));
    const ScriptedPrompts::Call& report = w.prompts.calls()[0];
    // A completed run reports without an icon and a failed one with the critical icon.
    QCOMPARE(report.icon, fails ? Prompts::Icon::Critical : Prompts::Icon::None);
    if (!fails) {
        QCOMPARE(report.text, kDone);
        QVERIFY(!w.box(resultBox).isEmpty());  // Clear List did not run
    }
    QVERIFY(w.window->isVisible());
    for (const QString& name : kActionButtons)
        QVERIFY2(w.get<QPushButton>(name)->isEnabled(), qPrintable(name));
    QCOMPARE(QApplication::overrideCursor(), nullptr);

    // Closing works again after the run, in the failing rows too, so the hold does not outlast an
    // error.
    w.press("cmdClose");
    QVERIFY(!w.window->isVisible());
}

// The moc output is included after this line because the Q_OBJECT class is defined in this source
// and not in a header; without it the class would lack its meta-object and the program would not
// link.
QTEST_MAIN(frmDataPublishTest)
#include "frmDataPublish_test.moc"
