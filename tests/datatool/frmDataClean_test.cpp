/*
 * Drives the database cleaner window through its own controls and checks the log, labels, messages
 * and files that result. A test builds a Cleaner, which owns a temporary folder, the scripted
 * prompts and the window that asks through them. Answers are queued before a button is clicked,
 * because the click runs the whole handler before it returns and no real dialog is there to wait.
 * The outcome is then read back from the controls, the recorded prompts and the folder. Window
 * state is fresh in each test, while the override cursor and the database connections belong to
 * the process.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "TestSupport.h"
#include "cleaner/frmDataClean.h"
#include "db/Error.h"
#include "db/Open.h"
#include "frmBoxLines.h"
#include "frmCaptions.h"
#include "store/StoreConnection.h"
#include "ui/ConnectionBox.h"
#include "ui/ScriptedPrompts.h"
#include "ui/Twips.h"

using qz7::datatool::boxText;
using qz7::datatool::frmDataClean;
using qz7::ui::ConnectionBox;
using qz7::ui::Prompts;
using qz7::ui::ScriptedPrompts;

namespace {

const QString kQuestion =
    QStringLiteral("Are you sure to clear FKEY, PKEY, INDEX in this connection ?");
const QString kDone = QStringLiteral("ประมวลผลเสร็จเรียบร้อย");
// The store is created with this password and opened with it through the connection text, so both
// uses must keep the same value.
const QString kPassword = QStringLiteral("window-test");

// A table with two foreign keys and a primary key, and an index.
const QStringList kOrders{
    "CREATE TABLE Cust (CustNo INTEGER PRIMARY KEY)",
    "CREATE TABLE Ord (OrdNo INT, OrdCust INT, OrdPayer INT, CONSTRAINT PK_Ord PRIMARY KEY (OrdNo),"
    " CONSTRAINT FK_Ord_Cust FOREIGN KEY (OrdCust) REFERENCES Cust (CustNo),"
    " CONSTRAINT FK_Ord_Payer FOREIGN KEY (OrdPayer) REFERENCES Cust (CustNo))",
    "CREATE INDEX IX_Ord_Cust ON Ord (OrdCust)",
    "INSERT INTO Cust VALUES (1)",
    "INSERT INTO Ord VALUES (7, 1, 1)",
};

// The log of a run over kOrders, newest line first.
const QString kOrdersLog = QStringLiteral(
    "7 - 1 - Ord - Deleting INDEX IX_Ord_Cust\r\n"
    "6 - 1 - Ord - Deleting KEY PK_Ord\r\n"
    "5 - 1 - Cust - Deleting KEY PK_Cust\r\n"
    "4 - 0 - Ord - Deleting FKEY FK_Ord_Payer\r\n"
    "3 - 0 - Ord - Deleting FKEY FK_Ord_Cust\r\n");

// A prompt whose data-link dialog fails.
class FailingDataLink : public ScriptedPrompts {
public:
    // Throws instead of returning, so the window's handler meets a database error where it expects
    // a text or a cancel. The number, description and source given here come back as the three
    // lines of the message in the last test.
    std::optional<QString> dataLink() override {
        throw qz7::db::Error(3706, QStringLiteral("The provider cannot be found."),
                             QStringLiteral("DataLinks"));
    }
};

// One cleaner window over a fresh program folder.
struct Cleaner {
    // Members are destroyed in reverse order: the window goes first, then the prompts it was given
    // by reference, then the folder. Moving the window above the others would build it from
    // members that do not exist yet.
    QTemporaryDir folder;
    std::unique_ptr<ScriptedPrompts> prompts;
    std::unique_ptr<frmDataClean> window;

    // Takes ownership of the prompts, so a test can pass a derived class such as FailingDataLink.
    // The window is built from the member, not from the parameter, which is empty after the move.
    explicit Cleaner(std::unique_ptr<ScriptedPrompts> given = std::make_unique<ScriptedPrompts>())
        : prompts(std::move(given)),
          window(std::make_unique<frmDataClean>(*prompts, folder.path())) {}
    // The body runs before any member is destroyed, so idle connections are closed while the
    // folder still exists. A database file that is still open could keep the temporary folder from
    // being removed on Windows.
    ~Cleaner() { qz7::db::closeIdleConnections(); }

    // Looks a control up by object name and type. A wrong name or type ends the whole test program
    // through qFatal, so callers use the result without a null check.
    template <typename Control>
    Control* get(const char* name) const {
        Control* found = window->findChild<Control*>(QLatin1String(name));
        if (!found) qFatal("no control %s", name);
        return found;
    }
    QString label(const char* name) const { return get<QLabel>(name)->text(); }
    // Reads through boxText because the expected logs hold \r\n line ends, while QPlainTextEdit
    // hands out its own text with \n.
    QString log() const { return boxText(*get<QPlainTextEdit>("Text1")); }
    // Sends real mouse events, so a disabled button ignores the press. Calling the handler
    // directly would not show that.
    void press(const char* name) { QTest::mouseClick(get<QPushButton>(name), Qt::LeftButton); }
    void setConnection(const QString& text) {
        get<ConnectionBox>("txtConnectionString")->setText(text);
    }
    // Creates the store file as well as returning its connection text, so it must run before the
    // window opens that text. The base name "orders" comes back in the name of the undo script.
    QString store(const QStringList& statements) {
        const QString path = folder.filePath(QStringLiteral("orders.dat"));
        qz7::test::createStore(path, kPassword, statements);
        return qz7::store::StoreConnectionString(path, kPassword);
    }
    // Presses the run button with the answer to its question.
    void run(Prompts::Answer answer) {
        // The answer has to be queued first: the question comes up inside the click, and the run
        // is over when press returns.
        prompts->answerQuestion(answer);
        press("cmdGenScript");
    }
    QStringList messages() const { return prompts->texts(ScriptedPrompts::Kind::Message); }
};

}  // namespace

// QtTest calls the private slots in the order they are declared here. A test missing from this
// list is not run.
class frmDataCleanTest : public QObject {
    Q_OBJECT

private slots:
    void captionControlsAndPlaces();
    void controlsKeepTheirPlacesWhenResized();
    void aRunLogsNewestFirstAndShowsItsTimes();
    void noOrAnEmptyTextChangesNothing();
    void aFailureKeepsTheLogAndLeavesTheEndTimeEmpty();
    void buttonsAndCloseAreHeldDuringARun();
    void clearListEmptiesTheLog();
    void theDataLinkFillsTheConnectionText();
    void aFailingDataLinkShowsItsError();
};

void frmDataCleanTest::captionControlsAndPlaces() {
    Cleaner cleaner;
    QCOMPARE(cleaner.window->objectName(), QStringLiteral("frmDataClean"));
    QCOMPARE(cleaner.window->windowTitle(),
             qz7::datatool::toolCaption(QStringLiteral("Database Cleaner")));
    // The check above uses toolCaption on the expected side and may use the same rule as the
    // window. This literal notices a change in that rule itself.
    QCOMPARE(cleaner.window->windowTitle(), QStringLiteral("Database Cleaner- V.1.0.41"));
    // Sizes are given in twips, 1440 to the inch. At 96 dots per inch 15 twips make a pixel, so
    // 10875 by 7320 becomes 725 by 488.
    QCOMPARE(cleaner.window->size(), qz7::ui::twipsToPixels(QSize(10875, 7320), *cleaner.window));

    // Places are in twips from the window's corner. The connection box runs from 120 to 120 + 7455
    // = 7575 and the "..." button starts at 7560, so the two overlap by 15 twips, one pixel at 96
    // dots per inch.
    const struct {
        const char* name;
        const char* caption;
        int left, top, width, height;
    } controls[] = {
        {"txtConnectionString", "", 120, 120, 7455, 375},
        {"cmdSelectSource", "...", 7560, 120, 375, 375},
        {"cmdGenScript", "Clear PK,INDEX,Relation Now", 8040, 120, 2655, 375},
        {"Text1", "", 120, 600, 10575, 5895},
        {"lblTotal", "Total:", 240, 6600, 6855, 255},
        {"lblRemark", "Remark:", 240, 6960, 6855, 255},
        {"cmdClear", "Clear List", 7440, 6600, 1575, 375},
        {"cmdClose", "Close", 9120, 6600, 1575, 375},
        {"lblStartTime", "", 7440, 7080, 1575, 255},
        {"lblEndTime", "", 9240, 7080, 1455, 255},
    };
    for (const auto& c : controls) {
        // Asking for QWidget accepts the different control types in the table; the casts below
        // then pick the way to read the text.
        auto* widget = cleaner.get<QWidget>(c.name);
        QCOMPARE(widget->geometry(),
                 qz7::ui::twipsRect(c.left, c.top, c.width, c.height, *cleaner.window));
        QString text;
        if (auto* button = qobject_cast<QPushButton*>(widget)) text = button->text();
        if (auto* label = qobject_cast<QLabel*>(widget)) text = label->text();
        if (auto* box = qobject_cast<QPlainTextEdit*>(widget)) text = box->toPlainText();
        if (auto* box = qobject_cast<ConnectionBox*>(widget)) text = box->text();
        QCOMPARE(text, QString::fromUtf8(c.caption));
    }
}

void frmDataCleanTest::controlsKeepTheirPlacesWhenResized() {
    Cleaner cleaner;
    cleaner.window->show();
    QList<QRect> before;
    // Direct children only: the inner parts of a text box, such as its viewport and scroll bars,
    // are placed by that box and not by the window.
    const QList<QWidget*> children =
        cleaner.window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) before << child->geometry();
    // Together the two steps ask for 100 pixels more width and 100 less height than at the start,
    // so the last comparison is made at a size that differs in both directions.
    cleaner.window->resize(cleaner.window->size() + QSize(300, 200));
    // Lets pending resize and layout events arrive. Without this a layout could still move the
    // controls after they had been compared.
    QCoreApplication::processEvents();
    cleaner.window->resize(cleaner.window->size() - QSize(200, 300));
    QCoreApplication::processEvents();
    for (int i = 0; i < children.size(); ++i) QCOMPARE(children[i]->geometry(), before[i]);
}

void frmDataCleanTest::aRunLogsNewestFirstAndShowsItsTimes() {
    Cleaner cleaner;
    cleaner.setConnection(cleaner.store(kOrders));
    cleaner.run(Prompts::Answer::Yes);

    // Read from the bottom, the log gives the order of removal: both foreign keys, then the
    // primary keys, then the index. PK_Cust has to wait because FK_Ord_Cust and FK_Ord_Payer refer
    // to it.
    QCOMPARE(cleaner.log(), kOrdersLog);
    const ScriptedPrompts::Call& question = cleaner.prompts->calls().front();
    QCOMPARE(question.text, kQuestion);
    QCOMPARE(question.icon, Prompts::Icon::Critical);
    QCOMPARE(question.buttons, Prompts::Buttons::YesNo);
    // Enter answers No: a key press alone never removes every key.
    QCOMPARE(question.defaultButton, Prompts::Answer::No);
    // The times depend on the clock, so the test asks just that both labels were filled.
    QVERIFY(!cleaner.label("lblStartTime").isEmpty());
    QVERIFY(!cleaner.label("lblEndTime").isEmpty());
    // The part after "Cleaner-orders-" changes from run to run, hence the wildcard. The count of
    // one also guards the scripts.first() calls below.
    const QStringList scripts = QDir(cleaner.folder.path()).entryList({"Cleaner-orders-*.sql"});
    QCOMPARE(scripts.size(), 1);
    // The window shows the path with the platform's separators, so the Qt path must be converted
    // before it is compared on Windows.
    const QString script =
        QDir::toNativeSeparators(QDir(cleaner.folder.path()).filePath(scripts.first()));
    // The label shows the beginning and the file name; the tool tip all of it.
    auto* remark = cleaner.get<QLabel>("lblRemark");
    QCOMPARE(remark->toolTip(), QStringLiteral("Start Processing... Undo script: ") + script);
    QVERIFY(remark->text().startsWith(QStringLiteral("Start Processing...")));
    QVERIFY2(remark->text().endsWith(scripts.first()), qPrintable(remark->text()));
    QCOMPARE(cleaner.messages(), QStringList{kDone + QStringLiteral("\r\nUndo script: ") + script});
    // An override cursor stays on Qt's stack until it is restored; a null result means the run
    // took its own off again.
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(cleaner.prompts->unanswered().isEmpty());

    // A second run starts a fresh log, finds nothing to remove and says only that it is done.
    cleaner.run(Prompts::Answer::Yes);
    QCOMPARE(cleaner.log(), QString());
    QCOMPARE(cleaner.label("lblRemark"), QStringLiteral("Start Processing..."));
    QCOMPARE(cleaner.messages().last(), kDone);
}

// No, or no connection text: not even the time labels change.
void frmDataCleanTest::noOrAnEmptyTextChangesNothing() {
    Cleaner cleaner;
    const QString text = cleaner.store(kOrders);
    cleaner.setConnection(text);
    // Marker texts in the labels and the log reveal a handler that clears or rewrites them before
    // it checks the answer and the text.
    cleaner.get<QLabel>("lblStartTime")->setText("start before");
    cleaner.get<QLabel>("lblEndTime")->setText("end before");
    cleaner.get<QPlainTextEdit>("Text1")->setPlainText("log before");
    // The file is compared byte for byte at the end, which catches a change to the database that
    // no control would show.
    const QByteArray before = qz7::test::fileBytes(cleaner.folder.filePath("orders.dat"));

    // Two separate reasons to stop: first a good connection with the answer No, then the answer
    // Yes with an empty connection.
    cleaner.run(Prompts::Answer::No);
    cleaner.setConnection(QString());
    cleaner.run(Prompts::Answer::Yes);

    QCOMPARE(cleaner.label("lblStartTime"), QStringLiteral("start before"));
    QCOMPARE(cleaner.label("lblEndTime"), QStringLiteral("end before"));
    QCOMPARE(cleaner.label("lblRemark"), QStringLiteral("Remark:"));
    QCOMPARE(cleaner.log(), QStringLiteral("log before"));
    // The question appears twice, so it is put even when the connection text is empty; that text
    // is looked at afterwards.
    QCOMPARE(cleaner.prompts->texts(ScriptedPrompts::Kind::Question),
             (QStringList{kQuestion, kQuestion}));
    QVERIFY(cleaner.messages().isEmpty());
    QCOMPARE(qz7::test::fileBytes(cleaner.folder.filePath("orders.dat")), before);
}

// What an earlier run left (its log, its undo script's remark) goes when the next one starts, so
// a failure on another database shows nothing of the first.
void frmDataCleanTest::aFailureKeepsTheLogAndLeavesTheEndTimeEmpty() {
    Cleaner cleaner;
    cleaner.get<QPlainTextEdit>("Text1")->setPlainText("an earlier run");
    cleaner.get<QLabel>("lblRemark")->setText("Start Processing... Undo script: earlier.sql");
    cleaner.get<QLabel>("lblEndTime")->setText("earlier end");
    // No such file is created. SQLite can create a missing database when it opens one, so this
    // also requires the window to report the file instead of starting an empty one.
    cleaner.setConnection(QStringLiteral("Provider=SQLite;Data Source=") +
                          cleaner.folder.filePath("gone.db"));
    cleaner.run(Prompts::Answer::Yes);

    // The earlier log is cleared before the source is opened, and the failure comes before any key
    // is removed, so nothing is left to show.
    QCOMPARE(cleaner.log(), QString());
    QVERIFY(cleaner.label("lblEndTime").isEmpty());
    QVERIFY(!cleaner.label("lblStartTime").isEmpty());
    // The label takes just the first line of the error message: section with 0, 0 returns the text
    // in front of the first line break.
    QCOMPARE(cleaner.label("lblRemark"),
             QStringLiteral("Stopped by an error: ") + cleaner.messages().first().section("\r\n", 0, 0));
    QCOMPARE(cleaner.messages().size(), 1);
    QVERIFY2(cleaner.messages().first().contains("gone.db"),
             qPrintable(cleaner.messages().first()));
    QCOMPARE(cleaner.prompts->calls().back().icon, Prompts::Icon::Critical);
    QVERIFY(!QApplication::overrideCursor());
}

// The run lets events through after every line: meanwhile no button works and the window stays.
void frmDataCleanTest::buttonsAndCloseAreHeldDuringARun() {
    Cleaner cleaner;
    cleaner.setConnection(cleaner.store(kOrders));
    cleaner.window->show();
    QStringList during;
    // A zero timer fires when events are next processed, which happens inside the run because the
    // click below does not return before its end. The window as context object drops the timer if
    // the window is destroyed.
    QTimer::singleShot(0, cleaner.window.get(), [&] {
        for (const char* name : {"cmdSelectSource", "cmdGenScript", "cmdClear", "cmdClose"})
            during << QStringLiteral("%1=%2")
                          .arg(QLatin1String(name))
                          .arg(cleaner.get<QPushButton>(name)->isEnabled());
        // In a QDialog Escape goes through reject() and not through a close event, so it is a way
        // out of its own beside the close() call below. close() returns false when the window
        // refuses.
        QTest::keyClick(cleaner.window.get(), Qt::Key_Escape);
        during << QStringLiteral("closed=%1").arg(cleaner.window->close());
        during << QStringLiteral("visible=%1").arg(cleaner.window->isVisible());
    });
    cleaner.run(Prompts::Answer::Yes);
    // The exact list also proves that the timer fired during the run: had it not, the list would
    // be empty. A disabled button is written as 0.
    QCOMPARE(during, (QStringList{"cmdSelectSource=0", "cmdGenScript=0", "cmdClear=0", "cmdClose=0",
                                  "closed=0", "visible=1"}));
    for (const char* name : {"cmdSelectSource", "cmdGenScript", "cmdClear", "cmdClose"})
        QVERIFY(cleaner.get<QPushButton>(name)->isEnabled());
    // The complete log shows that Escape and the refused close did not cut the run short.
    QCOMPARE(cleaner.log(), kOrdersLog);
    cleaner.press("cmdClose");
    QVERIFY(!cleaner.window->isVisible());
}

void frmDataCleanTest::clearListEmptiesTheLog() {
    Cleaner cleaner;
    cleaner.get<QPlainTextEdit>("Text1")->setPlainText("1 - 0 - T - Deleting FKEY F");
    // The start time is a marker: clearing the list must leave the labels of the last run alone.
    cleaner.get<QLabel>("lblStartTime")->setText("start");
    cleaner.press("cmdClear");
    QVERIFY(cleaner.log().isEmpty());
    QCOMPARE(cleaner.label("lblStartTime"), QStringLiteral("start"));
}

// The chosen text replaces the box's text and shows no password; Cancel keeps the old text.
void frmDataCleanTest::theDataLinkFillsTheConnectionText() {
    Cleaner cleaner;
    const QString chosen =
        QStringLiteral("Provider=PostgreSQL;Data Source=db;Initial Catalog=erp;Password=secret;");
    cleaner.prompts->answerDataLink(chosen);
    cleaner.press("cmdSelectSource");
    auto* box = cleaner.get<ConnectionBox>("txtConnectionString");
    QCOMPARE(box->text(), chosen);
    // The box keeps the full text for connecting, while its line editor holds a version without
    // the password. The two must not be mixed up when the text is read.
    QVERIFY(!box->editor()->text().contains("secret"));
    // An empty optional stands for Cancel, which is different from choosing an empty text.
    cleaner.prompts->answerDataLink(std::nullopt);
    cleaner.press("cmdSelectSource");
    QCOMPARE(box->text(), chosen);
    QVERIFY(cleaner.messages().isEmpty());
}

void frmDataCleanTest::aFailingDataLinkShowsItsError() {
    Cleaner cleaner(std::make_unique<FailingDataLink>());
    cleaner.setConnection(QStringLiteral("Provider=SQLite;Data Source=kept.db"));
    cleaner.press("cmdSelectSource");
    // The error's number, description and source each take a line. The connection text set before
    // the press must survive, because no new text was chosen.
    QCOMPARE(cleaner.messages(),
             QStringList{"Error #3706\r\nThe provider cannot be found.\r\nDataLinks"});
    QCOMPARE(cleaner.get<ConnectionBox>("txtConnectionString")->text(),
             QStringLiteral("Provider=SQLite;Data Source=kept.db"));
}

// QTEST_MAIN creates the QApplication that widgets need before a test slot can build its window.
QTEST_MAIN(frmDataCleanTest)
#include "frmDataClean_test.moc"
