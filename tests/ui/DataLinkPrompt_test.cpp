/*
 * Checks the data link dialog from plain text up to real use: first the connection text built from
 * a set of fields, then the dialog's boxes and buttons, then a connection to a real encrypted
 * store, and last the dialog as QtPrompts opens it. Most dialog cases hand in ScriptedPrompts,
 * which records messages instead of opening them, so a click returns at once and the test reads
 * the calls. Where a real modal dialog opens, whenShown must be armed before the blocking call.
 * The store is made once in initTestCase and shared by the later cases, which only open it.
 */
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "db/ConnectionText.h"
#include "db/Error.h"
#include "db/Open.h"
#include "db/sqlcipher/SqlCipherConnection.h"
#include "ui/DataLinkPrompt.h"
#include "ui/DataLinkText.h"
#include "ui/QtPrompts.h"
#include "ui/ScriptedPrompts.h"

using qz7::ui::DataLinkFields;
using qz7::ui::DataLinkPrompt;
using qz7::ui::DataLinkProvider;
using qz7::ui::Prompts;
using qz7::ui::QtPrompts;
using qz7::ui::ScriptedPrompts;

// Lets QTestLib keep the enum in a test table and QFETCH read it back. The macro specializes a Qt
// template, so it has to stand at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(DataLinkProvider)

namespace {

const QString kTitle = QStringLiteral("QZ7 Data Tool V.1.0.41");
const QString kJet = QStringLiteral("Jet OLEDB:Database Password");
// A password the text syntax would misread if it were written unquoted.
const QString kTrickyPassword = QStringLiteral("kd;73\"51'8");

// Every box and button that belongs to some provider's fields.
const QStringList kFieldWidgets{QStringLiteral("txtFile"),     QStringLiteral("cmdBrowse"),
                                QStringLiteral("txtServer"),   QStringLiteral("txtPort"),
                                QStringLiteral("txtDatabase"), QStringLiteral("txtUser"),
                                QStringLiteral("txtPassword"), QStringLiteral("txtDsn")};

// Runs handle on the modal dialog of type Dialog once it is shown; handle must close it.
template <typename Dialog>
void whenShown(std::function<void(Dialog*)> handle) {
    // A modal dialog blocks its caller, so the test can't act on it after the call. The timer is
    // started beforehand and fires from inside the dialog's own event loop. It has no parent and
    // deletes itself once the dialog is found.
    auto* timer = new QTimer;
    timer->setInterval(10);
    // Both are captured by value because whenShown returns long before the first tick. What handle
    // itself captures by reference must still live when the dialog opens.
    QObject::connect(timer, &QTimer::timeout, [timer, handle] {
        // The cast gives null when no modal dialog is open and also when the open one has another
        // type, so the timer just waits for the next tick.
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        // Stopped before handle runs, since handle can process events and a further tick would
        // call it a second time. deleteLater is used because the timer is still emitting its own
        // signal here.
        timer->stop();
        timer->deleteLater();
        handle(dialog);
    });
    timer->start();
}

// Finds a widget by object name at any depth below the dialog. A missing name ends the whole test
// program: a QVERIFY here could only leave this helper, and callers use the result without a null
// check.
template <typename W>
W* child(QWidget* dialog, const QString& name) {
    auto* widget = dialog->findChild<W*>(name);
    if (!widget) qFatal("no widget %s", qPrintable(name));
    return widget;
}

// Picks the provider by the number stored with the entry, not by its label or position, so the
// list can be reworded or reordered. An entry without that number would give index -1, which
// selects nothing.
void choose(QWidget* dialog, DataLinkProvider provider) {
    auto* box = child<QComboBox>(dialog, QStringLiteral("cboProvider"));
    box->setCurrentIndex(box->findData(static_cast<int>(provider)));
}

// Replaces the text of a box through key events, so a validator can refuse characters as it does
// for a user; setText() would bypass it.
void type(QWidget* dialog, const QString& box, const QString& text) {
    auto* edit = child<QLineEdit>(dialog, box);
    edit->clear();
    QTest::keyClicks(edit, text);
}

// Runs the button's clicked handlers before it returns. This works on a dialog that was not shown,
// but a disabled button ignores it.
void click(QWidget* dialog, const QString& button) {
    child<QPushButton>(dialog, button)->click();
}

// Sets just the three values the file provider uses and leaves the others at their defaults.
// Building expected and entered fields with the same helper keeps them equal.
DataLinkFields storeFields(const QString& path, const QString& password) {
    DataLinkFields fields;
    fields.provider = DataLinkProvider::File;
    fields.file = path;
    fields.password = password;
    return fields;
}

// How many open descriptors of this process refer to path.
int openDescriptorsOf(const QString& path) {
    // The links under /proc name the real file, so symbolic links in path must be resolved first,
    // for instance when the temporary folder is reached through one.
    const QString target = QFileInfo(path).canonicalFilePath();
    int count = 0;
    // One link per open descriptor of this process. This is Linux specific: without /proc the list
    // is empty and the count stays 0.
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
        if (fd.symLinkTarget() == target) ++count;
    return count;
}

}  // namespace

