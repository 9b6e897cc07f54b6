#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <functional>

#include "AccessFixtures.h"
#include "Qz7Command.h"
#include "Qz7Run.h"
#include "TestSupport.h"
#include "db/Open.h"
#include "store/StoreFiles.h"
#include "store/StorePassword.h"
#include "store/StoreSchema.h"

using namespace qz7;
using test::TempFolder;

namespace {

using test::Outcome;
using test::runQz7;

const QString kPassword = QStringLiteral("damaged-sources-pass");
constexpr int kNorthwindPage = 2048;

// The built qz7 program run as its own process, so that what libmdb might print reaches real
// standard streams, and so that a hang ends in a failure: the watchdog kills a run that goes on
// for minutes or floods its output, which a working run never comes near.
struct ProgramRun {
    bool ended = false;
    int status = -1;
    QString out;
    QString err;
};

ProgramRun runProgram(const QStringList& args, const QStringList& runAs = {}) {
    constexpr qint64 kWatchdogMs = 120000;
    constexpr qsizetype kMostOutput = 1 << 20;
    QProcess process;
    const QStringList command = runAs + QStringList{QStringLiteral(QZ7_PROGRAM)} + args;
    process.start(command.first(), command.mid(1));
    QByteArray out;
    QByteArray err;
    QElapsedTimer clock;
    clock.start();
    bool ended = process.waitForStarted();
    while (ended && !process.waitForFinished(200)) {
        out += process.readAllStandardOutput();
        err += process.readAllStandardError();
        if (clock.elapsed() > kWatchdogMs || out.size() + err.size() > kMostOutput) {
            process.kill();
            process.waitForFinished();
            ended = false;
        }
    }
    out += process.readAllStandardOutput();
    err += process.readAllStandardError();
    return {ended && process.exitStatus() == QProcess::NormalExit, process.exitCode(),
            QString::fromUtf8(out), QString::fromUtf8(err)};
}

class DamagedSources : public ::testing::Test {
protected:
    void SetUp() override {
        qunsetenv("QZ7_STORE_PASSWORD");
        store::writeStorePasswordSetting(folder.path(), kPassword);
        test::createStore(catalogueStore(), kPassword,
                          store::schemaStatements(store::StoreKind::Catalogue));
    }
    void TearDown() override { db::closeIdleConnections(); }

    QString catalogueStore() const {
        return store::storePath(folder.path(), store::kCatalogueStore);
    }
    QString outFile() const { return folder.file(QStringLiteral("script.sql")); }
    QString importedStore() const { return folder.file(QStringLiteral("imported.dat")); }

    QStringList publishArgs(const QString& provider, const QString& source) const {
        return {QStringLiteral("publish"),
                QStringLiteral("--connection"),
                QStringLiteral("Provider=%1;Data Source=%2").arg(provider, source),
                QStringLiteral("--store-folder"),
                folder.path(),
                QStringLiteral("--out"),
                outFile()};
    }
    QStringList jetPublishArgs(const QString& source) const {
        return publishArgs(QStringLiteral("Microsoft.Jet.OLEDB.4.0"), source);
    }
    QStringList importArgs(const QString& source) const {
        return {QStringLiteral("store"), QStringLiteral("import"), source, importedStore()};
    }

    // The run failed with one error line that starts as expected, and left no file behind.
    void expectOneError(const ProgramRun& run, const QString& start) const {
        ASSERT_TRUE(run.ended) << "the run hung or flooded its output; it printed:\n"
                               << run.err.left(2000).toStdString();
        EXPECT_EQ(run.status, cli::kExitFailed);
        EXPECT_EQ(run.out, QString());
        EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith(start)) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(outFile()));
        EXPECT_FALSE(QFile::exists(importedStore()));
        EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("*.qz7new*")}, QDir::Files),
                  QStringList());
    }

    TempFolder folder;
};

void resize(const QString& path, qint64 size) {
    QFile file(path);
    ASSERT_TRUE(file.resize(size));
}

void setByte(const QString& path, qint64 offset, char value) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(offset));
    ASSERT_TRUE(file.putChar(value));
}

}  // namespace

