/*
 * Runs the key and index cleaner on databases made in temporary folders and checks its result, its
 * reports and what it leaves on disk. A test creates a database, passes its connection text and a
 * sink with prepared answers to runClean, then reads the result, the sink's record and the
 * database through a new connection. Undo tests run the script the cleaner wrote and compare
 * snapshots taken before and after. Where files are compared byte by byte after a run that opened
 * them, idle connections are closed first.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <future>
#include <thread>

#include "AccessFixtures.h"
#include "CleanerTestSupport.h"
#include "SqlScript.h"
#include "TestSupport.h"
#include "cleaner/UndoScript.h"
#include "runtime/TextFileWriter.h"
#include "store/StoreAdmin.h"
#include "store/StoreConnection.h"
#include "store/StoreFiles.h"

using namespace qz7;
using cleaner::CleanResult;
using cleaner::kConfirmQuestion;
using cleaner::kDoneMessage;
using cleaner::kStartRemark;
using test::RecordingSink;

namespace {

const QString kPassword = QStringLiteral("cleaner-test");

// Two tables that refer to each other's keys, a table without keys, a view over both, a trigger
// that writes into the keyless table and defaults, so a rebuild shows what it keeps.
const QStringList kShop = {
    "CREATE TABLE P (ID INTEGER PRIMARY KEY, Code TEXT CONSTRAINT UQ_P_Code UNIQUE, "
    "Made TEXT DEFAULT 'N/A')",
    "CREATE TABLE C (ID INT NOT NULL, PID INT, QID INT, Note VARCHAR(20) DEFAULT 'x', "
    "CONSTRAINT PK_C PRIMARY KEY (ID), CONSTRAINT FK_C_P FOREIGN KEY (PID) REFERENCES P (ID), "
    "CONSTRAINT FK_C_Q FOREIGN KEY (QID) REFERENCES P (ID) ON DELETE CASCADE)",
    "CREATE INDEX IX_C_Note ON C (Note)",
    "CREATE INDEX IX_C_Both ON C (PID, QID DESC) WHERE PID > 0",
    "CREATE VIEW VC AS SELECT C.ID, P.Code FROM C JOIN P ON P.ID = C.PID",
    "CREATE TABLE Audit (What TEXT)",
    "CREATE TRIGGER TC AFTER INSERT ON C BEGIN INSERT INTO Audit VALUES ('C ' || new.ID); END",
    "INSERT INTO P VALUES (1, 'A', 'made'), (2, 'B', 'made')",
    "INSERT INTO C VALUES (10, 1, 2, 'n1'), (11, 2, NULL, 'n2')",
};

// The run's log, oldest first: pass 1 counts P's two keys and C's primary key without logging
// them; the backing indexes go with their keys.
const QStringList kShopLog = {
    "4 - 0 - C - Deleting FKEY FK_C_P",      "5 - 0 - C - Deleting FKEY FK_C_Q",
    "6 - 1 - P - Deleting KEY PK_P",         "7 - 2 - P - Deleting KEY UQ_P_Code",
    "8 - 1 - C - Deleting KEY PK_C",         "9 - 1 - C - Deleting INDEX IX_C_Both",
    "10 - 2 - C - Deleting INDEX IX_C_Note",
};

// The two SQLite kinds the cleaner works on: an encrypted store and a plain file.
enum class FileKind { Store, PlainFile };

// Runs its tests once for each file kind. The tests see only the connection text from create(), so
// the same expectations hold for an encrypted store and a plain file.
class SqliteClean : public ::testing::TestWithParam<FileKind> {
protected:
    // A destructor's body runs before the members are destroyed, so pooled connections let go of
    // the database file while folder_ still exists.
    ~SqliteClean() override { db::closeIdleConnections(); }

    // Makes the database, keeps its path in path_ for tests that compare bytes, and returns the
    // text that opens it. It has to be called before path_ is used.
    QString create(const QStringList& statements) {
        if (GetParam() == FileKind::Store) {
            path_ = folder_.file(QStringLiteral("shop.dat"));
            test::createStore(path_, kPassword, statements);
            return store::StoreConnectionString(path_, kPassword);
        }
        path_ = folder_.file(QStringLiteral("shop.db"));
        test::createSqliteFile(path_, statements);
        return QStringLiteral("Provider=SQLite;Data Source=") + path_;
    }

    CleanResult clean(const QString& text, RecordingSink& sink) {
        return cleaner::runClean(text, test::cleanOptions(folder_.path()), sink);
    }

    // Holds one answer because a run asks one question. A second run needs a new sink, which also
    // keeps the two records apart.
    static RecordingSink yes() {
        RecordingSink sink;
        sink.answers = {true};
        return sink;
    }

    test::TempFolder folder_;
    QString path_;
};

TEST_P(SqliteClean, RemovesForeignKeysThenKeysThenIndexesAndKeepsTheRest) {
    const QString text = create(kShop);
    const QStringList rowsBefore = test::rowSnapshot(text);
    RecordingSink sink = yes();
    const CleanResult result = clean(text, sink);

    ASSERT_EQ(result.outcome, CleanResult::Outcome::Done) << result.error.toStdString();
    // The first number goes on from the three keys counted in pass 1, so the seven lines run from
    // 4 to 10. The second is 0 for a foreign key and otherwise counts within the table and pass:
    // P's keys get 1 and 2, then C's key starts at 1 again.
    EXPECT_EQ(sink.lines, kShopLog);
    const QString script = result.undoScript;
    EXPECT_EQ(QFileInfo(script).path(), folder_.path());
    // The order matters: the question comes before anything starts, the script's path is announced
    // before the first deletion is logged, and the closing message waits until the busy state has
    // ended.
    QStringList expected{QStringLiteral("ask Confirm ") + kConfirmQuestion, "start", "busy 1",
                         QStringLiteral("remark ") + kStartRemark,
                         QStringLiteral("remark Start Processing... Undo script: ") + script};
    for (const QString& line : kShopLog) expected << QStringLiteral("log ") + line;
    expected << "end"
             << "busy 0"
             << QStringLiteral("message ") + kDoneMessage + QStringLiteral("\r\nUndo script: ") +
                    script;
    EXPECT_EQ(sink.events, expected);

    EXPECT_EQ(test::keysAndIndexesLeft(text), 0);
    EXPECT_EQ(test::rowSnapshot(text), rowsBefore);
    // Types and defaults, the view and the trigger survive the rebuilds.
    const db::ConnectionPtr after = db::openUnpooled(text);
    // Row 3 is Note, as table_info counts columns from 0 (ID, PID, QID, Note), and field 2 is the
    // declared type.
    EXPECT_EQ(after->rows(QStringLiteral("PRAGMA table_info(C)")).at(3).at(2).toString(),
              "VARCHAR(20)");
    // P already holds the code 'A', so this insert succeeds only without UQ_P_Code. With the
    // primary key gone too, the omitted ID stays NULL, and the next query finds the row by that.
    after->execute(QStringLiteral("INSERT INTO P (Code) VALUES ('A')"));  // no longer unique
    EXPECT_EQ(after->scalar(QStringLiteral("SELECT Made FROM P WHERE ID IS NULL")).toString(),
              "N/A");
    // Row 10 exists already and P has no row 99, so the insert goes against the former primary key
    // and foreign key at once.
    after->execute(QStringLiteral("INSERT INTO C (ID, PID) VALUES (10, 99)"));  // nor a key
    // The two inserts of the setup wrote two rows through the trigger and the insert above wrote
    // the third. A higher count would mean that copying rows during a rebuild had fired it.
    EXPECT_EQ(after->scalar(QStringLiteral("SELECT count(*) FROM Audit")).toInt(), 3);
    // The view joins rows 10 and 11 to P's rows 1 and 2. The new row points at 99 and finds no
    // partner, so the count stays 2.
    EXPECT_EQ(after->scalar(QStringLiteral("SELECT count(*) FROM VC")).toInt(), 2);
}

TEST_P(SqliteClean, TheUndoScriptPutsEveryKeyAndIndexBack) {
    const QString text = create(kShop);
    // Both snapshots must be taken before the run; they are what the undone database is measured
    // against.
    const QStringList schemaBefore = test::schemaSnapshot(text);
    const QStringList rowsBefore = test::rowSnapshot(text);
    RecordingSink sink = yes();
    const CleanResult result = clean(text, sink);
    ASSERT_EQ(result.outcome, CleanResult::Outcome::Done) << result.error.toStdString();
    ASSERT_EQ(test::keysAndIndexesLeft(text), 0);

    const QByteArray script = test::fileBytes(result.undoScript);
    EXPECT_TRUE(script.startsWith("-- Undo script of the key and index cleaner"));
    EXPECT_TRUE(script.contains(";\r\n"));
    // The temporary connection lives until the script has run and is gone before the snapshots
    // open their own.
    test::runSqlScript(*db::openUnpooled(text), QString::fromUtf8(script));
    EXPECT_EQ(test::schemaSnapshot(text), schemaBefore);
    EXPECT_EQ(test::rowSnapshot(text), rowsBefore);
    const db::ConnectionPtr undone = db::openUnpooled(text);
    // The unique key works again: 'A' is in P from the setup, so a second one is refused.
    EXPECT_THROW(undone->execute(QStringLiteral("INSERT INTO P (Code) VALUES ('A')")), db::Error);
    undone->execute(QStringLiteral("INSERT INTO C (ID, PID) VALUES (12, 1)"));
    // Two audit rows from the setup and one from the insert of row 12. Neither the cleaning nor
    // the undo may add rows of its own, though both rebuild C.
    EXPECT_EQ(undone->scalar(QStringLiteral("SELECT count(*) FROM Audit")).toInt(), 3);
}

TEST_P(SqliteClean, ASecondRunLogsNothingAndWritesNoScript) {
    const QString text = create(kShop);
    RecordingSink first = yes();
    ASSERT_EQ(clean(text, first).outcome, CleanResult::Outcome::Done);
    RecordingSink second = yes();
    const CleanResult result = clean(text, second);
    EXPECT_EQ(result.outcome, CleanResult::Outcome::Done);
    EXPECT_TRUE(second.lines.isEmpty());
    EXPECT_TRUE(result.undoScript.isEmpty());
    EXPECT_EQ(second.messages, QStringList{kDoneMessage});
    // Event 0 is the question, so the three compared here start at index 1. The run still starts
    // and shows its remark although there is nothing to remove.
    EXPECT_EQ(second.events.mid(1, 3),
              (QStringList{"start", "busy 1", QStringLiteral("remark ") + kStartRemark}));
}

TEST_P(SqliteClean, ADatabaseWithoutTablesCommitsAtOnce) {
    // A view alone gives the cleaner no table to work on. The run still counts as done, but it
    // must not leave a script behind.
    const QString text = create({"CREATE VIEW V AS SELECT 1 AS One"});
    RecordingSink sink = yes();
    const CleanResult result = clean(text, sink);
    EXPECT_EQ(result.outcome, CleanResult::Outcome::Done);
    EXPECT_TRUE(sink.lines.isEmpty());
    EXPECT_EQ(sink.messages, QStringList{kDoneMessage}) << sink.messages.join("").toStdString();
    EXPECT_TRUE(QDir(folder_.path()).entryList({"*.sql"}).isEmpty());
}

// No, or no connection text: not even the times change.
TEST_P(SqliteClean, NoOrAnEmptyTextChangesNothing) {
    const QString text = create(kShop);
    const QByteArray before = test::fileBytes(path_);
    // The first pair declines with a usable connection text, the second agrees without one. Either
    // way the question is the only event, so it is asked before the text is looked at.
    for (const auto& [answer, connection] : {std::pair{false, text}, std::pair{true, QString()}}) {
        RecordingSink sink;
        sink.answers = {answer};
        EXPECT_EQ(clean(connection, sink).outcome, CleanResult::Outcome::NotStarted);
        EXPECT_EQ(sink.events, QStringList{QStringLiteral("ask Confirm ") + kConfirmQuestion});
    }
    EXPECT_EQ(test::fileBytes(path_), before);
}

// A run stopped half-way (here after the first index went) leaves the file as it was, byte for
// byte, keeps its log and shows no end time.
TEST_P(SqliteClean, AFailureHalfWayLeavesTheFileAsItWas) {
    const QString text = create(kShop);
    // Closes the pooled connections left from creating the file, so the bytes read next are those
    // of a file at rest.
    db::closeIdleConnections();
    const QByteArray before = test::fileBytes(path_);
    RecordingSink sink = yes();
    // Throws once the log has reached its seven lines: the deletions have been logged, but the run
    // has not finished and has to be taken back as a whole.
    sink.onPump = [](int lines) {
        if (lines == kShopLog.size())
            throw db::Error(3251, QStringLiteral("The connection was lost."));
    };
    const CleanResult result = clean(text, sink);
    EXPECT_EQ(result.outcome, CleanResult::Outcome::Failed);
    EXPECT_EQ(sink.lines, kShopLog);
    // The busy state ends before the error is shown, so a user never meets the message with the
    // window still marked busy.
    EXPECT_EQ(sink.events.mid(sink.events.size() - 2),
              (QStringList{"busy 0", "error The connection was lost."}));
    EXPECT_FALSE(sink.events.contains("end"));
    // Connections kept by the failed run are closed before the file is compared with its earlier
    // bytes.
    db::closeIdleConnections();
    EXPECT_EQ(test::fileBytes(path_), before);
}

INSTANTIATE_TEST_SUITE_P(Files, SqliteClean,
                         ::testing::Values(FileKind::Store, FileKind::PlainFile),
                         [](const auto& info) {
                             // The returned text becomes part of the test's name, so it may hold
                             // only letters, digits and underscores.
                             return std::string(info.param == FileKind::Store ? "Store"
                                                                              : "PlainFile");
                         });

// Tables SQLite keeps in other forms: WITHOUT ROWID, AUTOINCREMENT (its counter comes back with
// the undo), a rowid that is no column, generated columns.
TEST(SqliteCleanForms, RebuildsEveryFormOfTableAndUndoesIt) {
    test::TempFolder folder;
    const QString path = folder.file(QStringLiteral("forms.db"));
    test::createSqliteFile(
        path,
        {"CREATE TABLE W (A TEXT PRIMARY KEY, B INT) WITHOUT ROWID",
         "CREATE TABLE S (ID INTEGER PRIMARY KEY AUTOINCREMENT, N TEXT UNIQUE)",
         "CREATE TABLE R (N TEXT UNIQUE, G INT GENERATED ALWAYS AS (length(N)) VIRTUAL)",
         "INSERT INTO W VALUES ('a', 1), ('b', 2)", "INSERT INTO S (N) VALUES ('x'), ('y'), ('z')",
         "DELETE FROM S WHERE N = 'z'", "INSERT INTO R (N) VALUES ('one'), ('three')",
         "DELETE FROM R WHERE N = 'one'", "INSERT INTO R (N) VALUES ('four')"});
    const QString text = QStringLiteral("Provider=SQLite;Data Source=") + path;
    const QStringList schemaBefore = test::schemaSnapshot(text);
    // R has no INTEGER PRIMARY KEY, so its rowids are hidden numbers that a careless copy would
    // deal out anew. 'three' has 2 and 'four' gets 3 after row 1 is deleted; plain copying would
    // turn them into 1 and 2.
    const auto rowids = [&text] {
        return db::openUnpooled(text)->rows(
            QStringLiteral("SELECT rowid, N, G FROM R ORDER BY rowid"));
    };
    const std::vector<db::Row> rowidsBefore = rowids();

    RecordingSink sink;
    sink.answers = {true};
    const CleanResult result = cleaner::runClean(text, test::cleanOptions(folder.path()), sink);
    ASSERT_EQ(result.outcome, CleanResult::Outcome::Done) << result.error.toStdString();
    EXPECT_EQ(test::keysAndIndexesLeft(text), 0);
    EXPECT_EQ(rowids(), rowidsBefore);

    test::runSqlScript(*db::openUnpooled(text),
                       QString::fromUtf8(test::fileBytes(result.undoScript)));
    EXPECT_EQ(test::schemaSnapshot(text), schemaBefore);
    EXPECT_EQ(rowids(), rowidsBefore);
    const db::ConnectionPtr undone = db::openUnpooled(text);
    undone->execute(QStringLiteral("INSERT INTO S (N) VALUES ('w')"));
    // S handed out 1 to 3 before 'z' was deleted. AUTOINCREMENT remembers the 3, so the next row
    // gets 4; had the counter been lost, the highest remaining row, 2, would lead to 3.
    EXPECT_EQ(undone->scalar(QStringLiteral("SELECT ID FROM S WHERE N = 'w'")).toInt(), 4);
    // sqlite_master keeps the text of the CREATE TABLE statement, and its ending shows that W came
    // back in its special form and not as an ordinary table.
    EXPECT_TRUE(undone->scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'W'"))
                    .toString()
                    .endsWith(QLatin1String("WITHOUT ROWID")));
}

// The shipped sample system database: every key and index comes back from the undo script, and
// every row stays.
TEST(SqliteCleanForms, TheSampleSystemDatabaseComesBackFromItsUndoScript) {
    test::TempFolder folder;
    ASSERT_TRUE(store::initStores(folder.path(), kPassword, true, false).ok);
    const QString text = store::StoreConnectionString(
        store::storePath(folder.path(), store::kSystemDatabase), kPassword);
    const QStringList schemaBefore = test::schemaSnapshot(text);
    const QStringList rowsBefore = test::rowSnapshot(text);
    // Guards the test itself: with few or no keys in the sample, the checks below would pass
    // without proving much.
    ASSERT_GT(test::keysAndIndexesLeft(text), 100);

    RecordingSink sink;
    sink.answers = {true};
    const CleanResult result = cleaner::runClean(text, test::cleanOptions(folder.path()), sink);
    ASSERT_EQ(result.outcome, CleanResult::Outcome::Done) << result.error.toStdString();
    EXPECT_EQ(test::keysAndIndexesLeft(text), 0);
    EXPECT_EQ(test::rowSnapshot(text), rowsBefore);

    test::runSqlScript(*db::openUnpooled(text),
                       QString::fromUtf8(test::fileBytes(result.undoScript)));
    EXPECT_EQ(test::schemaSnapshot(text), schemaBefore);
    EXPECT_EQ(test::rowSnapshot(text), rowsBefore);
    // There is no fixture to do this here. The pool is emptied before folder, declared first, is
    // destroyed at the end of the test.
    db::closeIdleConnections();
}

// SQLite has no escape for a line break inside quotes, and the script's CRLF would come back as
// a bare line feed from sqlite3: a table whose undo statements hold such a name is refused before
// the first change, by its name, and no undo script is left.
TEST(SqliteCleanForms, ANameHoldingALineBreakIsRefusedByItsTable) {
    // The schema holds real line breaks, while refusal is a raw string with a backslash and an
    // "n", because the message spells the break out. It is only the start of the message.
    struct Case {
        const char* what;
        QStringList schema;
        QString refusal;
    };
    // The table named is the one whose undo needs the name, not always its owner. In the last case
    // T is refused because undoing it means writing its trigger again, and that trigger names the
    // other table.
    const std::vector<Case> cases = {
        {"a table",
         {"CREATE TABLE \"Or\nder\" (ID INTEGER PRIMARY KEY)"},
         R"(The table "Or\nder" cannot be cleaned: the name "Or\nder" holds a line break)"},
        {"a key column",
         {"CREATE TABLE T (ID INT, \"Co\r\nde\" TEXT, PRIMARY KEY (ID, \"Co\r\nde\"))"},
         R"(The table "T" cannot be cleaned: the name "Co\r\nde" holds a line break)"},
        {"an index of a table that keeps its keys",
         {"CREATE TABLE T (A INT)", "CREATE INDEX \"IX\nA\" ON T (A)"},
         R"(The table "T" cannot be cleaned: the name "IX\nA" holds a line break)"},
        {"a table another table's trigger writes into",
         {"CREATE TABLE T (ID INTEGER PRIMARY KEY)", "CREATE TABLE \"Au\ndit\" (W TEXT)",
          "CREATE TRIGGER TR AFTER INSERT ON T BEGIN INSERT INTO \"Au\ndit\" VALUES ('x'); END"},
         R"(The table "T" cannot be cleaned: the name "Au\ndit" holds a line break)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder folder;
        const QString path = folder.file(QStringLiteral("names.db"));
        test::createSqliteFile(path, c.schema);
        const QByteArray before = test::fileBytes(path);
        RecordingSink sink;
        sink.answers = {true};
        const CleanResult result =
            cleaner::runClean(QStringLiteral("Provider=SQLite;Data Source=") + path,
                              test::cleanOptions(folder.path()), sink);
        EXPECT_EQ(result.outcome, CleanResult::Outcome::Failed);
        // This must be an ASSERT: first() on an empty list is not allowed.
        ASSERT_EQ(sink.messages.size(), 1);
        EXPECT_TRUE(sink.messages.first().startsWith(c.refusal))
            << sink.messages.first().toStdString();
        // An empty log, no script and unchanged bytes together show that the refusal came before
        // any work was done.
        EXPECT_TRUE(sink.lines.isEmpty());
        EXPECT_TRUE(result.undoScript.isEmpty());
        EXPECT_TRUE(QDir(folder.path()).entryList({"*.sql"}).isEmpty());
        db::closeIdleConnections();
        EXPECT_EQ(test::fileBytes(path), before);
    }
}

// Runs of the same second on one database start from one script name. Each takes a name of its
// own by creating its file exclusively, and every script keeps its own text.
TEST(UndoScriptFile, RunsOfTheSameSecondNeverShareAScript) {
    test::TempFolder folder;
    const QString name = QStringLiteral("Cleaner-shop-20240102-030405.sql");
    constexpr int kRuns = 8;
    // The slots exist before the threads start and thread i writes only to slot i, so no lock is
    // needed.
    std::vector<QString> paths(kRuns);
    std::vector<std::string> errors(kRuns);
    // Holds the threads at a gate: they wait on the shared future until set_value opens it, so
    // they compete for the name at about the same time.
    std::promise<void> start;
    const std::shared_future<void> go = start.get_future().share();
    std::vector<std::thread> runs;
    for (int i = 0; i < kRuns; ++i)
        runs.emplace_back([&, i] {
            go.wait();
            // An exception that leaves a thread's function ends the whole program, so its text is
            // kept and checked after the join.
            try {
                paths[i] = cleaner::writeUndoScript(QStringLiteral("-- run %1\r\n").arg(i), name,
                                                    folder.path(), folder.file("home"));
            } catch (const std::exception& error) {
                errors[i] = error.what();
            }
        });
    start.set_value();
    for (std::thread& run : runs) run.join();

    // The first run to create its file gets the plain name; the others get "-2" to "-8", with no
    // number left out.
    QStringList expected{name};
    for (int n = 2; n <= kRuns; ++n)
        expected << QStringLiteral("Cleaner-shop-20240102-030405-%1.sql").arg(n);
    QStringList written = QDir(folder.path()).entryList({"*.sql"});
    // Both lists are sorted alike. "-" comes before ".", so the plain name ends up behind the
    // numbered ones.
    written.sort();
    expected.sort();
    EXPECT_EQ(written, expected);
    for (int i = 0; i < kRuns; ++i) {
        EXPECT_EQ(errors[i], "");
        // Which run gets which number is open, so each script is read through the path its own
        // thread received.
        EXPECT_EQ(test::fileBytes(paths[i]), QStringLiteral("-- run %1\r\n").arg(i).toUtf8());
    }
    // A folder that takes no file at all ends the search with the error instead.
    EXPECT_THROW(
        cleaner::writeUndoScript("--", name, folder.file("missing"), folder.file("missing")),
        runtime::TextFileError);
}

// Access/Jet files are read only: the cleaner names the conversion and changes nothing.
TEST(SqliteCleanForms, AnAccessFileIsRefusedWithTheConversionCommand) {
    test::TempFolder folder;
    QZ7_ACCESS_FIXTURE(copy, folder, "nwind.mdb");
    const QByteArray before = test::fileBytes(copy);
    RecordingSink sink;
    sink.answers = {true};
    const CleanResult result =
        cleaner::runClean(test::jetConnectionText(copy), test::cleanOptions(folder.path()), sink);
    EXPECT_EQ(result.outcome, CleanResult::Outcome::Failed);
    ASSERT_EQ(sink.messages.size(), 1);
    EXPECT_TRUE(sink.messages.first().contains(QLatin1String("qz7 store import")))
        << sink.messages.first().toStdString();
    // The refused file has to be the same to the last byte, so the run may open it but not write
    // to it.
    EXPECT_EQ(test::fileBytes(copy), before);
}

}  // namespace