// QTestLib runs initTestCase first and then the private slots in the order declared here. A slot
// ending in _data fills the table for the slot of the same name, which then runs once per row.
class DataLinkPromptTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void textPerProvider_data();
    void textPerProvider();
    void textKeepsEveryValueAsTyped_data();
    void textKeepsEveryValueAsTyped();
    void errorMessageHasNumberDescriptionAndSource();

    void dialogIsNamedAndHidesThePassword();
    void choosingAProviderShowsOnlyItsFields_data();
    void choosingAProviderShowsOnlyItsFields();
    void typedBoxesMakeTheText();
    void browseFillsTheFileBox();
    void altKeysReachTheirBoxes();
    void okWithoutADataSourceSaysWhichBox_data();
    void okWithoutADataSourceSaysWhichBox();

    void testConnectionOnAStore_data();
    void testConnectionOnAStore();
    void testConnectionLeavesTheFileClosed();

    void qtPromptsShowTheDialog_data();
    void qtPromptsShowTheDialog();

private:
    // Deletes the folder and the store in it when the test object goes away.
    QTemporaryDir folder_;
    // A real store, its folder and name with blanks, keyed with kTrickyPassword.
    QString storePath_;
};

void DataLinkPromptTest::initTestCase() {
    // A failed check in initTestCase makes QTestLib skip the remaining cases, so they can rely on
    // storePath_ naming a keyed store.
    QVERIFY(folder_.isValid());
    // The temporary folder starts out empty, and opening a database does not create missing
    // folders.
    QVERIFY(QDir(folder_.path()).mkpath(QStringLiteral("My Stores")));
    storePath_ = folder_.filePath(QStringLiteral("My Stores/QZ7 Alerter.dat"));
    qz7::db::SqlCipherConnection store(storePath_, kTrickyPassword,
                                       qz7::db::SqlCipherConnection::Mode::CreateNew);
    // SQLite leaves a new file empty until something is written. Creating a table puts encrypted
    // pages on disk, so a wrong key can be told from the right one later.
    store.execute(QStringLiteral("CREATE TABLE QZ7TAlerterTask (TALTID INTEGER PRIMARY KEY)"));
}