// Cuts of Northwind through a page, before catalogue data and (page-aligned) after the catalogue
// pages, where libmdb itself used to read on with missing pages or loop without end. Each one
// fails at once in the publish and in the import with one error naming the file; nothing else is
// printed and the catalogue store is left as it was.
TEST_F(DamagedSources, CutNorthwindFailsCleanlyWithNothingChanged) {
    const QByteArray storeBefore = test::fileBytes(catalogueStore());
    for (const qint64 size :
         {qint64(1450000), qint64(708) * kNorthwindPage, qint64(714) * kNorthwindPage,
          qint64(1520000), qint64(743) * kNorthwindPage, qint64(754) * kNorthwindPage}) {
        SCOPED_TRACE(size);
        QFile::remove(folder.file(QStringLiteral("nwind.mdb")));
        QZ7_ACCESS_FIXTURE(source, folder, "nwind.mdb");
        resize(source, size);
        const QString damaged =
            QStringLiteral("Error 3049: The Access/Jet file \"%1\" is damaged: ")
                .arg(QDir::toNativeSeparators(source));
        expectOneError(runProgram(jetPublishArgs(source)),
                       QStringLiteral("qz7 publish: ") + damaged);
        expectOneError(runProgram(importArgs(source)),
                       QStringLiteral("qz7 store import: ") + damaged);
        EXPECT_EQ(test::fileBytes(catalogueStore()), storeBefore);
    }
}

// What libmdb prints on a page it does not expect (a catalogue page of the wrong type read by
// both commands; a page of Order Details read by the import) comes back as one error naming the
// file, not as lines of its own on the terminal, and not as a success with rows missing.
TEST_F(DamagedSources, LibmdbMessagesBecomeOneErrorNamingTheFile) {
    QZ7_ACCESS_FIXTURE(source, folder, "nwind.mdb");
    const QString reports =
        QStringLiteral(
            "Error 3049: The Access/Jet file \"%1\" is damaged or of a form libmdb "
            "cannot read; libmdb reports: warning: page ")
            .arg(QDir::toNativeSeparators(source));
    setByte(source, 19 * kNorthwindPage,
            0x02);  // a data page of the catalogue, marked a definition
    expectOneError(runProgram(jetPublishArgs(source)),
                   QStringLiteral("qz7 publish: ") + reports + QStringLiteral("19"));
    expectOneError(runProgram(importArgs(source)),
                   QStringLiteral("qz7 store import: ") + reports + QStringLiteral("19"));

    setByte(source, 19 * kNorthwindPage, 0x01);
    setByte(source, 420 * kNorthwindPage, 0x02);  // a data page of Order Details
    const ProgramRun import = runProgram(importArgs(source));
    expectOneError(
        import,
        QStringLiteral("qz7 store import: Error 3049: The table \"Order Details\" cannot be "
                       "imported: ") +
            reports.mid(reports.indexOf(u':') + 2) + QStringLiteral("420"));
}

// Files that hold no database are refused naming the file and saying what it is, by both file
// providers; none is opened (a FIFO would block) and the catalogue store keeps its content.
TEST_F(DamagedSources, FilesOfNoDatabaseAreRefusedAsWhatTheyAre) {
    struct Case {
        const char* name;
        std::function<QString(const TempFolder&)> make;
        const char* jetSays;
        const char* sqliteSays;
    };
    const auto fileOf = [](const char* name, QByteArray bytes) {
        return [name, bytes](const TempFolder& f) {
            QFile file(f.file(QLatin1String(name)));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
            return file.fileName();
        };
    };
    QByteArray noise(5000, '\0');
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(noise.data()),
                                          noise.size() / 4);
    const char* const notADatabase =
        "is not a database file: it is neither an Access/Jet file, nor an SQLite "
        "database, nor a QZ7 store.";
    const std::vector<Case> cases = {
        {"one byte", fileOf("x.mdb", "x"), notADatabase, notADatabase},
        {"random bytes", fileOf("noise.mdb", noise), notADatabase, notADatabase},
        {"random whole pages", fileOf("pages.mdb", noise.left(4096)),
         "(or the file is not a QZ7 store)", "is not an SQLite database file."},
        {"a folder",
         [](const TempFolder& f) {
             QDir(f.path()).mkdir(QStringLiteral("folder.mdb"));
             return f.file(QStringLiteral("folder.mdb"));
         },
         "is a folder, not a database file.", "is a folder, not a database file."},
        {"a FIFO",
         [](const TempFolder& f) {
             const QString path = f.file(QStringLiteral("fifo.mdb"));
             EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
             return path;
         },
         "is a FIFO (named pipe), not a database file; it was not opened.",
         "is a FIFO (named pipe), not a database file; it was not opened."},
        {"a device", [](const TempFolder&) { return QStringLiteral("/dev/null"); },
         "is a character device, not a database file; it was not opened.",
         "is a character device, not a database file; it was not opened."},
    };
    const QByteArray storeBefore = test::fileBytes(catalogueStore());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = c.make(folder);
        for (const auto& [provider, says] :
             {std::pair{"Microsoft.Jet.OLEDB.4.0", c.jetSays}, std::pair{"SQLite", c.sqliteSays}}) {
            SCOPED_TRACE(provider);
            const Outcome outcome = runQz7(publishArgs(QLatin1String(provider), path));
            EXPECT_EQ(outcome.status, cli::kExitFailed);
            EXPECT_TRUE(outcome.err.contains(QDir::toNativeSeparators(path)))
                << outcome.err.toStdString();
            EXPECT_TRUE(outcome.err.contains(QLatin1String(says))) << outcome.err.toStdString();
            EXPECT_FALSE(QFile::exists(outFile()));
        }
    }
    EXPECT_EQ(test::fileBytes(catalogueStore()), storeBefore);
}

