/*
 * Tests how qz7 takes connection texts and passwords from an argument, a file or standard input,
 * and what it refuses. The first tests drive OptionValues directly, with a text stream over a
 * string as standard input. One test then starts the built program, whose path comes from the
 * QZ7_PROGRAM macro, because devices and endless input have to be seen on a real process. The
 * ConnectionFile tests run whole publish commands in-process against stores that SetUp makes in a
 * temporary folder, and compare exit status, messages and the script written. Along the way they
 * check that no part of a password reaches the output.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include "OptionValues.h"
#include "Qz7Command.h"
#include "Qz7Run.h"
#include "TestSupport.h"
#include "db/Open.h"
#include "store/StoreConnection.h"
#include "store/StoreFiles.h"
#include "store/StorePassword.h"
#include "store/StoreSchema.h"

using namespace qz7;
using cli::OptionValues;
using test::Outcome;
using test::runQz7;
using test::TempFolder;

namespace {

// Replaces what the file held. The bytes are complete on disk when the function returns, because
// QFile closes in its destructor. A failed open ends only this helper: ASSERT_TRUE returns from
// the function it stands in, so the calling test goes on with its failure recorded.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(OptionValues, FileFormsReadTheFileOrStandardInput) {
    TempFolder folder;
    writeFile(folder.file("crlf.txt"), "Provider=X;Password=p;\r\n");
    writeFile(folder.file("bom.txt"), "\xEF\xBB\xBFProvider=Y\n");
    writeFile(folder.file("empty.txt"), "\n");
    // One line end, LF or CRLF, and a leading UTF-8 byte order mark are not part of a value read
    // through the -file form: "\xEF\xBB\xBFProvider=Y\n" gives "Provider=Y". A file holding just
    // "\n" is therefore as empty as no input at all, and both are refused instead of giving an
    // empty text. Quotes and ';' pass through unchanged.
    const struct {
        const char* arg;
        QString given;
        QString input;
        std::optional<QString> value;
        const char* complaint;
    } cases[] = {
        {"--connection", "Provider=Z\n", "", "Provider=Z\n", ""},  // the text itself, untouched
        {"--connection-file", folder.file("crlf.txt"), "", "Provider=X;Password=p;", ""},
        {"--connection-file", folder.file("bom.txt"), "", "Provider=Y", ""},
        {"--connection-file", "-", "Provider=S;Pwd=\"a;b\"\n", "Provider=S;Pwd=\"a;b\"", ""},
        {"--connection-file", folder.file("empty.txt"), "", std::nullopt,
         "empty.txt holds no text"},
        {"--connection-file", "-", "", std::nullopt,
         "--connection-file: standard input holds no text"},
        {"--connection-file", folder.file("none.txt"), "", std::nullopt,
         "--connection-file: cannot read "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.arg) + " " + c.given.toStdString());
        QString input = c.input;
        // QTextStream keeps a pointer to this string and needs it writable, so each case works on
        // its own copy, declared before the stream in order to outlive it.
        QTextStream in(&input);
        OptionValues values(in);
        EXPECT_EQ(values.take(QLatin1String(c.arg), QStringLiteral("--connection"), c.given),
                  c.value);
        // Only a part of the message is compared, as the temporary folder's path differs from run
        // to run.
        EXPECT_TRUE(values.complaint().contains(QLatin1String(c.complaint)))
            << values.complaint().toStdString();
    }
}

// Future options that take connection texts (--from, --to) share standard input with nothing.
TEST(OptionValues, StandardInputServesOneOptionOnly) {
    QString input = QStringLiteral("Provider=A\n");
    QTextStream in(&input);
    // Both takes must go through the same object: it remembers that --from-file has used standard
    // input and can name both options in the complaint.
    OptionValues values(in);
    EXPECT_EQ(
        values.take(QStringLiteral("--from-file"), QStringLiteral("--from"), QStringLiteral("-")),
        QStringLiteral("Provider=A"));
    EXPECT_EQ(values.take(QStringLiteral("--to-file"), QStringLiteral("--to"), QStringLiteral("-")),
              std::nullopt);
    EXPECT_EQ(values.complaint(),
              QStringLiteral("--from-file and --to-file cannot both read standard input"));
    // Whether the -file form counts as a name of the option depends on the last argument: true
    // accepts --to-file for --to, false leaves --out-file unknown for --out.
    EXPECT_TRUE(OptionValues::names(QStringLiteral("--to-file"), QStringLiteral("--to"), true));
    EXPECT_FALSE(OptionValues::names(QStringLiteral("--out-file"), QStringLiteral("--out"), false));
}

TEST(OptionValues, PasswordsComeFromTheArgumentOrOneLineOfInput) {
    // An argument is used up only when it is a value or "-", and i then moves to 1. With no
    // argument, or with another option such as --sample behind it, i stays at 0, so the caller
    // still sees that option, and the password is read from input. Just the line end is cut: " s
    // e;c " keeps its outer spaces, and "rest" on the second line is left out.
    const struct {
        QStringList args;
        QString input;
        std::optional<QString> value;
        int next;  // where i stands afterwards
    } cases[] = {
        {{"--pw", "given"}, "typed\n", "given", 1},
        {{"--pw"}, " s e;c \nrest\n", " s e;c ", 0},
        {{"--pw", "-"}, "typed\r\n", "typed", 1},
        {{"--pw", "--sample"}, "typed", "typed", 0},
        {{"--pw"}, "", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QString input = c.input;
        QTextStream in(&input);
        OptionValues values(in);
        int i = 0;
        EXPECT_EQ(values.takePassword(c.args, i), c.value);
        EXPECT_EQ(i, c.next);
        // A complaint is there exactly when no password is, so callers can rely on either one.
        EXPECT_EQ(values.complaint().isEmpty(), c.value.has_value());
    }
}

// A value is a connection text: a regular file of at most 64 KiB, or as much of standard input.
// Devices, FIFOs and folders are refused by what they are, without waiting or reading on; a
// longer file or input is refused once its 64 KiB and one byte are read.
TEST(OptionValues, AValueComesOnlyFromAShortRegularFileOrInput) {
    TempFolder folder;
    // The text before the filler is 23 bytes long, so the whole is exactly 65536 bytes, the
    // longest value accepted. One "\n" more makes 65537 and is refused, although a line end would
    // be cut from the value: the limit applies to the bytes as read.
    const QByteArray longest = "Provider=X;Data Source=" + QByteArray(65536 - 23, 'a');
    writeFile(folder.file("longest.txt"), longest);
    writeFile(folder.file("longer.txt"), longest + "\n");
    // Nothing ever writes to this FIFO, so a plain blocking open for reading would hang the test.
    // The refusal has to come from the file's type, before any such open.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.file("fifo")).constData(), 0600), 0);
    // The link has a harmless looking name but leads to a device: the type checked is that of the
    // target, while the complaint names the path that was given.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), folder.file("zero-link.txt")));
    // Length is counted in UTF-8 bytes, not characters: 30000 times U+0E01 is below 65536 as
    // characters, but at three bytes each it is 90,000 bytes and too long.
    const struct {
        QString file;
        QString input;
        const char* complaint;  // null: the value is read whole
    } cases[] = {
        {folder.file("longest.txt"), "", nullptr},
        {"-", QString::fromLatin1(longest), nullptr},
        {folder.file("longer.txt"), "", "longer.txt holds more than 64 KiB"},
        {"-", QString::fromLatin1(longest) + u'a', "standard input holds more than 64 KiB"},
        {"-", QString(30000, u'\u0e01'), "standard input holds more than 64 KiB"},  // 90,000 bytes
        {"/dev/zero", "", "/dev/zero is a character device, not a file"},
        {folder.file("zero-link.txt"), "", "zero-link.txt is a character device, not a file"},
        {folder.file("fifo"), "", "fifo is a FIFO (named pipe), not a file"},
        {folder.path(), "", " is a folder, not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        QString input = c.input;
        QTextStream in(&input);
        OptionValues values(in);
        const std::optional<QString> value = values.take(QStringLiteral("--connection-file"),
                                                         QStringLiteral("--connection"), c.file);
        if (!c.complaint) {
            EXPECT_EQ(value, QString::fromLatin1(longest));
            continue;
        }
        EXPECT_EQ(value, std::nullopt);
        EXPECT_TRUE(values.complaint().startsWith(QLatin1String("--connection-file: ")));
        EXPECT_TRUE(values.complaint().contains(QLatin1String(c.complaint)))
            << values.complaint().toStdString();
    }
    // A password is one line of standard input, no longer either.
    QString endless(70000, u'x');
    // 70000 characters without a line end: the reader must give up at the limit and not go on
    // looking for the end of the line.
    QTextStream in(&endless);
    OptionValues values(in);
    int i = 0;
    EXPECT_EQ(values.takePassword({"--new-password"}, i), std::nullopt);
    EXPECT_TRUE(values.complaint().contains("longer than 64 KiB"))
        << values.complaint().toStdString();
}

// The built program, given a device, a FIFO or an endless standard input for each option that
// reads a connection text, says so in its first line and ends with 2 at once, instead of reading
// without end.
TEST(OptionValues, TheProgramRefusesEndlessInputsAtOnce) {
    TempFolder folder;
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.file("fifo")).constData(), 0600), 0);
    const QString text = QStringLiteral("Provider=SQLite;Data Source=") + folder.file("a.db");
    // Each command ends with the option under test, so the file is simply appended as its value
    // and command.last() is the name expected in the message. The other side of compare and update
    // gets its text directly, which leaves standard input to that one option.
    const QStringList commands[] = {
        {"compare", "--to", text, "--from-file"},
        {"compare", "--from", text, "--to-file"},
        {"publish", "--out", folder.file("out.sql"), "--connection-file"},
        {"update", "--mode", "2", "--to", text, "--register-file"},
    };
    // With /dev/null as standard input the first two rows can only fail because of the named file;
    // in the last row it is standard input itself that has no end.
    const struct {
        QString file;
        QString input;  // the file standard input reads
        QString named;
    } sources[] = {
        {"/dev/zero", "/dev/null", "/dev/zero is a character device"},
        {folder.file("fifo"), "/dev/null", folder.file("fifo") + " is a FIFO"},
        {"-", "/dev/zero", "standard input holds more than 64 KiB"},
    };
    for (const QStringList& command : commands)
        for (const auto& source : sources) {
            SCOPED_TRACE((command.join(' ') + u' ' + source.file).toStdString());
            QProcess qz7;
            // Has to be set before start(). A device is attached here because runQz7Program can
            // only send a finite text.
            qz7.setStandardInputFile(source.input);
            QElapsedTimer clock;
            clock.start();
            qz7.start(QStringLiteral(QZ7_PROGRAM), command + QStringList{source.file});
            // A program still reading after 30 seconds is killed, which shows below as a crash
            // exit, so the test fails instead of hanging. The second wait collects the killed
            // process before its status is read.
            if (!qz7.waitForFinished(30000)) qz7.kill();
            qz7.waitForFinished(-1);
            EXPECT_EQ(qz7.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(qz7.exitCode(), 2);
            // The clock started before the launch, so the 10 seconds include starting the program.
            EXPECT_LT(clock.elapsed(), 10000);
            const QString firstLine =
                QString::fromUtf8(qz7.readAllStandardError()).section(u'\n', 0, 0);
            EXPECT_TRUE(firstLine.contains(command.last() + QStringLiteral(": ") + source.named))
                << firstLine.toStdString();
        }
}

const QString kStorePassword = QStringLiteral("secret-options-pass");
// The ';' also separates the parts of a connection text, so this password survives only if it is
// quoted on writing and unquoted on reading. "Secret" is the part searched for in the output; the
// store password spells it in lower case and cannot match.
const QString kSourcePassword = QStringLiteral("Src9;Secret");

// Gives each test a folder with settings that name the store password, a catalogue store under
// that password and a source store under a different one. The commands pass no store password, so
// it has to come from the settings; the environment variable is cleared so that the caller's
// environment plays no part.
class ConnectionFile : public ::testing::Test {
protected:
    void SetUp() override {
        qunsetenv("QZ7_STORE_PASSWORD");
        store::writeStorePasswordSetting(folder.path(), kStorePassword);
        test::createStore(store::storePath(folder.path(), store::kCatalogueStore), kStorePassword,
                          store::schemaStatements(store::StoreKind::Catalogue));
        test::createStore(folder.file("source.dat"), kSourcePassword,
                          {"CREATE TABLE Shop (ShopID INTEGER PRIMARY KEY, ShopName VARCHAR(20))"});
    }
    // Commands run in this process, so connections they leave idle would still hold the store
    // files. They are closed here, before the folder member is destroyed.
    void TearDown() override { db::closeIdleConnections(); }

    // The source options go last, and input becomes the command's standard input, which matters
    // only when they name "-".
    Outcome publish(const QStringList& source, const QString& input = QString()) {
        return runQz7(
            QStringList{"publish", "--store-folder", folder.path(), "--out", outFile(), "--table"} +
                source,
            input);
    }
    QString outFile() const { return folder.file("script.sql"); }
    QString connection() const {
        return store::StoreConnectionString(folder.file("source.dat"), kSourcePassword);
    }

    TempFolder folder;
};

TEST_F(ConnectionFile, PublishTakesTheConnectionFromAFileOrStandardInput) {
    const Outcome byText = publish({"--connection", connection()});
    ASSERT_EQ(byText.status, cli::kExitOk) << byText.err.toStdString();
    const QByteArray expected = test::fileBytes(outFile());
    // Guards the comparisons below: without it, two scripts that both lack the table would count
    // as equal.
    ASSERT_TRUE(expected.contains("CREATE TABLE Shop"));

    writeFile(folder.file("source.txt"), connection().toUtf8() + "\n");
    const struct {
        QStringList args;
        QString input;
    } forms[] = {
        {{"--connection-file", folder.file("source.txt")}, ""},
        {{"--connection-file", "-"}, connection() + "\r\n"},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.args.join(' ').toStdString());
        // Without this, a run that wrote nothing would pass by leaving the script of the run
        // before it.
        QFile::remove(outFile());
        const Outcome outcome = publish(form.args, form.input);
        ASSERT_EQ(outcome.status, cli::kExitOk) << outcome.err.toStdString();
        // Equal to the byte, so nothing in the script may depend on the time or on how the
        // connection was given.
        EXPECT_EQ(test::fileBytes(outFile()), expected);
        EXPECT_FALSE(outcome.out.contains("Secret") || outcome.err.contains("Secret"));
    }
}

TEST_F(ConnectionFile, AFileThatCannotServeIsNamedAndItsTextNeverShown) {
    // The two failures end differently: a file that cannot be read is a bad command, while a text
    // that was read but cannot be parsed is a failed run.
    const Outcome missing = publish({"--connection-file", folder.file("none.txt")});
    EXPECT_EQ(missing.status, cli::kExitBadCommand);
    EXPECT_TRUE(missing.err.contains(QDir::toNativeSeparators(folder.file("none.txt"))))
        << missing.err.toStdString();

    // The password holds ';' unquoted: the text cannot be read, and the message says where.
    writeFile(folder.file("bad.txt"),
              "Provider=Microsoft.Jet.OLEDB.4.0;Jet OLEDB:Database Password=Ab7;S3cr3tT4il\n");
    const Outcome bad = publish({"--connection-file", folder.file("bad.txt")});
    EXPECT_EQ(bad.status, cli::kExitFailed);
    // Counted from 1: "Provider=Microsoft.Jet.OLEDB.4.0;" takes 33 characters, "Jet OLEDB:Database
    // Password=" 28 more, "Ab7;" ends at 65, and 66 is the 'S' where a new part would begin. The
    // position stands in for the text, which would show the rest of the password.
    EXPECT_TRUE(bad.err.contains("character 66")) << bad.err.toStdString();
    for (const char* part : {"Ab7", "S3c", "4il"})
        EXPECT_FALSE(bad.err.contains(part)) << bad.err.toStdString();
    EXPECT_FALSE(QFile::exists(outFile()));
}

// The connection file, and a store beside the program when --store-folder names another folder,
// are inputs of the publish: an output in their place is refused before the run, and they stay.
TEST_F(ConnectionFile, AnOutputNeverTakesThePlaceOfTheConnectionFileOrAProgramStore) {
    const QByteArray text = connection().toUtf8() + "\n";
    writeFile(folder.file("source.txt"), text);
    // Comparing paths as text would miss this one: the output has another name but writing to it
    // would overwrite the connection file.
    ASSERT_TRUE(QFile::link(folder.file("source.txt"), folder.file("source-link.sql")));
    const QString programStore = store::storePath(store::programFolder(), store::kSystemDatabase);
    // Stops the test before anything can touch a real store there, which also makes the removal at
    // the end harmless.
    ASSERT_FALSE(QFile::exists(programStore)) << "a store beside the test program";
    const struct {
        QString out;
        const char* refused;
    } cases[] = {
        {folder.file("source.txt"), "the connection file (--connection-file)"},
        {folder.file("source-link.sql"), "the connection file (--connection-file)"},
        {programStore, "the store QZ7database.mdb of the program folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out.toStdString());
        // Calls runQz7 directly because publish() fixes --out to script.sql, and the output path
        // is what varies here.
        const Outcome outcome = runQz7({"publish", "--store-folder", folder.path(), "--out", c.out,
                                        "--connection-file", folder.file("source.txt")});
        EXPECT_EQ(outcome.status, cli::kExitFailed);
        EXPECT_TRUE(outcome.err.contains(QStringLiteral("would take the place of ") + c.refused))
            << outcome.err.toStdString();
        EXPECT_EQ(test::fileBytes(folder.file("source.txt")), text);
    }
    EXPECT_FALSE(QFile::exists(programStore));
    QFile::remove(programStore);  // a failed check leaves no file beside the test program
}

}  // namespace