// Each row gives server, port and database plus the complete text expected from them. The order of
// the columns must match the order in which row streams its values.
void DataLinkPromptTest::textPerProvider_data() {
    QTest::addColumn<DataLinkProvider>("provider");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("text");
    const auto row = [](const char* name, DataLinkProvider provider, const char* server,
                        const char* port, const char* database, const char* text) {
        QTest::newRow(name) << provider << QString::fromUtf8(server) << QString::fromUtf8(port)
                            << QString::fromUtf8(database) << QString::fromUtf8(text);
    };
    using P = DataLinkProvider;
    // Every row also fills user "sa", password "pw", file "/x/a.mdb" and DSN "D": a provider must
    // take only its own fields.
    row("PostgreSQL", P::PostgreSql, "db.local", "5433", "erp",
        "Provider=PostgreSQL;Data Source=db.local;Port=5433;Initial Catalog=erp;User ID=sa;"
        "Password=pw;");
    // Blanks around server and port are trimmed: \" db.local \" and \" 5433 \" give the same text
    // as the row above.
    row("PostgreSQL, blanks around server and port", P::PostgreSql, " db.local ", " 5433 ", "erp",
        "Provider=PostgreSQL;Data Source=db.local;Port=5433;Initial Catalog=erp;User ID=sa;"
        "Password=pw;");
    // An empty port drops the whole Port entry rather than leaving \"Port=;\".
    row("MySQL without port", P::MySql, "127.0.0.1", "", "erp",
        "Provider=MySQL;Data Source=127.0.0.1;Initial Catalog=erp;User ID=sa;Password=pw;");
    // Firebird has no entries of its own for port and database. All three parts go into the data
    // source as host/port:path, so \"fb\", \"3051\" and \"/data/ERP.FDB\" become
    // \"fb/3051:/data/ERP.FDB\".
    row("Firebird host and port", P::Firebird, "fb", "3051", "/data/ERP.FDB",
        "Provider=Firebird;Data Source=fb/3051:/data/ERP.FDB;User ID=sa;Password=pw;");
    // Without a port the slash goes too. The first colon ends the host, and the one after the
    // drive letter belongs to the path.
    row("Firebird host only", P::Firebird, "fb", "", "C:\\data\\ERP.FDB",
        "Provider=Firebird;Data Source=fb:C:\\data\\ERP.FDB;User ID=sa;Password=pw;");
    // With neither host nor port the path stands alone, without a leading colon.
    row("Firebird local file", P::Firebird, "", "", "/data/ERP.FDB",
        "Provider=Firebird;Data Source=/data/ERP.FDB;User ID=sa;Password=pw;");
    // A port can't stand without a host in this form, so localhost is filled in.
    row("Firebird port without host", P::Firebird, "", "3051", "/data/ERP.FDB",
        "Provider=Firebird;Data Source=localhost/3051:/data/ERP.FDB;User ID=sa;Password=pw;");
    // SQL Server takes the port after a comma in the data source, not as a separate entry.
    row("SQL Server with port", P::SqlServer, "sql01", "1434", "QZ7",
        "Provider=SQLOLEDB;Data Source=sql01,1434;Initial Catalog=QZ7;User ID=sa;Password=pw;");
    row("SQL Server instance without port", P::SqlServer, "sql01\\ERP", "", "QZ7",
        "Provider=SQLOLEDB;Data Source=sql01\\ERP;Initial Catalog=QZ7;User ID=sa;Password=pw;");
    // ODBC uses other key names, UID and PWD, and takes no server, port or database: the values
    // \"ignored\" and \"1\" must not show up.
    row("ODBC", P::Odbc, "ignored", "1", "ignored", "Provider=MSDASQL;DSN=D;UID=sa;PWD=pw;");
    // The file provider has no user entry, so \"sa\" disappears, and the password goes under the
    // Jet key instead of \"Password\".
    row("Jet file", P::File, "ignored", "1", "ignored",
        "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/x/a.mdb;Jet OLEDB:Database Password=pw;");
}

void DataLinkPromptTest::textPerProvider() {
    QFETCH(DataLinkProvider, provider);
    QFETCH(QString, server);
    QFETCH(QString, port);
    QFETCH(QString, database);
    QFETCH(QString, text);
    DataLinkFields fields;
    fields.provider = provider;
    fields.server = server;
    fields.port = port;
    fields.database = database;
    fields.user = QStringLiteral("sa");
    fields.password = QStringLiteral("pw");
    fields.file = QStringLiteral("/x/a.mdb");
    fields.dsn = QStringLiteral("D");
    // Comparing the whole text also pins the order of the entries and the closing semicolon.
    QCOMPARE(qz7::ui::dataLinkText(fields), text);
}

