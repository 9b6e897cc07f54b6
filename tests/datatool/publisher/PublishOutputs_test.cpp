/*
 * Tests the check that decides, before a publish runs, whether its output files may be written
 * where the user asked. checkPublishOutputs takes the connection text, the store folder, the
 * outputs and, if given, the other files the command read; it returns quietly when the outputs are
 * accepted and throws a TextFileError when one is refused. The fixture lays out real files, links
 * and a read-only file in a temporary folder, because the cases depend on what a path leads to and
 * not only on its spelling. Afterwards the tests compare file contents to see that checking
 * changed nothing.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "TestSupport.h"
#include "publisher/PublishOutputs.h"
#include "runtime/TextFileWriter.h"
#include "settings/Qz7Settings.h"
#include "store/StoreFiles.h"

using namespace qz7;
using publisher::PublishOutput;

namespace {

// A failed ASSERT here returns from this helper only, so the calling test is marked as failed but
// goes on.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    // The bytes reach the disk when the QFile closes at the end of the function, so callers can
    // link to or read the file at once.
    file.write(bytes);
}

// A store folder with every store and its settings (only their names matter here) and a source
// file in a folder of its own, with a symbolic and a hard link to it.
class PublishOutputs : public ::testing::Test {
protected:
    void SetUp() override {
        // The program folder stays empty here; the test about what the command read fills it.
        ASSERT_TRUE(QDir(root.path()).mkpath("stores") && QDir(root.path()).mkpath("work") &&
                    QDir(root.path()).mkpath("program"));
        for (const QString& name : store::allStoreFiles()) writeBytes(stores(name), "store");
        writeBytes(settings::settingsFilePath(stores()), "[Stores]\n");
        writeBytes(work("source.db"), "source");
        // QFile::link takes the existing file first and the new link second.
        ASSERT_TRUE(QFile::link(work("source.db"), work("source-link.sql")));
        // Qt's link call makes symbolic links, so the hard link needs the POSIX one. A hard link
        // is a second name for the same file with no target to follow, so resolving its path never
        // leads to source.db; only the file's identity shows they are one.
        ASSERT_EQ(::link(QFile::encodeName(work("source.db")).constData(),
                         QFile::encodeName(work("source-hard.db")).constData()),
                  0);
        // Serves two purposes: a second path to every store, and an output path that turns out to
        // be a folder.
        ASSERT_TRUE(QFile::link(stores(), work("stores-link")));
        writeBytes(work("read-only.sql"), "kept");
        // Must come after the write, which needs the file to be writable.
        ASSERT_TRUE(QFile::setPermissions(work("read-only.sql"), QFile::ReadOwner));
    }

    // Without a name this gives the folder itself, with no slash at the end, as the check receives
    // it.
    QString stores(const QString& name = {}) const {
        return root.file(QStringLiteral("stores")) + (name.isEmpty() ? QString() : u'/' + name);
    }
    // The name may have several parts: stores-link/QZ7Alerter.dat and ../work/./source.db reach a
    // file by a roundabout path.
    QString work(const QString& name) const { return root.file(QStringLiteral("work/") + name); }
    QString sqliteText() const {
        return QStringLiteral("Provider=SQLite;Data Source=") + work("source.db");
    }

    // GoogleTest builds a new fixture object for each test, so every test starts with its own
    // folder, and files added by one are not seen by another.
    test::TempFolder root;
};

// Outputs that would replace an input or each other are refused with both files named; the
// files themselves are not touched.
TEST_F(PublishOutputs, AnOutputNeverTakesThePlaceOfAnInput) {
    // These descriptions open the refusal's sentence. When two outputs share out.sql, the first
    // one's description also ends it: "the list file would take the place of the script file".
    const QString script = QStringLiteral("the script file");
    const QString list = QStringLiteral("the list file");
    const QString command = QStringLiteral("the command store");
    // An Access text as written on Windows: backslashes, a name in another letter case.
    const QString jetText = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
                            QString(work("source.db")).replace(u'/', u'\\');
    const struct {
        const char* what;
        QString connection;
        // The third value of an output, true for the command store, lets it be a store that is
        // already there, such as QZ7Command.dat. It does not open up the source or the catalogue
        // store, which are refused with it as well.
        QList<PublishOutput> outputs;
        const char* refused;  // the start of the reason; null: accepted
        // Given in the input's own spelling, not the output's: writing to source-link.sql must
        // name source.db, and qz7DATATOOL.mdb must name QZ7DataTool.mdb. Empty for accepted cases,
        // where it is not read.
        QString named;        // the other file the refusal names
    } cases[] = {
        {"the source itself", sqliteText(), {{work("source.db"), script}}, "the script file would "
         "take the place of the source of the publish", work("source.db")},
        {"the source by an Access text", jetText, {{work("source.db"), script}},
         "the script file would take the place of the source", work("source.db")},
        {"a symbolic link to the source", sqliteText(), {{work("source-link.sql"), script}},
         "the script file would take the place of the source", work("source.db")},
        {"a hard link to the source", sqliteText(), {{work("source-hard.db"), script}},
         "the script file would take the place of the source", work("source.db")},
        {"the source by a longer path", sqliteText(),
         {{work("../work/./source.db"), script}}, "the script file would take", work("source.db")},
        {"a store of the store folder", sqliteText(), {{stores("QZ7database.mdb"), script}},
         "the script file would take the place of the store QZ7database.mdb of the store folder",
         stores("QZ7database.mdb")},
        {"the catalogue store in another letter case", sqliteText(),
         {{stores("qz7DATATOOL.mdb"), list}},
         "the list file would take the place of the catalogue store QZ7DataTool.mdb",
         stores("QZ7DataTool.mdb")},
        {"a store through a link to the folder", sqliteText(),
         {{work("stores-link/QZ7Alerter.dat"), script}}, "the script file would take the place "
         "of the store QZ7Alerter.dat", stores("QZ7Alerter.dat")},
        {"the settings of the store folder", sqliteText(), {{stores("qz7.ini"), script}},
         "the script file would take the place of the settings file", stores("qz7.ini")},
        {"the catalogue store's lock file", sqliteText(), {{stores("QZ7DataTool.mdb.lock"), script}},
         "the script file would take the place of the catalogue store's lock file",
         stores("QZ7DataTool.mdb.lock")},
        {"the stores' lock file", sqliteText(), {{stores("QZ7STORES.lock"), list}},
         "the list file would take the place of the stores' lock file", stores("qz7stores.lock")},
        {"two outputs on one file", sqliteText(),
         {{work("out.sql"), script}, {work("out.sql"), list}},
         "the list file would take the place of the script file", work("out.sql")},
        {"the source as the command store", sqliteText(),
         {{work("out.sql"), script}, {work("source-link.sql"), command, true}},
         "the command store would take the place of the source", work("source.db")},
        {"the catalogue store as the command store", sqliteText(),
         {{stores("QZ7DataTool.mdb"), command, true}},
         "the command store would take the place of the catalogue store",
         stores("QZ7DataTool.mdb")},
        {"new files beside the stores, the command store among them", sqliteText(),
         {{stores("script.sql"), script},
          {stores("QZ7database.mdb.txt"), list},
          {stores("QZ7Command.dat"), command, true}},
         nullptr, {}},
        {"a local Firebird database", QStringLiteral("Provider=IBProvider;Data Source=") +
         work("source.db"), {{work("source-hard.db"), script}},
         "the script file would take the place of the source", work("source.db")},
        {"a server's host name", QStringLiteral("Provider=PostgreSQL;Data Source=source.db"),
         {{QStringLiteral("source.db"), script}}, nullptr, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            publisher::checkPublishOutputs(c.connection, stores(), c.outputs);
            // Reached only when nothing was thrown, so a case that expects a refusal fails here.
            EXPECT_EQ(c.refused, nullptr) << "accepted";
        } catch (const runtime::TextFileError& error) {
            // Has to stop the test: a null would become an empty string below, and every reason
            // starts with an empty string.
            ASSERT_NE(c.refused, nullptr) << error.text().toStdString();
            EXPECT_EQ(error.number(), db::errc::kAccessError);
            EXPECT_TRUE(error.reason().startsWith(QString::fromUtf8(c.refused)))
                << error.reason().toStdString();
            // The quotes on both sides make the whole path match, not just a part of a longer one.
            EXPECT_TRUE(error.reason().contains(u'"' + QDir::toNativeSeparators(c.named) + u'"'))
                << error.reason().toStdString();
        }
        // Looked at after every case, since a write through either link would change these same
        // bytes.
        EXPECT_EQ(test::fileBytes(work("source.db")), QByteArray("source"));
    }
}

// The files the command line was read from, and the stores beside the programs when the run's
// store folder is another one, are inputs too: no output takes their place, under any name.
TEST_F(PublishOutputs, AnOutputNeverTakesThePlaceOfWhatTheCommandRead) {
    const QString program = root.file(QStringLiteral("program"));
    // Differs from the "store" bytes in the store folder, so the last comparison can tell the two
    // files apart.
    writeBytes(program + "/QZ7database.mdb", "program store");
    writeBytes(settings::settingsFilePath(program), "[Stores]\n");
    ASSERT_TRUE(QFile::link(program, work("program-link")));
    writeBytes(work("erp.txt"), "Provider=SQLite;Data Source=source.db");
    ASSERT_TRUE(QFile::link(work("erp.txt"), work("erp-link.sql")));
    ASSERT_EQ(::link(QFile::encodeName(work("erp.txt")).constData(),
                     QFile::encodeName(work("erp-hard.sql")).constData()),
              0);
    const QString script = QStringLiteral("the script file");
    const QString connectionFile = QStringLiteral("the connection file (--connection-file)");
    // Holds the files read, each with the description its refusal will use, and then the programs'
    // folder. QZ7DataTool.mdb is never made there, yet its place is still guarded, even when
    // reached through program-link.
    const publisher::OtherInputs read{{{work("erp.txt"), connectionFile}}, program};
    const struct {
        const char* what;
        PublishOutput output;
        const char* refused;  // the start of the reason; null: accepted
        QString named;
    } cases[] = {
        {"the connection file",
         {work("erp.txt"), script},
         "the script file would take the place of the connection file (--connection-file)",
         work("erp.txt")},
        {"a symbolic link to it",
         {work("erp-link.sql"), script},
         "the script file would take "
         "the place of the connection file",
         work("erp.txt")},
        {"a hard link to it",
         {work("erp-hard.sql"), script},
         "the script file would take the "
         "place of the connection file",
         work("erp.txt")},
        {"a store beside the programs",
         {program + "/qz7DATABASE.MDB", script},
         "the script file would take the place of the store QZ7database.mdb of the program "
         "folder",
         program + "/QZ7database.mdb"},
        {"their catalogue store, not made yet, through a link",
         {work("program-link/QZ7DataTool.mdb"), script},
         "the script file would take the place of the catalogue store QZ7DataTool.mdb "
         "of the program folder",
         program + "/QZ7DataTool.mdb"},
        {"their settings",
         {work("program-link/qz7.ini"), script},
         "the script file would take "
         "the place of the settings file of the program folder",
         program + "/qz7.ini"},
        {"a new file beside the programs", {program + "/script.sql", script}, nullptr, {}},
        {"a command store beside the programs",
         {program + "/QZ7database.mdb", QStringLiteral("the command store"), true},
         nullptr,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            // The store folder stays the run's own, so a refusal over a program file has to come
            // from the last argument and say "of the program folder".
            publisher::checkPublishOutputs(sqliteText(), stores(), {c.output}, read);
            EXPECT_EQ(c.refused, nullptr) << "accepted";
        } catch (const runtime::TextFileError& error) {
            ASSERT_NE(c.refused, nullptr) << error.text().toStdString();
            EXPECT_TRUE(error.reason().startsWith(QString::fromUtf8(c.refused)))
                << error.reason().toStdString();
            EXPECT_TRUE(error.reason().contains(u'"' + QDir::toNativeSeparators(c.named) + u'"'))
                << error.reason().toStdString();
        }
    }
    EXPECT_EQ(test::fileBytes(work("erp.txt")),
              QByteArray("Provider=SQLite;Data Source=source.db"));
    EXPECT_EQ(test::fileBytes(program + "/QZ7database.mdb"), QByteArray("program store"));
    // The programs' folder under another name is the store folder itself, and named so.
    try {
        // The roles are swapped: the store folder is given through its link and the programs'
        // folder by its real path. Both lead to one directory, so the reason must speak of the
        // store folder.
        publisher::checkPublishOutputs(sqliteText(), work("stores-link"),
                                       {{stores("QZ7Alerter.dat"), script}}, {{}, stores()});
        // Without this, a check that threw nothing would let the test pass.
        ADD_FAILURE() << "accepted";
    } catch (const runtime::TextFileError& error) {
        EXPECT_TRUE(error.reason().contains("QZ7Alerter.dat of the store folder"))
            << error.reason().toStdString();
    }
}

// What could not be written at the end is refused before the run starts.
TEST_F(PublishOutputs, OutputsThatCannotBeWrittenAreRefusedBeforeTheRun) {
    const struct {
        const char* what;
        PublishOutput output;
        // Varies by case here, whereas an output in an input's place gives kAccessError.
        int number;
        const char* reason;
    } cases[] = {
        {"a missing folder", {work("missing/out.sql"), "the script file"},
         db::errc::kPathNotFound, "the folder does not exist"},
        {"a read-only file", {work("read-only.sql"), "the script file"},
         db::errc::kPermissionDenied, "the file is read-only"},
        {"a folder", {work("stores-link"), "the list file"}, db::errc::kAccessError,
         "it is a folder"},
        {"a command store that does not exist", {work("Command.dat"), "the command store", true},
         db::errc::kFileNotFound, "the command store does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            publisher::checkPublishOutputs(sqliteText(), stores(), {c.output});
            ADD_FAILURE() << "accepted";
        } catch (const runtime::TextFileError& error) {
            EXPECT_EQ(error.number(), c.number);
            // The error's path is the refused output as it was given, so the folder case reports
            // stores-link and not the folder behind it.
            EXPECT_EQ(error.path(), QDir::toNativeSeparators(c.output.path));
            EXPECT_TRUE(error.reason().startsWith(QString::fromUtf8(c.reason)))
                << error.reason().toStdString();
        }
    }
    // A script file may be new, but a command store has to exist already, and the check must not
    // create it while looking.
    EXPECT_FALSE(QFile::exists(work("Command.dat")));
    EXPECT_EQ(test::fileBytes(work("read-only.sql")), QByteArray("kept"));
}

}  // namespace
