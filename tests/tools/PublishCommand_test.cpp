/*
 * Drives the `publish` command through runQz7 and judges it by exit status, its two output streams
 * and the files it leaves in a temporary folder. A typical test creates the catalogue store,
 * builds a small source, runs the command and then searches the script text for fragments or
 * patterns. Where order matters, the position of each CREATE TABLE is compared with the foreign
 * keys found in the same script. Tests of refused or failed runs also compare file bytes from
 * before and after, because a failure must leave earlier outputs, sources and stores as they were.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "AccessFixtures.h"
#include "Qz7Command.h"
#include "Qz7Run.h"
#include "TestSupport.h"
#include "db/Open.h"
#include "publisher/PublishLock.h"
#include "store/StoreAdmin.h"
#include "store/StoreConnection.h"
#include "store/StoreFiles.h"
#include "store/StorePassword.h"
#include "store/StoreSchema.h"

using namespace qz7;
using test::TempFolder;

namespace {

using test::Outcome;
using test::runQz7;

// Used for the folder's settings and the stores in it. One failure test makes a store with a
// different password on purpose.
const QString kPassword = QStringLiteral("publish-command-pass");

// Where each table is created in a script file.
QMap<QString, qsizetype> createTablePositions(const QString& script) {
    QMap<QString, qsizetype> positions;
    // The script has CRLF line ends, so the carriage return is matched explicitly before `$`.
    // `\S+` takes names without blanks only, which is why the Access test further down has a
    // pattern of its own.
    QRegularExpression create(QStringLiteral("^CREATE TABLE (\\S+) \\(\r$"),
                              QRegularExpression::MultilineOption);
    for (auto match = create.globalMatch(script); match.hasNext();) {
        const auto m = match.next();
        // The value is the offset of the statement in the text, so a smaller number means created
        // earlier. A name met twice would keep the later offset, as insert replaces the value.
        positions.insert(m.captured(1), m.capturedStart());
    }
    return positions;
}

// (table, referenced table) of every foreign-key statement of a script file.
QList<std::pair<QString, QString>> references(const QString& script) {
    QList<std::pair<QString, QString>> pairs;
    // One statement spans several lines: ALTER TABLE, the constraint, an opening bracket, one line
    // of columns, then REFERENCES. `[^\r]+` cannot pass a line end, so a match never runs on into
    // the next statement. A key from Customer to Zone gives the pair (Customer, Zone), and a table
    // with several keys gives several pairs.
    QRegularExpression foreign(
        QStringLiteral("ALTER TABLE (\\S+) ADD \\r\\nCONSTRAINT "
                       "[^\\r]+\\r\\n\\(\\r\\n[^\\r]+\\r\\n\\) REFERENCES (\\S+) \\("));
    for (auto match = foreign.globalMatch(script); match.hasNext();) {
        const auto m = match.next();
        pairs.append({m.captured(1), m.captured(2)});
    }
    return pairs;
}

// Gives each test its own folder with the password already in its settings. The catalogue store is
// not made here, because some tests need none and others have it made by initStores.
class PublishCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // Cleared so that the password in play is the one written to the folder below.
        qunsetenv("QZ7_STORE_PASSWORD");
        // The command finds the stores' password in the folder's settings.
        store::writeStorePasswordSetting(folder.path(), kPassword);
    }
    // Connections are closed while the folder still exists; its removal follows when the fixture
    // object is destroyed.
    void TearDown() override { db::closeIdleConnections(); }

    void createCatalogueStore() {
        // The store gets the same password as the folder's settings, since the command has only
        // that one to open it with.
        test::createStore(store::storePath(folder.path(), store::kCatalogueStore), kPassword,
                          store::schemaStatements(store::StoreKind::Catalogue));
    }
    // The file name is fixed, so a test has one SQLite source at a time. The returned text can be
    // passed straight to --connection.
    QString sqliteSource(const QStringList& statements) {
        const QString path = folder.file(QStringLiteral("source.db"));
        test::createSqliteFile(path, statements);
        return QStringLiteral("Provider=SQLite;Data Source=") + path;
    }
    // The output path is fixed to outFile() and `more` is added at the end. Tests that need
    // another --out, or --store in place of --connection, call runQz7 themselves.
    Outcome publish(const QString& connection, const QStringList& more = {}) {
        return runQz7(QStringList{"publish", "--connection", connection, "--store-folder",
                                  folder.path(), "--out", outFile()} +
                      more);
    }
    QString outFile() const { return folder.file(QStringLiteral("script.sql")); }
    // Reads the file anew at each call and leaves its line breaks as they are. Keep a copy before
    // the next run if two scripts are to be compared.
    QString written() const { return QString::fromUtf8(test::fileBytes(outFile())); }

    TempFolder folder;
};

// The sample system database through the whole command: every referenced table is created
// before the tables that refer to it, and the file keeps CRLF line breaks only.
TEST_F(PublishCommand, SampleSystemDatabaseComesOutInCreationOrder) {
    ASSERT_TRUE(store::initStores(folder.path(), kPassword, true, false).ok);
    const QString connection = store::StoreConnectionString(
        store::storePath(folder.path(), store::kSystemDatabase), kPassword);

    const Outcome outcome = publish(connection, {"--table"});

    ASSERT_EQ(outcome.status, cli::kExitOk) << outcome.err.toStdString();
    const QString script = written();
    const auto created = createTablePositions(script);
    const auto pairs = references(script);
    // Lower bounds keep the loop below from passing on nothing: if the script's layout changed and
    // a pattern no longer matched, its list would be empty and no order would be checked.
    ASSERT_GT(created.size(), 20);
    ASSERT_GT(pairs.size(), 20) << "the sample has foreign keys to check the order by";
    for (const auto& [table, referenced] : pairs) {
        // A self-reference has no order to check, and comparing a position with itself would fail
        // EXPECT_LT.
        if (table == referenced) continue;
        // Must come before the comparison: `[]` on the map gives 0 for a missing name, so a
        // referenced table that was never created would seem to come first.
        ASSERT_TRUE(created.contains(table) && created.contains(referenced)) << table.toStdString();
        EXPECT_LT(created[referenced], created[table])
            << referenced.toStdString() << " must be created before " << table.toStdString();
    }
    // The first count takes every line feed, the second only those after a carriage return. Three
    // against two would mean one bare line feed.
    EXPECT_EQ(script.count(u'\n'), script.count(QStringLiteral("\r\n")));
    EXPECT_TRUE(script.contains(QStringLiteral("CREATE VIEW ")));
    // The expected table count comes from the script itself, so the report and the file have to
    // agree. Without the multiline option `^` matches only at the start of the output, so the
    // total must be its first line.
    EXPECT_TRUE(outcome.out.contains(QRegularExpression(
        QStringLiteral("^Total: %1 tables,   \\d+ views\\.    TOTALFIELD=\\d+  -- DONE\\.\n")
            .arg(created.size()))))
        << outcome.out.toStdString();
    EXPECT_FALSE(outcome.err.contains(kPassword));
    EXPECT_FALSE(QFile::exists(outFile() + QStringLiteral(".tmp")));
}

TEST_F(PublishCommand, StoreOptionNamesTheSourceWithoutItsPassword) {
    ASSERT_TRUE(store::initStores(folder.path(), kPassword, true, false).ok);
    const Outcome byConnection = publish(
        store::StoreConnectionString(store::storePath(folder.path(), store::kSystemDatabase), kPassword), {});
    ASSERT_EQ(byConnection.status, cli::kExitOk) << byConnection.err.toStdString();
    // Copied now, because the next run writes to the same file.
    const QString expected = written();
    // Neither a folder nor a password is given with the store name, so both have to come from
    // --store-folder and its settings. An equal script shows that the same source was reached.
    const Outcome byStore = runQz7({"publish", "--store", "qz7DATABASE.mdb", "--store-folder", folder.path(),
                                    "--out", outFile()});
    ASSERT_EQ(byStore.status, cli::kExitOk) << byStore.err.toStdString();
    EXPECT_EQ(written(), expected);
    // Two sources at once are refused as a bad command line; neither of the named files is created
    // by this test.
    EXPECT_EQ(runQz7({"publish", "--store", "x.mdb", "--connection", "Provider=SQLite;Data Source=y", "--out",
                      outFile()})
                  .status,
              cli::kExitBadCommand);
}

TEST_F(PublishCommand, FlagsChooseTheSectionsAndTheirText) {
    createCatalogueStore();
    // One table with a primary key, one index and one view, so that each of those sections has
    // something to write or to leave out.
    const QString connection =
        sqliteSource({"CREATE TABLE Shop (ShopID INTEGER PRIMARY KEY, ShopName VARCHAR(20))",
                      "CREATE INDEX IX_Shop_Name ON Shop (ShopName)",
                      "CREATE VIEW QZ7VShop AS SELECT * FROM Shop"});
    // With no flags the script alters columns and adds keys, indexes and views, but creates no
    // table; that needs --table. ORACLE is accepted without conversion, so its script still uses
    // the separator. The absent text there includes the line breaks around GO, so that the wanted
    // `GO;` line does not match it.
    const struct {
        QStringList flags;
        QStringList present;
        QStringList absent;
    } cases[] = {
        {{},
         {"ALTER TABLE Shop ALTER COLUMN ShopID INT", "CREATE  INDEX IX_Shop_Name", "PRIMARY KEY",
          "CREATE VIEW"},
         {"CREATE TABLE"}},
        {{"--table", "--no-view", "--no-index"},
         {"CREATE TABLE Shop (\r\n[ShopID] INT"},
         {"CREATE VIEW", "INDEX"}},
        {{"--batch-separator", "GO;", "--kind", "oracle"},
         {"\r\nGO;\r\n", "-- No conversion was made for ORACLE"},
         {"\r\nGO\r\n"}},
        // Converted kinds end each statement with ";" in place of the separator line.
        {{"--table", "--kind", "protgessql"},
         {"CREATE TABLE \"Shop\" (\r\n\"ShopID\" INTEGER NOT NULL", "CREATE INDEX \"Shop_IX_Shop_Name\" ON \"Shop\" (\"ShopName\");",
          "CREATE VIEW \"QZ7VShop\""},
         {"\r\nGO\r\n", "[PRIMARY]", "CLUSTERED"}},
        {{"--table", "--batch-separator", "END_OF_BATCH", "--kind", "MYSQL"},
         {"CREATE TABLE `Shop` (", "ADD CONSTRAINT `ShopID` PRIMARY KEY (`ShopID`);"},
         {"END_OF_BATCH"}},
        {{"--no-pk", "--no-fk", "--no-index", "--no-view", "--no-datatype"},
         {},
         {"ALTER", "CREATE"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags.join(' ').toStdString());
        const Outcome outcome = publish(connection, c.flags);
        ASSERT_EQ(outcome.status, cli::kExitOk) << outcome.err.toStdString();
        const QString script = written();
        for (const QString& text : c.present)
            EXPECT_TRUE(script.contains(text)) << text.toStdString();
        for (const QString& text : c.absent)
            EXPECT_FALSE(script.contains(text)) << text.toStdString();
    }
    // Reads the file of the last run, so the row that turns every section off has to stay last in
    // the table.
    EXPECT_EQ(written(), QString()) << "with every section off the file is empty";
}

// A statement the kind has no form for is written as a comment, and the command says how many.
TEST_F(PublishCommand, StatementsLeftAsCommentsAreCountedOnTheErrorStream) {
    createCatalogueStore();
    // The type fix makes the text column OwnerID a number, which Firebird cannot do.
    const QString connection = sqliteSource({"CREATE TABLE Shop (ShopNo INTEGER PRIMARY KEY, OwnerID VARCHAR(5))"});
    const Outcome firebird = publish(connection, {"--table", "--kind", "FIREBIRD"});
    ASSERT_EQ(firebird.status, cli::kExitOk) << firebird.err.toStdString();
    // The change of OwnerID is the only statement of this source without a Firebird form, hence
    // the count of 1.
    EXPECT_TRUE(firebird.err.contains("qz7 publish: 1 statement(s) have no form for FIREBIRD and were written as comments"))
        << firebird.err.toStdString();
    // The reason comes first and the statement follows behind its own comment mark, so neither
    // line is executed when the script is run. This is read before the next publish replaces the
    // file.
    EXPECT_TRUE(written().contains("-- Not converted for Firebird: Firebird cannot change the text column OwnerID into INTEGER\r\n"
                                   "-- ALTER TABLE Shop ALTER COLUMN OwnerID INT"))
        << written().toStdString();
    // The same source converts fully for PostgreSQL, where USING tells the server how to turn the
    // existing text into numbers, so the notice must not appear.
    const Outcome postgres = publish(connection, {"--table", "--kind", "PROTGESSQL"});
    ASSERT_EQ(postgres.status, cli::kExitOk);
    EXPECT_FALSE(postgres.err.contains("statement(s)")) << postgres.err.toStdString();
    EXPECT_TRUE(written().contains("ALTER TABLE \"Shop\" ALTER COLUMN \"OwnerID\" TYPE INTEGER USING \"OwnerID\"::INTEGER;"));
}

TEST_F(PublishCommand, BadCommandLinesExitWithTwoAndWriteNothing) {
    // The database is never created, so these refusals cannot depend on opening the source.
    const QString connection =
        QStringLiteral("Provider=SQLite;Data Source=") + folder.file("none.db");
    // In order: no source, no output, --out without a value, an unknown option, an unknown kind,
    // --data with a converted kind, a stray word, --list-order without --list, and an unknown
    // order. The order `name` is valid in itself and fails only because no list was asked for.
    const QStringList cases[] = {
        {"publish", "--out", outFile()},
        {"publish", "--connection", connection},
        {"publish", "--connection", connection, "--out"},
        {"publish", "--connection", connection, "--out", outFile(), "--tables"},
        {"publish", "--connection", connection, "--out", outFile(), "--kind", "NOSQL"},
        {"publish", "--connection", connection, "--out", outFile(), "--data", "--kind", "PROTGESSQL"},
        {"publish", "--connection", connection, "--out", outFile(), "extra"},
        {"publish", "--connection", connection, "--out", outFile(), "--list-order", "name"},
        {"publish", "--connection", connection, "--out", outFile(), "--list", folder.file("l.txt"),
         "--list-order", "sideways"},
    };
    for (const QStringList& args : cases) {
        const Outcome outcome = runQz7(args);
        EXPECT_EQ(outcome.status, cli::kExitBadCommand) << args.join(' ').toStdString();
        EXPECT_TRUE(outcome.err.contains(
            "qz7 publish (--connection-file FILE | --connection TEXT | --store FILE) --out FILE"))
            << outcome.err.toStdString();
        // Checked after each case, so the first command line that writes a file is the one
        // reported.
        EXPECT_FALSE(QFile::exists(outFile()));
    }
}

TEST_F(PublishCommand, FailuresExitWithOneAndKeepTheOldFile) {
    createCatalogueStore();
    // The old text is a marker: finding it unchanged after the failed run shows that the output
    // was neither emptied nor replaced.
    QFile previous(outFile());
    ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
    previous.write("previous script");
    previous.close();

    // A source store that does not open with the given password.
    const QString storeSource = folder.file("Source Store.dat");
    // The store itself opens with its own password. Only the connection text below carries another
    // one, so the failure comes from opening the source.
    test::createStore(storeSource, "right-secret");
    const Outcome wrongPassword =
        publish(store::StoreConnectionString(storeSource, "wrong-secret"));
    EXPECT_EQ(wrongPassword.status, cli::kExitFailed);
    EXPECT_TRUE(wrongPassword.err.contains(
        QRegularExpression("qz7 publish: Error \\d+: .*Source Store\\.dat")))
        << wrongPassword.err.toStdString();
    // Both the right and the wrong password contain this word, so one search covers the two.
    EXPECT_FALSE(wrongPassword.err.contains("secret"));
    EXPECT_EQ(test::fileBytes(outFile()), QByteArray("previous script"));

    // A file that cannot be written: its folder does not exist.
    const QString connection = sqliteSource({"CREATE TABLE Shop (ShopID INTEGER)"});
    // The source is valid here, which leaves the output path as the only cause of failure.
    const QString unwritable = folder.file("missing-folder/script.sql");
    const Outcome noFolder = runQz7({"publish", "--connection", connection, "--store-folder",
                                     folder.path(), "--out", unwritable});
    EXPECT_EQ(noFolder.status, cli::kExitFailed);
    EXPECT_TRUE(
        noFolder.err.contains("cannot write " + QDir::toNativeSeparators(unwritable) + ": "))
        << noFolder.err.toStdString();
}

// An output that would replace the source, a store or another output is refused before the run:
// the command fails naming both files, and the source and the catalogue store keep every byte.
TEST_F(PublishCommand, OutputThatIsAnInputIsRefusedBeforeTheRun) {
    createCatalogueStore();
    const QString catalogueStore = store::storePath(folder.path(), store::kCatalogueStore);
    const QString systemStore = folder.file(store::kSystemDatabase);
    // This store has the system database's name, so that --store can find it in the folder, but
    // one table is enough for the test.
    test::createStore(systemStore, kPassword, {"CREATE TABLE Shop (ShopID INTEGER)"});
    const QString sqlite = sqliteSource({"CREATE TABLE Shop (ShopID INTEGER)"});
    const QString sqliteFile = folder.file(QStringLiteral("source.db"));
    // A copy in the folder is used because the last row offers this file as an output.
    const QString jetFile = test::copyAccessFixture(folder, QStringLiteral("nwind.mdb"));
    const QString script = outFile();
    // The kept input and the refused output are separate fields because one file can be spelled in
    // two ways. The list row, for instance, writes out the catalogue store's name by hand, while
    // the kept path comes from storePath.
    const struct {
        const char* what;
        QStringList source;  // the source options
        QStringList outputs;
        QString kept;       // the input the refusal names, byte for byte unchanged
        QString refused;    // the output the refusal names
    } cases[] = {
        {"a SQLite source as the script", {"--connection", sqlite}, {"--out", sqliteFile},
         sqliteFile, sqliteFile},
        {"the source store as the script", {"--store", "qz7database.MDB"}, {"--out", systemStore},
         systemStore, systemStore},
        {"the catalogue store as the list", {"--connection", sqlite},
         {"--out", script, "--list", folder.file("qz7datatool.mdb")}, catalogueStore,
         folder.file("qz7datatool.mdb")},
        {"the source as the command store", {"--connection", sqlite},
         {"--out", script, "--export-command-store", sqliteFile}, sqliteFile, sqliteFile},
        {"an Access source as the script", {"--connection", test::jetConnectionText(jetFile)},
         {"--out", jetFile}, jetFile, jetFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.kept.isEmpty()) continue;  // the Access fixtures are absent
        // Read again for each row, so a change is blamed on the row that made it. In the catalogue
        // row both variables hold the same file.
        const QByteArray keptBefore = test::fileBytes(c.kept);
        const QByteArray catalogueBefore = test::fileBytes(catalogueStore);

        const Outcome outcome = runQz7(QStringList{"publish", "--store-folder", folder.path()} +
                                       c.source + c.outputs);

        EXPECT_EQ(outcome.status, cli::kExitFailed);
        // The refusal has to be the first text on the error stream, with no other message before
        // it.
        EXPECT_TRUE(outcome.err.startsWith("qz7 publish: cannot write " +
                                           QDir::toNativeSeparators(c.refused) + ": "))
            << outcome.err.toStdString();
        EXPECT_TRUE(outcome.err.contains(" would take the place of "));
        EXPECT_TRUE(outcome.err.contains('"' + QDir::toNativeSeparators(c.kept) + '"'))
            << outcome.err.toStdString();
        EXPECT_FALSE(outcome.out.contains("Wrote")) << outcome.out.toStdString();
        EXPECT_EQ(test::fileBytes(c.kept), keptBefore);
        EXPECT_EQ(test::fileBytes(catalogueStore), catalogueBefore) << "the run did not start";
        // Holds also for the rows where --out is acceptable and only the second output is refused:
        // one bad output stops them all.
        EXPECT_FALSE(QFile::exists(script));
    }
    // No input is in danger here, but publish() already passes this path as --out, so the list and
    // the script would overwrite each other.
    const Outcome twice = publish(sqlite, {"--list", script});
    EXPECT_EQ(twice.status, cli::kExitFailed);
    EXPECT_TRUE(twice.err.contains("the list file (--list) would take the place of the script "
                                   "file (--out) \"" +
                                   QDir::toNativeSeparators(script) + '"'))
        << twice.err.toStdString();
}

// A read-only script file, or one whose folder is missing, stops the command before the run
// replaces the catalogue store.
TEST_F(PublishCommand, OutputThatCannotBeWrittenStopsTheCommandBeforeTheRun) {
    createCatalogueStore();
    const QString catalogueStore = store::storePath(folder.path(), store::kCatalogueStore);
    const QString connection = sqliteSource({"CREATE TABLE Shop (ShopID INTEGER)"});
    QFile readOnly(outFile());
    ASSERT_TRUE(readOnly.open(QIODevice::WriteOnly));
    readOnly.write("previous script");
    readOnly.close();
    // Write permission is dropped only after the text is in place, as the file could not be opened
    // for writing afterwards.
    ASSERT_TRUE(QFile::setPermissions(outFile(), QFile::ReadOwner | QFile::ReadGroup));
    const struct {
        QString out;
        const char* reason;
    } cases[] = {
        {outFile(), "the file is read-only; it is not replaced"},
        {folder.file("missing-folder/script.sql"), "the folder does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const QByteArray catalogueBefore = test::fileBytes(catalogueStore);
        const Outcome outcome = runQz7({"publish", "--connection", connection, "--store-folder",
                                        folder.path(), "--out", c.out});
        EXPECT_EQ(outcome.status, cli::kExitFailed);
        // The whole stream is compared, so the reason must match word for word and nothing else
        // may be reported beside it.
        EXPECT_EQ(outcome.err, "qz7 publish: cannot write " + QDir::toNativeSeparators(c.out) +
                                   ": " + c.reason + "\n")
            << outcome.err.toStdString();
        EXPECT_EQ(test::fileBytes(catalogueStore), catalogueBefore);
    }
    EXPECT_EQ(test::fileBytes(outFile()), QByteArray("previous script"));
}

// A link planted at the name the command once wrote its temporary file under is left alone, and
// so is the file it points to.
TEST_F(PublishCommand, LinkAtTheOldTemporaryNameIsLeftAlone) {
    createCatalogueStore();
    const QString victim = folder.file(QStringLiteral("victim.txt"));
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("victim's bytes");
    file.close();
    // Opening this name for writing would follow the link and empty victim.txt, which is what the
    // byte comparison below would show.
    ASSERT_TRUE(QFile::link(victim, outFile() + QStringLiteral(".tmp")));

    const Outcome outcome = publish(sqliteSource({"CREATE TABLE Shop (ShopID INTEGER)"}));

    ASSERT_EQ(outcome.status, cli::kExitOk) << outcome.err.toStdString();
    // Proves that a script really was written, so the untouched victim is not just the result of a
    // run that did nothing.
    EXPECT_TRUE(written().contains("Shop"));
    EXPECT_EQ(test::fileBytes(victim), QByteArray("victim's bytes"));
    // The link itself has to survive too, neither deleted as a leftover nor renamed onto the
    // script.
    EXPECT_TRUE(QFileInfo(outFile() + QStringLiteral(".tmp")).isSymLink());
}

// While another publish fills the folder's catalogue store, a second one says so at once.
TEST_F(PublishCommand, SecondPublishIntoTheFolderSaysTheStoreIsInUse) {
    createCatalogueStore();
    const QString connection = sqliteSource({"CREATE TABLE Shop (ShopID INTEGER)"});
    {
        // The lock plays the part of the other publish. It is held until the end of this block,
        // where its destructor releases it.
        const publisher::PublishLock first(folder.path());
        const Outcome outcome = publish(connection);
        EXPECT_EQ(outcome.status, cli::kExitFailed);
        EXPECT_TRUE(outcome.err.contains(
            "Another publish is using the catalogue store \"" +
            QDir::toNativeSeparators(store::storePath(folder.path(), store::kCatalogueStore)) +
            '"'))
            << outcome.err.toStdString();
        EXPECT_FALSE(QFile::exists(outFile()));
    }
    // The same command succeeds once the lock is gone, so the lock alone was the cause and the
    // refused run left nothing that blocks a later one.
    EXPECT_EQ(publish(connection).status, cli::kExitOk);
}

// Zone is referenced by Customer, Customer by invoice; the catalogue reports Zone last.
const QStringList kZoneCustomerInvoice{
    "CREATE TABLE Customer (CustNo INTEGER PRIMARY KEY, CustZoneCode VARCHAR(2) REFERENCES Zone "
    "(ZoneCode))",
    "CREATE TABLE invoice (InvoNo INTEGER PRIMARY KEY, InvoCustNo INTEGER REFERENCES Customer "
    "(CustNo))",
    "CREATE TABLE Zone (ZoneCode VARCHAR(2) NOT NULL PRIMARY KEY)",
    "CREATE VIEW QZ7VZone AS SELECT ZoneCode AS VZonCode FROM Zone",
};

TEST_F(PublishCommand, ListOrdersWriteTheChosenListAsLines) {
    createCatalogueStore();
    const QString connection = sqliteSource(kZoneCustomerInvoice);
    const QString listFile = folder.file(QStringLiteral("QZ7TableList.txt"));
    // Relation order puts a referenced table before the one that refers to it, so Zone leads
    // although it is created last. Name order ignores case: `invoice` stands between Customer and
    // Zone, whereas by character code its small i would come after Z. The view appears only in the
    // check listing.
    const struct {
        QStringList flags;
        QStringList lines;
    } cases[] = {
        {{}, {"Zone", "Customer", "invoice"}},  // the window's default: SORT Relation
        {{"--list-order", "relation"}, {"Zone", "Customer", "invoice"}},
        {{"--list-order", "relation-desc"}, {"invoice", "Customer", "Zone"}},
        {{"--list-order", "name"}, {"Customer", "invoice", "Zone"}},
        {{"--list-order", "name-desc"}, {"Zone", "invoice", "Customer"}},
        {{"--list-order", "check"},
         {"Customer,Cust,TABLE,8,12,2", "invoice,Invo,TABLE,7,10,2", "Zone,Zone,TABLE,4,8,1",
          "QZ7VZone,VZon,VIEW,8,8,1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags.join(' ').toStdString());
        const Outcome outcome = publish(connection, QStringList{"--list", listFile} + c.flags);
        ASSERT_EQ(outcome.status, cli::kExitOk) << outcome.err.toStdString();
        // This local hides the fixture's written(), which would read the script instead of the
        // list.
        const QString written = QString::fromUtf8(test::fileBytes(listFile));
        ASSERT_TRUE(written.endsWith(QStringLiteral("\r\n"))) << "the list is written as a line";
        // The final line break is cut off first; otherwise the split would add an empty last entry
        // that no expected list has.
        QStringList lines = written.chopped(2).split(QStringLiteral("\r\n"));
        QStringList expected = c.lines;
        // A check line can be traced from the source: Customer has 8 letters, its columns share
        // the prefix Cust, the longest of them, CustZoneCode, has 12 letters, and there are 2
        // columns, which gives `Customer,Cust,TABLE,8,12,2`.
        if (c.flags.contains(
                "check")) {  // the listing follows the catalogue, which need not be creation order
            lines.sort();
            expected.sort();
        }
        EXPECT_EQ(lines, expected);
        EXPECT_TRUE(outcome.out.contains("Wrote " + QDir::toNativeSeparators(listFile) + "."))
            << outcome.out.toStdString();
    }
}

TEST_F(PublishCommand, ExportCommandStoreRegistersTheRunsTables) {
    createCatalogueStore();
    const QString commandStore = store::storePath(folder.path(), store::kCommandStore);
    // The store starts with an entry for a table the source does not have, flagged 1, to show what
    // a run does with earlier entries.
    test::createStore(commandStore, kPassword,
                      store::schemaStatements(store::StoreKind::CommandStore) +
                          QStringList{"INSERT INTO QZ7TTable (TTblAlias, TTblName, TTblFlag2) "
                                      "VALUES ('Gone', 'Gone', 1)"});

    const Outcome outcome =
        publish(sqliteSource(kZoneCustomerInvoice), {"--export-command-store", commandStore});

    ASSERT_EQ(outcome.status, cli::kExitOk) << outcome.err.toStdString();
    EXPECT_TRUE(
        outcome.out.contains("Registered 3 tables in " + QDir::toNativeSeparators(commandStore)))
        << outcome.out.toStdString();
    QStringList rows;
    for (const db::Row& row :
         db::open(store::StoreConnectionString(commandStore, kPassword))
             ->rows("SELECT TTblAlias, TTblKeyPrefix, TTblSort, TTblFlag2 FROM QZ7TTable "
                    "ORDER BY TTblFlag2, TTblSort")) {
        QStringList values;
        // A null value becomes an empty string here, so the blank prefix of Gone does not tell
        // null from empty.
        for (const QVariant& value : row) values << value.toString();
        rows << values.join(u'|');
    }
    // Gone stays in the table but its flag drops from 1 to 0, which also sorts it first. The run's
    // tables get flag 1, an upper-case key prefix and sort numbers 1 to 3 in creation order, and
    // the view is not registered.
    EXPECT_EQ(rows,
              (QStringList{"Gone||0|0", "Zone|ZONE|1|1", "Customer|CUST|2|1", "invoice|INVO|3|1"}));
}

// An Access file published directly: every table is created before the tables that refer to it,
// and each relationship of the file is written as a foreign key.
TEST_F(PublishCommand, AnAccessFileComesOutWithItsRelationshipsInCreationOrder) {
    createCatalogueStore();
    QZ7_ACCESS_FIXTURE(source, folder, "nwind.mdb");
    const Outcome outcome = publish(test::jetConnectionText(source), {"--table"});
    ASSERT_EQ(outcome.status, cli::kExitOk) << outcome.err.toStdString();
    const QString script = written();
    QMap<QString, qsizetype> created;
    // `(.+)` admits names with blanks, such as Order Details, which the shared helper's pattern
    // would miss.
    QRegularExpression create(QStringLiteral("^CREATE TABLE (.+) \\(\r$"),
                              QRegularExpression::MultilineOption);
    for (auto match = create.globalMatch(script); match.hasNext();) {
        const auto m = match.next();
        created.insert(m.captured(1), m.capturedStart());
    }
    EXPECT_EQ(created.size(), 9);
    // Kept in sorted order, because the names found are sorted before the comparison; a new entry
    // has to go in its sorted place.
    const QStringList relationships = {
        "CategoriesProducts",    "CustomersOrders", "EmployeesOrders",  "OrdersOrder Details",
        "ProductsOrder Details", "ShippersOrders",  "SuppliersProducts"};
    QRegularExpression foreign(
        QStringLiteral("ALTER TABLE (.+) ADD \\r\\nCONSTRAINT (.+) FOREIGN KEY \\r\\n"
                       "\\(\\r\\n[^\\r]+\\r\\n\\) REFERENCES (.+) \\(\\r\\n"));
    QStringList foreignKeys;
    for (auto match = foreign.globalMatch(script); match.hasNext();) {
        const auto m = match.next();
        const QString table = m.captured(1);
        const QString referenced = m.captured(3);
        // Brackets around a constraint name are removed so that it compares equal to the plain
        // relationship name.
        foreignKeys << m.captured(2).remove(u'[').remove(u']');
        // No skip for self-references is needed here, as none of the seven relationships joins a
        // table to itself.
        ASSERT_TRUE(created.contains(table) && created.contains(referenced))
            << m.captured(0).toStdString();
        EXPECT_LT(created[referenced], created[table])
            << referenced.toStdString() << " must be created before " << table.toStdString();
    }
    foreignKeys.sort();
    // Comparing whole lists catches a missing relationship as well as an extra or doubled one.
    EXPECT_EQ(foreignKeys, relationships);
    EXPECT_TRUE(script.contains(QStringLiteral("CREATE VIEW ")));
}

TEST_F(PublishCommand, CyclesAreReportedAsAnIncompleteOrder) {
    createCatalogueStore();
    // SQLite accepts a reference to a table that does not exist yet, so the loop can be built.
    // With each table referring to the other, no order can put both referenced tables first.
    const Outcome outcome = publish(sqliteSource({
        "CREATE TABLE LoopA (LpaxNo INTEGER PRIMARY KEY, LpaxB INTEGER REFERENCES LoopB (LpbxNo))",
        "CREATE TABLE LoopB (LpbxNo INTEGER PRIMARY KEY, LpbxA INTEGER REFERENCES LoopA (LpaxNo))",
    }));
    // A cycle is a warning, not a failure: the status stays OK, a table of the loop is named, and
    // the script is still written.
    EXPECT_EQ(outcome.status, cli::kExitOk);
    EXPECT_TRUE(outcome.err.contains("LoopA")) << outcome.err.toStdString();
    EXPECT_TRUE(outcome.err.contains("the creation order is incomplete"))
        << outcome.err.toStdString();
    EXPECT_TRUE(QFile::exists(outFile()));
}

// What the run leaves out of the script is named on the error stream; the rest is written.
TEST_F(PublishCommand, NamesThatCannotBeWrittenAreReportedAndLeftOut) {
    createCatalogueStore();
    // Written out as it stands, the second name would put GO on a line of its own and start a DROP
    // TABLE statement after it.
    const Outcome outcome = publish(sqliteSource({
        "CREATE TABLE Good (GoodNo INTEGER PRIMARY KEY)",
        "CREATE TABLE \"Bad\r\nGO\r\nDROP TABLE Good\" (BadNo INTEGER PRIMARY KEY)",
    }));
    EXPECT_EQ(outcome.status, cli::kExitOk);
    // The doubled backslashes mean that the message shows the line breaks as visible escapes,
    // which keeps the report on one line.
    EXPECT_TRUE(outcome.err.contains(
        QStringLiteral("qz7 publish: Left out of the scripts: table \"Bad\\r\\nGO\\r\\nDROP TABLE Good\" "
                       "(its name holds a line break)\n")))
        << outcome.err.toStdString();
    // The table with the usable name still gets its key, so one bad name does not cost the rest of
    // the script.
    EXPECT_TRUE(written().contains(QStringLiteral("ALTER TABLE Good WITH NOCHECK ADD")));
    EXPECT_FALSE(written().contains(QStringLiteral("DROP TABLE"))) << written().toStdString();
}

}  // namespace