void DataLinkPromptTest::textKeepsEveryValueAsTyped_data() {
    QTest::addColumn<DataLinkProvider>("provider");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("text");
    const auto row = [](const char* name, DataLinkProvider provider, const QString& user,
                        const QString& password, const char* text) {
        QTest::newRow(name) << provider << user << password << QString::fromUtf8(text);
    };
    using P = DataLinkProvider;
    // The semicolon would end the value, so it is put in double quotes, and a double quote inside
    // is doubled while the single quote stays: kd;73\"51'8 becomes \"kd;73\"\"51'8\". Blanks
    // inside the path need no quotes.
    row("Jet, path with blanks, password with ';' and quotes", P::File, "", kTrickyPassword,
        "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/home/erp/My Stores/QZ7 Alerter.dat;"
        "Jet OLEDB:Database Password=\"kd;73\"\"51'8\";");
    // Without a password the entry is left out altogether.
    row("Jet, no password", P::File, "", "",
        "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/home/erp/My Stores/QZ7 Alerter.dat;");
    // A quote as the first character would be read as the start of a quoted value, so such a
    // password is quoted although it holds no semicolon.
    row("PostgreSQL, password that starts with a quote", P::PostgreSql, "u", "'quoted",
        "Provider=PostgreSQL;Data Source=h;User ID=u;Password=\"'quoted\";");
    // Unlike server and port, a password is not trimmed. The quotes keep its outer blanks, which a
    // reader could otherwise drop.
    row("ODBC, password with outer blanks and '='", P::Odbc, "u", " a=b ",
        "Provider=MSDASQL;DSN=ERP Sales;UID=u;PWD=\" a=b \";");
    row("MySQL, user with ';'", P::MySql, "erp;sa", "pw",
        "Provider=MySQL;Data Source=h;User ID=\"erp;sa\";Password=pw;");
}

void DataLinkPromptTest::textKeepsEveryValueAsTyped() {
    QFETCH(DataLinkProvider, provider);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, text);
    DataLinkFields fields;
    fields.provider = provider;
    fields.file = QStringLiteral("/home/erp/My Stores/QZ7 Alerter.dat");
    fields.server = QStringLiteral("h");
    fields.dsn = QStringLiteral("ERP Sales");
    fields.user = user;
    fields.password = password;
    QCOMPARE(qz7::ui::dataLinkText(fields), text);

    // The connection layer reads back exactly what was typed.
    const auto parsed = qz7::db::ConnectionText::parse(text);
    // Compared for the file provider alone, because the other rows carry a server or a DSN instead
    // of a path.
    if (provider == DataLinkProvider::File) QCOMPARE(parsed.dataSource(), fields.file);
    // Two key names are given because ODBC text says UID where the server providers say User ID.
    // The file rows have neither and expect an empty user.
    QCOMPARE(parsed.valueOf({QStringLiteral("User ID"), QStringLiteral("UID")}), user);
    QCOMPARE(parsed.valueOf(qz7::db::ConnectionText::passwordKeys()), password);
}

// Pins the layout of an error message: number, description and source on three lines parted by CR
// LF. The form check in testConnectionOnAStore relies on the same layout.
void DataLinkPromptTest::errorMessageHasNumberDescriptionAndSource() {
    const qz7::db::Error error(3031, QStringLiteral("Not a valid password."),
                               QStringLiteral("Store /x/QZ7Alerter.dat"));
    QCOMPARE(qz7::ui::dataLinkErrorMessage(error),
             QStringLiteral("Error #3031\r\nNot a valid password.\r\nStore /x/QZ7Alerter.dat"));
}

void DataLinkPromptTest::dialogIsNamedAndHidesThePassword() {
    // Declared before the dialog so that it is destroyed after it; the dialog reports its messages
    // through this object.
    ScriptedPrompts prompts;
    DataLinkPrompt dialog(prompts, kTitle);
    QCOMPARE(dialog.objectName(), QStringLiteral("DataLinkPrompt"));
    QVERIFY(dialog.windowTitle().contains(QStringLiteral("Data Link Properties")));
    QVERIFY(dialog.windowTitle().contains(kTitle));
    // The mode changes only what is drawn: text() still returns the real password, so the
    // connection text is not affected.
    QCOMPARE(child<QLineEdit>(&dialog, QStringLiteral("txtPassword"))->echoMode(),
             QLineEdit::Password);
}

