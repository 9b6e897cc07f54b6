/*
 * Checks an edit box that shows a connection text with its passwords masked while text() still
 * gives the real one. The tests set a text or type into the editor key by key, then compare the
 * two sides: what the editor displays and what text() returns. A mask left in the display stands
 * for the password the box remembers, and a password typed over it takes its place. Return ends an
 * edit, and that is when a typed password is masked. Several tests pass through texts that cannot
 * be parsed, where the box must still keep passwords out of sight.
 */
#include <QLineEdit>
#include <QtTest>

#include "ui/ConnectionBox.h"

using qz7::ui::ConnectionBox;

namespace {

// Equal to kStoreDisplay except for the password, so one replacement applied to both gives a
// matching pair of typed and expected texts.
const QString kStoreText = QStringLiteral(
    "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/erp/QZ7DataTool.mdb;Jet OLEDB:Database "
    "Password=kd73518;");
// The mask is 8 stars whatever it covers. The password here has 7 characters, so the display does
// not give away its length.
const QString kStoreDisplay = QStringLiteral(
    "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/erp/QZ7DataTool.mdb;Jet OLEDB:Database "
    "Password=********;");

// Replaces the whole display the way a user does: select all, delete, type.
void retype(QLineEdit* editor, const QString& text) {
    editor->selectAll();
    // The field is empty before the first new key arrives, so the box has to remember its password
    // through an empty display and through every partly typed text.
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, text);
}

}  // namespace

// Qt Test runs a slot once for each row that the slot of the same name ending in _data provides.
class ConnectionBoxTest : public QObject {
    Q_OBJECT

private slots:
    void showsPasswordsMaskedAndKeepsTheRealText_data();
    void showsPasswordsMaskedAndKeepsTheRealText();
    void userEditsKeepOrReplaceThePassword_data();
    void userEditsKeepOrReplaceThePassword();
    void nestedPasswordIsKeptAcrossEdits();
    void typedPasswordIsHiddenWhenTheUserLeaves();
    void passwordTypedIntoAnUnreadableTextIsHiddenAndKept();
    void unreadableDisplayNeverHoldsThePassword();
    void clearEmptiesTextAndDisplay();
};

void ConnectionBoxTest::showsPasswordsMaskedAndKeepsTheRealText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QStringList>("secrets");

    QTest::newRow("Jet database password") << kStoreText << kStoreDisplay << QStringList{"kd73518"};
    // The key is matched without regard to case but displayed as it was written.
    QTest::newRow("Password, any letter case")
        << "Provider=QPSQL;Data Source=erp;User ID=sa;password=s3cret;"
        << "Provider=QPSQL;Data Source=erp;User ID=sa;password=********;" << QStringList{"s3cret"};
    // The quotes let the value contain a semicolon, and the mask replaces quotes and value
    // together. Pwd2 is not a password key, so its value stays visible.
    QTest::newRow("Pwd, quoted with a semicolon")
        << "Provider=MSDASQL;UID=u;PWD=\"a;b\";Pwd2=x"
        << "Provider=MSDASQL;UID=u;PWD=********;Pwd2=x" << QStringList{"a;b"};
    QTest::newRow("two passwords") << "Provider=X;Pwd=first;Jet OLEDB:Database Password=second"
                                   << "Provider=X;Pwd=********;Jet OLEDB:Database Password=********"
                                   << QStringList{"first", "second"};
    // The quoted value is a connection text of its own, in which braces enclose p;w. The inner
    // password is masked and the outer quotes stay.
    QTest::newRow("PWD of an ODBC string in Extended Properties")
        << "Provider=MSDASQL;Extended Properties=\"DSN=erp;UID=u;PWD={p;w}\""
        << "Provider=MSDASQL;Extended Properties=\"DSN=erp;UID=u;PWD=********\""
        << QStringList{"p;w"};
    // A text that cannot be read still shows no part of what may be its password.
    QTest::newRow("unreadable after a password")
        << "Provider=X;Password=Abc;SecretTail;"
        << "Provider=X;Password=********;" << QStringList{"Abc", "SecretTail"};
    // Nothing to hide: the text is shown exactly as given.
    QTest::newRow("no password") << "Provider=SQLite;Data Source=/x.db"
                                 << "Provider=SQLite;Data Source=/x.db" << QStringList{};
    // An empty value gets no mask, which would suggest that a password is set.
    QTest::newRow("empty password") << "Provider=X;Password=;"
                                    << "Provider=X;Password=;" << QStringList{};
    // The quote is never closed, so the text cannot be parsed, but it holds no password key and is
    // shown unchanged.
    QTest::newRow("unreadable") << "Provider=X;Data Source=\"open"
                                << "Provider=X;Data Source=\"open" << QStringList{};
}

