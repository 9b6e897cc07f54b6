/*
 * Types a connection text whose password breaks off at an unquoted semicolon, presses one of two
 * buttons and checks that neither the box nor the error message gives any of it away.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "publisher/frmDataPublish.h"
#include "ui/ConnectionBox.h"
#include "ui/ScriptedPrompts.h"

using qz7::datatool::frmDataPublish;
using qz7::ui::ConnectionBox;
using qz7::ui::ScriptedPrompts;

// A connection text whose password holds an unquoted ';' cannot be read. Neither the box nor
// the message of either button shows any part of that password.
class frmDataPublishSecretsTest : public QObject {
    Q_OBJECT

private slots:
    void unreadablePasswordIsShownNowhere_data();
    void unreadablePasswordIsShownNowhere();
};

void frmDataPublishSecretsTest::unreadablePasswordIsShownNowhere_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("Generate Script") << "cmdGenScript";
    QTest::newRow("Check Table") << "cmdConnect";
}

void frmDataPublishSecretsTest::unreadablePasswordIsShownNowhere() {
    QFETCH(QString, button);
    QTemporaryDir folder;
    ScriptedPrompts prompts;
    frmDataPublish window(prompts, folder.path());
    auto* box = window.findChild<ConnectionBox*>("txtConnectionString");
    QVERIFY(box);

    box->editor()->selectAll();
    // "Provider=SQLite;" takes 16 characters and "Password=" 9, so the value starts at 26. Its
    // semicolon is character 29, and the text that cannot be read starts at 30, the position the
    // message must name.
    QTest::keyClicks(box->editor(), "Provider=SQLite;Password=Ab7;S3cr3tT4il;");
    // Return completes the typing; the editor is read for its masked text after that.
    QTest::keyClick(box->editor(), Qt::Key_Return);
    QCOMPARE(box->editor()->text(), QStringLiteral("Provider=SQLite;Password=********;"));

    QTest::mouseClick(window.findChild<QPushButton*>(button), Qt::LeftButton);
    const QStringList messages = prompts.texts(ScriptedPrompts::Kind::Message);
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains("character 30"), qPrintable(messages.first()));
    // Three-character pieces from both sides of the semicolon also catch a message that quotes
    // just a part.
    for (const char* part : {"Ab7", "S3c", "cr3", "T4i"})
        QVERIFY2(!messages.first().contains(part), qPrintable(messages.first()));
}

QTEST_MAIN(frmDataPublishSecretsTest)
#include "frmDataPublishSecrets_test.moc"