void DataLinkPromptTest::choosingAProviderShowsOnlyItsFields_data() {
    QTest::addColumn<DataLinkProvider>("provider");
    QTest::addColumn<QStringList>("shown");
    using P = DataLinkProvider;
    // The four server providers share one set of boxes, port included, even where the text later
    // folds the port into the data source.
    const QStringList server{QStringLiteral("txtServer"), QStringLiteral("txtPort"),
                             QStringLiteral("txtDatabase"), QStringLiteral("txtUser"),
                             QStringLiteral("txtPassword")};
    QTest::newRow("file") << P::File
                          << QStringList{QStringLiteral("txtFile"), QStringLiteral("cmdBrowse"),
                                         QStringLiteral("txtPassword")};
    QTest::newRow("PostgreSQL") << P::PostgreSql << server;
    QTest::newRow("MySQL") << P::MySql << server;
    QTest::newRow("Firebird") << P::Firebird << server;
    QTest::newRow("SQL Server") << P::SqlServer << server;
    QTest::newRow("ODBC") << P::Odbc
                          << QStringList{QStringLiteral("txtDsn"), QStringLiteral("txtUser"),
                                         QStringLiteral("txtPassword")};
}

void DataLinkPromptTest::choosingAProviderShowsOnlyItsFields() {
    QFETCH(DataLinkProvider, provider);
    QFETCH(QStringList, shown);
    ScriptedPrompts prompts;
    DataLinkPrompt dialog(prompts, kTitle);
    // Children of a window that is not shown report isVisible() as false, so without this the
    // boxes that should be seen would fail.
    dialog.show();
    // Through every other provider first, so a box left over from an earlier choice shows up.
    for (DataLinkProvider other : qz7::ui::dataLinkProviders()) choose(&dialog, other);
    choose(&dialog, provider);
    // One comparison covers both directions: a listed widget must be visible and an unlisted one
    // hidden. The name is passed on so a failure tells which widget it was.
    for (const QString& name : kFieldWidgets)
        QVERIFY2(child<QWidget>(&dialog, name)->isVisible() == shown.contains(name),
                 qPrintable(name));
}

void DataLinkPromptTest::typedBoxesMakeTheText() {
    ScriptedPrompts prompts;
    DataLinkPrompt dialog(prompts, kTitle);
    dialog.show();
    choose(&dialog, DataLinkProvider::PostgreSql);
    type(&dialog, QStringLiteral("txtServer"), QStringLiteral("db.local"));
    // The port box takes digits only.
    type(&dialog, QStringLiteral("txtPort"), QStringLiteral("5433x"));
    type(&dialog, QStringLiteral("txtDatabase"), QStringLiteral("erp"));
    type(&dialog, QStringLiteral("txtUser"), QStringLiteral("sa"));
    type(&dialog, QStringLiteral("txtPassword"), kTrickyPassword);
    // The boxes are full at this point, but only OK may turn them into an answer.
    QCOMPARE(dialog.answer(), std::nullopt);  // not accepted yet
    click(&dialog, QStringLiteral("cmdOK"));
    QCOMPARE(dialog.answer(), std::optional<QString>(QStringLiteral(
                                  "Provider=PostgreSQL;Data Source=db.local;Port=5433;Initial "
                                  "Catalog=erp;User ID=sa;Password=\"kd;73\"\"51'8\";")));
    QVERIFY(prompts.calls().empty());
}