void ConnectionBoxTest::showsPasswordsMaskedAndKeepsTheRealText() {
    QFETCH(QString, text);
    QFETCH(QString, display);
    QFETCH(QStringList, secrets);

    ConnectionBox box;
    box.setText(text);
    // Masking affects the display alone; text() must return exactly what was set.
    QCOMPARE(box.text(), text);
    QCOMPARE(box.editor()->text(), display);
    for (const QString& secret : secrets) QVERIFY(!box.editor()->text().contains(secret));
}

void ConnectionBoxTest::userEditsKeepOrReplaceThePassword_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");

    // QString(...) makes a copy because replace() changes the string it is called on and the
    // constants must stay as they are.
    QTest::newRow("Data Source edited, mask left in place")
        << QString(kStoreDisplay).replace("/erp/", "/other/")
        << QString(kStoreText).replace("/erp/", "/other/");
    QTest::newRow("new password typed over the mask")
        << QString(kStoreDisplay).replace("********", "n3wpass")
        << QString(kStoreText).replace("kd73518", "n3wpass");
    // The remembered password must still be found when the key changes from "Password" to
    // "PASSWORD", and the user's spelling is kept.
    QTest::newRow("key typed in another letter case")
        << QString(kStoreDisplay)
               .replace("Jet OLEDB:Database Password", "JET OLEDB:DATABASE PASSWORD")
        << QString(kStoreText)
               .replace("Jet OLEDB:Database Password", "JET OLEDB:DATABASE PASSWORD");
    // Without a password key in the typed text, the remembered password must not be added back.
    QTest::newRow("password part removed") << "Provider=SQLite;Data Source=/x.db"
                                           << "Provider=SQLite;Data Source=/x.db";
    QTest::newRow("everything deleted") << ""
                                        << "";
}

void ConnectionBoxTest::userEditsKeepOrReplaceThePassword() {
    QFETCH(QString, typed);
    QFETCH(QString, expected);

    ConnectionBox box;
    box.setText(kStoreText);
    retype(box.editor(), typed);
    // During typing the display stays as typed. A new password is readable until the edit ends,
    // since masking it earlier would change the text under the cursor.
    QCOMPARE(box.editor()->text(), typed);
    QCOMPARE(box.text(), expected);
}

void ConnectionBoxTest::nestedPasswordIsKeptAcrossEdits() {
    // Both passwords show the same mask, so the box has to put p;w back inside Extended Properties
    // and outer back at the end, not swap them.
    const QString text =
        QStringLiteral("Provider=MSDASQL;Extended Properties=\"DSN=erp;PWD={p;w}\";Password=outer");
    ConnectionBox box;
    box.setText(text);
    const QString display = box.editor()->text();
    retype(box.editor(), QString(display).replace("DSN=erp", "DSN=sales"));
    QCOMPARE(box.text(), QString(text).replace("DSN=erp", "DSN=sales"));
    // Return makes QLineEdit report the end of editing; after it neither password may be in the
    // display.
    QTest::keyClick(box.editor(), Qt::Key_Return);
    QVERIFY(!box.editor()->text().contains("p;w"));
    QVERIFY(!box.editor()->text().contains("outer"));
}