// A store file that is a folder or a few stray bytes is reported as such, not as an empty store;
// a check of a folder that is not there says so instead of listing every store as missing.
TEST_F(DamagedSources, StoreCheckNamesWhatIsWrong) {
    ASSERT_EQ(runQz7({QStringLiteral("store"), QStringLiteral("init"), folder.path(),
                      QStringLiteral("--keep-existing")})
                  .status,
              cli::kExitOk);
    const QString alerter = folder.file(store::kAlerterStore);
    ASSERT_TRUE(QFile::remove(alerter));
    QFile stray(alerter);
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.write("x");
    stray.close();
    const QString config = folder.file(store::kConfigStore);
    ASSERT_TRUE(QFile::remove(config));
    ASSERT_TRUE(QDir(folder.path()).mkdir(store::kConfigStore));

    const Outcome check = runQz7({QStringLiteral("store"), QStringLiteral("check"), folder.path()});
    EXPECT_EQ(check.status, cli::kExitFailed);
    EXPECT_TRUE(
        check.out.contains(QStringLiteral("%1: does not open: \"%2\" is not a database file")
                               .arg(store::kAlerterStore, QDir::toNativeSeparators(alerter))))
        << check.out.toStdString();
    EXPECT_TRUE(check.out.contains(QStringLiteral("%1: does not open: \"%2\" is a folder")
                                       .arg(store::kConfigStore, QDir::toNativeSeparators(config))))
        << check.out.toStdString();
    EXPECT_EQ(test::fileBytes(alerter), QByteArray("x"));

    const QString absent = folder.file(QStringLiteral("absent"));
    const Outcome missing = runQz7({QStringLiteral("store"), QStringLiteral("check"), absent});
    EXPECT_EQ(missing.status, cli::kExitFailed);
    EXPECT_EQ(missing.out, QString());
    EXPECT_EQ(missing.err,
              QStringLiteral("qz7 store check: The store folder \"%1\" does not exist.\n")
                  .arg(QDir::toNativeSeparators(absent)));
}

// A publish into a store folder that cannot be written names the file it could not open for
// writing. The system administrator writes everywhere, so as root the program runs as nobody.
TEST_F(DamagedSources, AReadOnlyStoreFolderNamesTheFileItCannotWrite) {
    QStringList runAs;
    if (::geteuid() == 0) {
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (setpriv.isEmpty()) GTEST_SKIP() << "running as root without setpriv to drop to nobody";
        runAs = {setpriv, QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                 QStringLiteral("--clear-groups")};
    }
    QZ7_ACCESS_FIXTURE(source, folder, "testV1997.mdb");
    for (const QString& entry : QDir(folder.path()).entryList(QDir::Files))
        QFile::setPermissions(folder.file(entry),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ReadOther | QFileDevice::WriteOther |
                                  QFileDevice::ReadGroup | QFileDevice::WriteGroup);
    const auto readOnlyFolder = QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                QFileDevice::ReadOther | QFileDevice::ExeOther |
                                QFileDevice::ReadGroup | QFileDevice::ExeGroup;
    ASSERT_TRUE(QFile::setPermissions(folder.path(), readOnlyFolder));
    const QString outside =
        QDir::tempPath() + QStringLiteral("/qz7-readonly-folder-%1.sql").arg(::getpid());
    QStringList args = jetPublishArgs(source);
    args.last() = outside;
    const ProgramRun run = runProgram(args, runAs);
    QFile::setPermissions(folder.path(), readOnlyFolder | QFileDevice::WriteOwner);
    QFile::remove(outside);
    if (run.err.contains(QLatin1String("Permission denied")) && !runAs.isEmpty() &&
        run.status != cli::kExitFailed)
        GTEST_SKIP() << "nobody cannot reach the program or the folder here: "
                     << run.err.toStdString();
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.status, cli::kExitFailed) << run.err.toStdString();
    // The first file a publish makes in the store folder is the stores' lock.
    EXPECT_TRUE(run.err.contains(
        QStringLiteral("The lock file \"%1\" cannot be made: the folder is not writable.")
            .arg(QDir::toNativeSeparators(QFileInfo(catalogueStore()).absolutePath() + "/qz7stores.lock"))))
        << run.err.toStdString();
}