void DataLinkPromptTest::browseFillsTheFileBox() {
    ScriptedPrompts prompts;
    DataLinkPrompt dialog(prompts, kTitle);
    dialog.show();
    // Armed before the click on cmdBrowse, which does not return until the file dialog is closed.
    whenShown<QFileDialog>([this](QFileDialog* files) {
        // fileNameEdit is the name box inside Qt's own file dialog, found by its internal object
        // name.
        if (auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(storePath_);
        // QFileDialog makes accept() protected. Called through QDialog it is public, and being
        // virtual it still runs the file dialog's version.
        static_cast<QDialog*>(files)->accept();
    });
    click(&dialog, QStringLiteral("cmdBrowse"));
    QCOMPARE(child<QLineEdit>(&dialog, QStringLiteral("txtFile"))->text(),
             QDir::toNativeSeparators(storePath_));
}

// Each label's Alt key puts the focus into its box, the file box beside its button too.
void DataLinkPromptTest::altKeysReachTheirBoxes() {
    ScriptedPrompts prompts;
    DataLinkPrompt dialog(prompts, kTitle);
    dialog.show();
    // focusWidget() is null while no window of the application is active, so the focus checks
    // below need an active window.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // No provider is chosen first, so these keys also depend on the dialog opening with the file
    // fields visible.
    const std::pair<Qt::Key, const char*> keys[] = {{Qt::Key_F, "txtFile"}, {Qt::Key_W, "txtPassword"}};
    for (const auto& [key, box] : keys) {
        QTest::keyClick(&dialog, key, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(&dialog, QLatin1String(box)));
    }
}

void DataLinkPromptTest::okWithoutADataSourceSaysWhichBox_data() {
    QTest::addColumn<DataLinkProvider>("provider");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("message");
    QTest::newRow("file") << DataLinkProvider::File << "txtFile"
                          << "Database file is empty: the connection text needs it.";
    QTest::newRow("PostgreSQL") << DataLinkProvider::PostgreSql << "txtServer"
                                << "Server is empty: the connection text needs it.";
    // For Firebird the path is the required part, since an empty server means a local file. The
    // box is therefore txtDatabase, not txtServer.
    QTest::newRow("Firebird") << DataLinkProvider::Firebird << "txtDatabase"
                              << "Database file is empty: the connection text needs it.";
    QTest::newRow("ODBC") << DataLinkProvider::Odbc << "txtDsn"
                          << "Data source (DSN) is empty: the connection text needs it.";
}

// OK with the box naming the data source empty (or blank) keeps the dialog open on that box.
void DataLinkPromptTest::okWithoutADataSourceSaysWhichBox() {
    QFETCH(DataLinkProvider, provider);
    QFETCH(QString, box);
    QFETCH(QString, message);
    ScriptedPrompts prompts;
    DataLinkPrompt dialog(prompts, kTitle);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    choose(&dialog, provider);
    // A filled user box does not make up for the missing data source.
    type(&dialog, QStringLiteral("txtUser"), QStringLiteral("sa"));
    type(&dialog, box, QStringLiteral("  "));
    click(&dialog, QStringLiteral("cmdOK"));
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.answer(), std::nullopt);
    // Comparing with a list of one also fails if the same click gives a second message.
    QCOMPARE(prompts.texts(ScriptedPrompts::Kind::Message), QStringList{message});
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(&dialog, box));

    // Filling this one box is enough: PostgreSQL, for example, is accepted with port and database
    // still empty.
    type(&dialog, box, QStringLiteral("source"));
    click(&dialog, QStringLiteral("cmdOK"));
    QVERIFY(dialog.answer().has_value());
}

void DataLinkPromptTest::testConnectionOnAStore_data() {
    QTest::addColumn<QString>("file");  // in the test folder
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");  // the whole message, or the start of an error message
    QTest::newRow("right password")
        << "My Stores/QZ7 Alerter.dat" << kTrickyPassword << "Test connection succeeded.";
    // This password holds a semicolon and a quote as well, so it has to survive the quoting to
    // fail as a wrong key and not as misread text.
    QTest::newRow("wrong password") << "My Stores/QZ7 Alerter.dat"
                                    << "Wr0ng;pass'word"
                                    << "Error #3031\r\n";
    QTest::newRow("no password") << "My Stores/QZ7 Alerter.dat"
                                 << ""
                                 << "Error #3031\r\n";
    // The password is right here, so the number reported can only come from the missing file.
    QTest::newRow("missing file") << "My Stores/QZ7Missing.dat" << kTrickyPassword
                                  << "Error #3044\r\n";
}

