/*
 * Pins down how a text becomes a file: which bytes each encoding setting yields, that the old
 * content is replaced as a whole, and what a refused write reports and leaves behind. Tables of
 * cases drive the writer, and the results are compared as raw bytes on disk, so a wrong encoding
 * cannot hide behind a matching decoder. Folder listings after the writes show any temporary file
 * left over. The last test uses a text long enough to be encoded in pieces.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringDecoder>
#include <functional>

#include "TestSupport.h"
#include "runtime/TextFileWriter.h"
#include "settings/Qz7Settings.h"

using namespace qz7;
using runtime::TextFileError;
using runtime::TextFileWriter;
using test::TempFolder;

namespace {

// Six code points, which take 6 bytes in windows-874 and 18 in UTF-8, so mixing up the two changes
// even the length.
const QString kThai = QString::fromUtf8("สวัสดี");

// Opening with WriteOnly truncates, so earlier content is lost. The file is closed on return,
// before the writer under test touches the same path.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void setEncoding(const QString& programFolder, const QString& encoding) {
    // The temporary QSettings writes its change to disk when it is destroyed at the end of this
    // statement, so readSettings can see it straight away.
    QSettings(settings::settingsFilePath(programFolder), QSettings::IniFormat)
        .setValue(QStringLiteral("Files/Encoding"), encoding);
}

// Files in the folder other than the expected ones: a temporary file left behind shows here.
QStringList filesIn(const QString& folder) {
    // Sorted by name, so callers compare against a list in the same order. Subfolders are not
    // listed.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The writer's error for the call, or a test failure when it throws none.
TextFileError failureOf(const std::function<void()>& write) {
    // Only TextFileError is caught; another exception leaves the helper and fails the test as
    // unexpected.
    try {
        write();
    } catch (const TextFileError& error) {
        return error;
    }
    ADD_FAILURE() << "no error";
    // ADD_FAILURE records the failure and carries on, so a value is still needed here. FAIL()
    // cannot be used in a function that returns something.
    return TextFileError(0, QString(), QString());
}

TEST(TextFileWriter, SettingChoosesTheEncodingOfTheBytes) {
    const struct {
        const char* setting;  // [Files] Encoding=; null: no qz7.ini
        QString text;
        // Rows with a zero byte give the length: "A" in UTF-16LE is 41 00, and the bare literal
        // would stop before the 00. In the UTF-16 row the literal is split, because an A right
        // after \xFE would be read as a further hex digit.
        QByteArray bytes;
        const char* readBackAs;  // the decoder that gives the text back from the bytes
    } cases[] = {
        {nullptr, kThai + QStringLiteral("\r\n"), kThai.toUtf8() + "\r\n", "UTF-8"},
        {"", QString::fromUtf8("ก€"), QByteArray("\xE0\xB8\x81\xE2\x82\xAC"), "UTF-8"},
        {"System", QString::fromUtf8("ก"), QByteArray("\xE0\xB8\x81"), "UTF-8"},
        {"windows-874", kThai + QString::fromUtf8("€\r\n"),
         QByteArray("\xCA\xC7\xD1\xCA\xB4\xD5\x80\r\n"), "windows-874"},
        {"TIS-620", QString::fromUtf8("กข"), QByteArray("\xA1\xA2"), "TIS-620"},
        {"ISO-8859-1", QString::fromUtf8("é"), QByteArray("\xE9"), "ISO-8859-1"},
        {"UTF-16LE", QStringLiteral("A"), QByteArray("A\0", 2), "UTF-16LE"},
        {"UTF-16", QStringLiteral("A"),
         QByteArray("\xFF\xFE"
                    "A\0",
                    4),
         "UTF-16"},  // a byte-order mark first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "no setting");
        TempFolder programFolder;
        // A null setting leaves qz7.ini out altogether, while an empty one writes Encoding=
        // without a value. Both have to end in UTF-8.
        if (c.setting) setEncoding(programFolder.path(), QString::fromLatin1(c.setting));
        const QString path = programFolder.file(QStringLiteral("out.txt"));

        // The setting goes through readSettings as in a real run, so the default for a missing
        // value is tested together with the writer.
        TextFileWriter(settings::readSettings(programFolder.path()).fileEncoding)
            .write(path, c.text);

        EXPECT_EQ(test::fileBytes(path), c.bytes);
        QStringDecoder decoder(c.readBackAs);
        // Decodes the expected bytes, not the file, and so checks the table itself. For UTF-16 the
        // decoder drops the byte-order mark, which is why the text has none.
        EXPECT_EQ(QString(decoder.decode(c.bytes)), c.text) << "the bytes read back as the text";
    }
}

TEST(TextFileWriter, ReplacesTheFileAndWritesLinesWithCrLf) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("list.txt"));
    // Longer than the new content, so a write that did not cut the file would leave the old tail
    // behind.
    writeBytes(path, "a much longer old content than the new one");

    // The line break inside the text stays as it is and one more is added at the end: 7 + 2 + 8 +
    // 2 = 19 bytes.
    TextFileWriter().writeLine(path, QStringLiteral("Country\r\nCustomer"));

    EXPECT_EQ(test::fileBytes(path), QByteArray("Country\r\nCustomer\r\n"));
    EXPECT_EQ(filesIn(folder.path()), QStringList{"list.txt"});
    // A null text is still a line, so the file holds just the two bytes of its ending.
    TextFileWriter().writeLine(path, QString());
    EXPECT_EQ(test::fileBytes(path), QByteArray("\r\n"));
}

TEST(TextFileWriter, FailuresNameTheFileAndLeaveTheOldOneAlone) {
    TempFolder folder;
    const QString old = folder.file(QStringLiteral("old.sql"));
    writeBytes(old, "old script");
    const QString plainFile = folder.file(QStringLiteral("plain.txt"));
    // Used as if it were a folder in one case below, where the path has a parent that exists but
    // cannot hold files.
    writeBytes(plainFile, "not a folder");
    const QString aFolder = folder.file(QStringLiteral("a folder"));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("a folder")));
    // Read-only for everyone: refused even for the superuser, whom permissions do not stop.
    const QString readOnly = aFolder + QStringLiteral("/read-only.sql");
    writeBytes(readOnly, "kept");
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup));

    const struct {
        const char* what;
        // Left null in the cases where the failure has to come from the path and not from the
        // encoding.
        QString encoding;
        QString path;
        QString text;
        int number;
        // Pieces the reason must contain. The emoji is held in a QString as the two units D83D and
        // DE00, and the message has to name the whole character, U+1F600, not a half.
        QStringList named;  // besides the path
    } cases[] = {
        {"a character without a code in windows-874",
         "windows-874",
         old,
         QString::fromUtf8("ก中"),
         db::errc::kBadArgument,
         {QString::fromUtf8("中"), "U+4E2D", "windows-874"}},
        {"a character outside the Basic Multilingual Plane",
         "ISO-8859-1",
         old,
         QString::fromUtf8("a😀"),
         db::errc::kBadArgument,
         {QString::fromUtf8("😀"), "U+1F600"}},
        {"an unknown encoding",
         "x-no-such-encoding",
         old,
         "text",
         db::errc::kBadArgument,
         {"\"x-no-such-encoding\"", "[Files] Encoding="}},
        {"a missing folder",
         {},
         folder.file("missing/out.sql"),
         "text",
         db::errc::kPathNotFound,
         {"the folder does not exist"}},
        {"a file in place of the folder",
         {},
         plainFile + "/out.sql",
         "text",
         db::errc::kPathNotFound,
         {}},
        {"a folder in place of the file", {}, aFolder, "text", db::errc::kAccessError, {}},
        {"a read-only file",
         {},
         readOnly,
         "text",
         db::errc::kPermissionDenied,
         {"read-only"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The writer is also constructed inside the lambda, so an unknown encoding is caught
        // whether the constructor or write() throws.
        const TextFileError error =
            failureOf([&] { TextFileWriter(c.encoding).write(c.path, c.text); });
        EXPECT_EQ(error.number(), c.number);
        // The error gives the path in the platform's own separators, so the expected path is
        // converted the same way.
        EXPECT_EQ(error.path(), QDir::toNativeSeparators(c.path));
        EXPECT_TRUE(
            error.text().startsWith("Cannot write \"" + QDir::toNativeSeparators(c.path) + "\": "))
            << error.text().toStdString();
        for (const QString& part : c.named)
            EXPECT_TRUE(error.reason().contains(part)) << error.reason().toStdString();
        // Checked after every case. The encoding cases aim at old.sql, so their failure has to
        // leave its content as it was.
        EXPECT_EQ(test::fileBytes(old), QByteArray("old script"));
        EXPECT_EQ(filesIn(folder.path()), (QStringList{"old.sql", "plain.txt"}))
            << "no temporary file is left";
        EXPECT_TRUE(QFileInfo(aFolder).isDir());
        EXPECT_EQ(test::fileBytes(readOnly), QByteArray("kept"));
        // The read-only case writes inside this folder, so a leftover temporary file would be
        // found here and not in the listing above.
        EXPECT_EQ(QDir(aFolder).entryList(QDir::Files | QDir::Hidden), QStringList{"read-only.sql"});
    }
}

// The new text goes to the named file only: a link or a file of the user's at the name the
// writer once used for its temporary file stays as it is, a link at the name itself is kept
// and its target replaced, and the file keeps its permissions.
TEST(TextFileWriter, ReplacesOnlyTheFileItNames) {
    const struct {
        const char* what;
        const char* link;        // a symbolic link NAME=TARGET made first; empty: none
        const char* ownFile;     // a file of the user's made first; empty: none
        const char* written;     // the file the writer is given
        const char* replaced;    // the file that holds the text afterwards
    } cases[] = {
        {"a link planted at the old temporary name", "out.sql.tmp=victim.txt", "", "out.sql",
         "out.sql"},
        {"the user's own file at that name", "", "out.sql.tmp", "out.sql", "out.sql"},
        {"a link as the output", "out.sql=victim.txt", "", "out.sql", "victim.txt"},
        {"a link to a file not yet there", "out.sql=new.sql", "", "out.sql", "new.sql"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const QString victim = folder.file(QStringLiteral("victim.txt"));
        writeBytes(victim, "victim's bytes");
        // Mode 0640, which a new file would not get under the common umask of 022 (that gives
        // 0644), so a replacement that ignored the old mode is noticed.
        ASSERT_TRUE(QFile::setPermissions(victim, QFile::ReadOwner | QFile::WriteOwner |
                                                      QFile::ReadGroup));
        QString linkName;
        if (*c.link) {
            // For "out.sql=victim.txt", part 0 is the link out.sql and part 1 its target
            // victim.txt.
            const QStringList parts = QString::fromUtf8(c.link).split(u'=');
            linkName = folder.file(parts[0]);
            // A relative target is resolved from the folder of the link, not from the working
            // directory of the test.
            ASSERT_TRUE(QFile::link(parts[1], linkName));  // relative, as users make them
        }
        // A null string stands for no such file, and the checks below skip it.
        const QString own = *c.ownFile ? folder.file(QString::fromUtf8(c.ownFile)) : QString();
        if (!own.isEmpty()) writeBytes(own, "user's bytes");
        const QString replaced = folder.file(QString::fromUtf8(c.replaced));

        TextFileWriter().write(folder.file(QString::fromUtf8(c.written)), QStringLiteral("new"));

        EXPECT_EQ(test::fileBytes(replaced), QByteArray("new"));
        // Where the text belongs in another file, victim.txt must be untouched. Where it is the
        // link's target, its content is new and its mode is checked.
        if (replaced != victim) {
            EXPECT_EQ(test::fileBytes(victim), QByteArray("victim's bytes"));
        } else {
            // On Unix QFile::permissions also returns flags for the current user, so the value is
            // cut down to the nine mode bits before comparing.
            const QFileDevice::Permissions modeBits =
                QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                QFile::ExeOther;
            EXPECT_EQ(QFile::permissions(victim) & modeBits,
                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup)
                << "the replaced file keeps its permissions";
        }
        if (!linkName.isEmpty()) {
            EXPECT_TRUE(QFileInfo(linkName).isSymLink()) << "the link stays";
        }
        if (!own.isEmpty()) {
            EXPECT_EQ(test::fileBytes(own), QByteArray("user's bytes"));
        }
        // Builds the full list of names allowed afterwards. For "out.sql=victim.txt" it is
        // victim.txt twice and out.sql, which becomes out.sql, victim.txt. Sorting matches the
        // order that filesIn returns.
        QStringList expected{"victim.txt", QString::fromUtf8(c.replaced)};
        if (!linkName.isEmpty()) expected << QFileInfo(linkName).fileName();
        if (!own.isEmpty()) expected << QFileInfo(own).fileName();
        expected.removeDuplicates();
        expected.sort();
        EXPECT_EQ(filesIn(folder.path()), expected) << "no temporary file is left";
    }
}

}  // namespace

// A long text is encoded in pieces; a character whose surrogate pair straddles two pieces, and
// the byte-order mark, come out as when the whole text is written at once.
TEST(TextFileWriter, ALongTextIsWrittenWhole) {
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // one surrogate pair
    // The 65535 letters put the first half of the emoji at index 65535 and the second at 65536, on
    // both sides of a 65536-unit boundary. The 70000 Thai letters after it are longer than another
    // stretch of that size.
    const QString text = QString(65535, u'a') + emoji + QString::fromUtf8("ก").repeated(70000);
    TempFolder folder;
    const QString path = folder.path() + QStringLiteral("/long.sql");
    TextFileWriter(QStringLiteral("UTF-8")).write(path, text);
    // One buffer of 65535 + 4 + 210000 = 275539 bytes is the expected result, so a half encoded on
    // its own would show as different bytes.
    EXPECT_EQ(test::fileBytes(path), text.toUtf8());
    for (const char* encoding : {"UTF-16", "UTF-16LE"}) {
        TextFileWriter(QString::fromLatin1(encoding)).write(path, text);
        const QByteArray bytes = test::fileBytes(path);
        QStringDecoder decoder(encoding);
        // The decoder drops a byte-order mark only at the start. One repeated in a later piece
        // would come out as an extra character and break the equality.
        EXPECT_EQ(QString(decoder.decode(bytes)), text) << encoding;
        EXPECT_FALSE(decoder.hasError()) << encoding;
    }
}