void ConnectionBoxTest::typedPasswordIsHiddenWhenTheUserLeaves() {
    ConnectionBox box;
    box.setText(kStoreText);
    retype(box.editor(), QString(kStoreDisplay).replace("********", "typedpw"));
    QTest::keyClick(box.editor(), Qt::Key_Return);

    // The display held typedpw before Return and now equals the display of the original text,
    // while text() has the new password.
    QCOMPARE(box.editor()->text(), kStoreDisplay);
    QCOMPARE(box.text(), QString(kStoreText).replace("kd73518", "typedpw"));

    // The new password is the one kept from now on.
    retype(box.editor(), QString(kStoreDisplay).replace("/erp/", "/next/"));
    QCOMPARE(box.text(),
             QString(kStoreText).replace("kd73518", "typedpw").replace("/erp/", "/next/"));
}

void ConnectionBoxTest::passwordTypedIntoAnUnreadableTextIsHiddenAndKept() {
    ConnectionBox box;
    // The semicolon is not quoted, so cd becomes a part without a key and the text cannot be
    // parsed.
    retype(box.editor(), "Provider=X;Password=ab;cd");
    QTest::keyClick(box.editor(), Qt::Key_Return);
    // The mask covers everything after "Password=" to the end, since cd may belong to the
    // password.
    QCOMPARE(box.editor()->text(), QStringLiteral("Provider=X;Password=********"));
    QCOMPARE(box.text(), QStringLiteral("Provider=X;Password=ab;cd"));

    retype(box.editor(), "Provider=Y;Password=********");
    // The mask now stands for the whole of ab;cd, so changing X to Y leaves the remembered value
    // complete.
    QCOMPARE(box.text(), QStringLiteral("Provider=Y;Password=ab;cd"));
}

void ConnectionBoxTest::unreadableDisplayNeverHoldsThePassword() {
    ConnectionBox box;
    box.setText(kStoreText);
    QLineEdit* editor = box.editor();
    // indexOf gives where "Data Source=" starts; adding its 12 characters gives the position just
    // before the path.
    const int afterDataSource =
        kStoreDisplay.indexOf("Data Source=") + int(qstrlen("Data Source="));

    editor->setCursorPosition(afterDataSource);
    // A quote opened here is never closed, which makes a readable text unreadable with a single
    // key.
    QTest::keyClicks(editor, "\"");
    // Confirms that the quote went in before the path; otherwise the checks below would prove
    // nothing.
    QVERIFY(editor->text().contains("=\"/erp/"));
    // While the text is unreadable, text() does not put the password back for the mask either.
    QVERIFY(!box.text().contains("kd73518"));
    QVERIFY(!editor->text().contains("kd73518"));
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY(!editor->text().contains("kd73518"));

    // Readable again: the remembered password comes back.
    editor->setCursorPosition(afterDataSource + 1);
    // The cursor is just behind the quote, so Backspace removes exactly that character.
    QTest::keyClick(editor, Qt::Key_Backspace);
    QCOMPARE(editor->text(), kStoreDisplay);
    QCOMPARE(box.text(), kStoreText);
}

void ConnectionBoxTest::clearEmptiesTextAndDisplay() {
    ConnectionBox box;
    box.setText(kStoreText);
    box.clear();
    // Qt treats a null and an empty QString as equal, so either passes.
    QCOMPARE(box.text(), QString());
    QCOMPARE(box.editor()->text(), QString());
    // Nothing remembered survives: a mask typed now is taken literally.
    retype(box.editor(), "Provider=X;Pwd=********;");
    QCOMPARE(box.text(), QStringLiteral("Provider=X;Pwd=********;"));
}

// Supplies main() and the application object that the line edit needs.
QTEST_MAIN(ConnectionBoxTest)
#include "ConnectionBox_test.moc"