void DataLinkPromptTest::testConnectionOnAStore() {
    QFETCH(QString, file);
    QFETCH(QString, password);
    QFETCH(QString, message);
    ScriptedPrompts prompts;
    DataLinkPrompt dialog(prompts, kTitle);
    dialog.setFields(storeFields(folder_.filePath(file), password));
    click(&dialog, QStringLiteral("cmdTest"));

    // Exactly one message per click. A failed check returns at once, so front() below is not
    // reached with an empty list.
    QCOMPARE(prompts.calls().size(), size_t(1));
    const ScriptedPrompts::Call& shown = prompts.calls().front();
    QCOMPARE(shown.kind, ScriptedPrompts::Kind::Message);
    // The success text is fixed and compared whole. Error rows give only the start, and the rest
    // is checked by form.
    if (!message.startsWith(QStringLiteral("Error #"))) {
        QCOMPARE(shown.text, message);
        QCOMPARE(shown.icon, Prompts::Icon::Information);
        return;
    }
    QVERIFY2(shown.text.startsWith(message), qPrintable(shown.text));
    // "Error #", number, CR LF, description, CR LF, source: three lines, none of them empty.
    static const QRegularExpression form(
        QStringLiteral("^Error #\\d+\\r\\n[^\\r\\n]+\\r\\n[^\\r\\n]+$"));
    QVERIFY2(form.match(shown.text).hasMatch(), qPrintable(shown.text));
    // The store's real password must not appear even when another one was tried.
    QVERIFY(!shown.text.contains(kTrickyPassword));
    // Every string contains the empty string, so without this condition the row without a password
    // would fail.
    if (!password.isEmpty()) QVERIFY(!shown.text.contains(password));
    // A failed test leaves the dialog open with everything the user typed.
    QCOMPARE(dialog.fields().password, password);
}

void DataLinkPromptTest::testConnectionLeavesTheFileClosed() {
    ScriptedPrompts prompts;
    DataLinkPrompt dialog(prompts, kTitle);
    dialog.setFields(storeFields(storePath_, kTrickyPassword));
    qz7::db::closeIdleConnections();  // nothing pooled from earlier cases may hide a kept
                                      // connection
    const int before = openDescriptorsOf(storePath_);
    click(&dialog, QStringLiteral("cmdTest"));
    // Checked before the descriptors: had the store not been opened at all, the counts would match
    // and prove nothing.
    QCOMPARE(prompts.texts(ScriptedPrompts::Kind::Message),
             QStringList{QStringLiteral("Test connection succeeded.")});
    // Compared with the count before the click and not with 0, so only what the test connection
    // itself left open matters.
    QCOMPARE(openDescriptorsOf(storePath_), before);
}

void DataLinkPromptTest::qtPromptsShowTheDialog_data() {
    QTest::addColumn<QString>("button");  // how the user leaves the dialog
    QTest::addColumn<bool>("accepted");
    QTest::newRow("OK") << "cmdOK" << true;
    QTest::newRow("Cancel") << "cmdCancel" << false;
    QTest::newRow("Escape") << "" << false;
}

void DataLinkPromptTest::qtPromptsShowTheDialog() {
    QFETCH(QString, button);
    QFETCH(bool, accepted);
    QString title;
    // Capturing by reference works because dataLink() blocks until this handler has closed the
    // dialog, while the locals are still alive.
    whenShown<DataLinkPrompt>([&](DataLinkPrompt* dialog) {
        title = dialog->windowTitle();
        // Filled in for Cancel and Escape as well, which shows that leaving that way drops
        // complete fields.
        dialog->setFields(storeFields(storePath_, kTrickyPassword));
        if (button.isEmpty())
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            click(dialog, button);
    });
    QtPrompts prompts(kTitle);
    const std::optional<QString> text = prompts.dataLink();
    QVERIFY(title.contains(kTitle));
    if (!accepted) {
        QCOMPARE(text, std::nullopt);
        return;
    }
    // The text must equal what dataLinkText() gives for the same fields, so the way through the
    // real dialog adds or loses nothing.
    QCOMPARE(text, std::optional<QString>(
                       qz7::ui::dataLinkText(storeFields(storePath_, kTrickyPassword))));
}

// Creates the QApplication the widgets need and runs the slots. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(DataLinkPromptTest)
#include "DataLinkPrompt_test.moc"
