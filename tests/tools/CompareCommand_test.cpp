/*
 * Runs the compare command on pairs of databases and checks its status, its difference lines and
 * its errors. Status 0 means no difference was found, 1 that there are some, and 2 that the run
 * failed or the command line was wrong, even if some lines were already printed. Most tests build
 * SQLite files with sqlite(), which returns a connection text, and hand two such texts to
 * compare(). Others name stores in the folder, read the texts from files or standard input, or
 * start the program as a separate process against a server that stays silent.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>

#include "Qz7Run.h"
#include "SilentListener.h"
#include "TestSupport.h"
#include "db/Open.h"
#include "store/StoreAdmin.h"
#include "store/StoreConnection.h"
#include "store/StoreFiles.h"
#include "store/StorePassword.h"

using namespace qz7;
using test::Outcome;
using test::runQz7;

namespace {

const QString kPassword = QStringLiteral("compare-Command-pw");

class CompareCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // Without this, a value inherited from the shell could stand in for the folder's setting
        // that the store tests rely on.
        qunsetenv("QZ7_STORE_PASSWORD");
        // The command finds the stores' password in the folder's settings.
        store::writeStorePasswordSetting(folder.path(), kPassword);
    }
    // Runs before the folder member is destroyed, so idle connections into it are closed first.
    void TearDown() override { db::closeIdleConnections(); }

    // Builds the file in the test's own folder and returns the connection text for it, not the
    // path. Names have to differ within one test, as each one becomes a file there.
    QString sqlite(const char* name, const QStringList& statements) {
        const QString path = folder.file(QString::fromUtf8(name));
        test::createSqliteFile(path, statements);
        return QStringLiteral("Provider=SQLite;Data Source=") + path;
    }
    Outcome compare(const QString& from, const QString& to, const QStringList& more = {}) {
        return runQz7(QStringList{"compare", "--from", from, "--to", to} + more);
    }

    test::TempFolder folder;
};

TEST_F(CompareCommand, ExitStatusSaysWhetherTheDatabasesDiffer) {
    // Mixed case in the names checks both sorting and matching: apple has to come before Banana,
    // which byte order would reverse, and zeta has to pair with To's ZETA. The view v is in
    // neither of the other databases, yet no expected line mentions it, because only missing
    // tables are reported.
    const QString from =
        sqlite("from.db", {"CREATE TABLE zeta (a, b)", "CREATE TABLE Banana (a)",
                           "CREATE TABLE apple (a)", "CREATE VIEW v AS SELECT a FROM apple"});
    const QString to = sqlite(
        "to.db", {"CREATE TABLE Cherry (a)", "CREATE TABLE ZETA (a)", "CREATE TABLE berry (a)"});
    // Only the number of fields counts: zeta has (x, y) here against (a, b) in From, which is 2 on
    // both sides and so no difference.
    const QString same = sqlite("same.db", {"CREATE TABLE zeta (x, y)", "CREATE TABLE Banana (x)",
                                            "CREATE TABLE APPLE (x)"});
    // The expected lines begin with their kind: 0 for a table found only in From, 1 for one found
    // only in To, and 2 for differing field counts, with From's count first. zeta (a, b) against
    // ZETA (a) gives "2 / 1", and only when --fields is passed.
    const struct {
        const char* what;
        QString to;
        QStringList more;
        int status;
        QString out;
    } cases[] = {
        {"identical", from, {"--fields"}, 0, ""},
        {"equal counts, other names and case", same, {"--fields"}, 0, ""},
        {"differences",
         to,
         {"--fields"},
         1,
         "0 - apple -  Table Not Found.\n0 - Banana -  Table Not Found.\n"
         "1 - berry -  No Longer use Table\n1 - Cherry -  No Longer use Table\n"
         "2 - zeta New Fields / Exist Fields = 2 / 1\n"},
        {"differences, counts not compared",
         to,
         {},
         1,
         "0 - apple -  Table Not Found.\n0 - Banana -  Table Not Found.\n"
         "1 - berry -  No Longer use Table\n1 - Cherry -  No Longer use Table\n"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = compare(from, c.to, c.more);
        EXPECT_EQ(outcome.status, c.status) << c.what << ": " << outcome.err.toStdString();
        EXPECT_EQ(outcome.out, c.out) << c.what;
        // Differences are a result, not an error, so the error stream stays empty with status 1
        // too.
        EXPECT_EQ(outcome.err, QString()) << c.what;
    }
}

// The stores of the folder by name, their password from its settings: the sample system
// database in use against the delivered one.
TEST_F(CompareCommand, StoresByNameWithoutTheirPassword) {
    // The comparisons below need the stores this creates, so a failure here ends the test.
    ASSERT_TRUE(store::initStores(folder.path(), kPassword, true, false).ok);
    const Outcome outcome =
        runQz7({"compare", "--from-store", "qz7database.mdb", "--to-store", "NQZ7DATABASE.mdb",
                "--fields", "--store-folder", folder.path()});
    EXPECT_EQ(outcome.status, 1) << outcome.err.toStdString();
    EXPECT_EQ(outcome.out, QStringLiteral("0 - QZ7TCustomerContact -  Table Not Found.\n"
                                          "1 - QZ7TWithholdingTax -  No Longer use Table\n"
                                          "2 - QZ7TItem New Fields / Exist Fields = 13 / 14\n"));
    // A store on one side, a connection text on the other.
    const QString system = store::StoreConnectionString(
        store::storePath(folder.path(), store::kSystemDatabase), kPassword);
    // Both sides are the same system database, so the status must be 0. The From text carries the
    // password itself, while the To side has to get it from the folder's settings.
    const Outcome mixed = runQz7({"compare", "--from", system, "--to-store", store::kSystemDatabase,
                                  "--store-folder", folder.path()});
    EXPECT_EQ(mixed.status, 0) << mixed.err.toStdString();
}

TEST_F(CompareCommand, ConnectionTextsFromFilesOrStandardInput) {
    const QString from = sqlite("from.db", {"CREATE TABLE a (x)", "CREATE TABLE b (x)"});
    const QString to = sqlite("to.db", {"CREATE TABLE a (x)"});
    const QString toFile = folder.file("to.txt");
    QFile file(toFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file ends in \r\n and the standard input below in \n. Either ending has to be cut off,
    // or it would become part of the Data Source path and the database would not be found.
    file.write((to + "\r\n").toUtf8());
    // Closing flushes the text to disk before the command reads the file.
    file.close();
    const Outcome outcome =
        runQz7({"compare", "--from-file", "-", "--to-file", toFile}, from + QStringLiteral("\n"));
    EXPECT_EQ(outcome.status, 1) << outcome.err.toStdString();
    EXPECT_EQ(outcome.out, QStringLiteral("0 - b -  Table Not Found.\n"));
}

TEST_F(CompareCommand, AFailureExitsWithTwoAndNamesTheSide) {
    const QString good = sqlite("good.db", {"CREATE TABLE a (x)"});
    // The password is put in the text on purpose, so that the loop can check that no error message
    // repeats it.
    const QString missing = store::StoreConnectionString(folder.file("NoSuch.dat"), "Secr3t-pw");
    const struct {
        const char* what;
        QString from;
        QString to;
        const char* side;
    } cases[] = {
        {"To does not open", good, missing, "To"},
        {"From does not open", missing, good, "From"},
        {"To has no provider", good, "Data Source=/x.db", "To"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = compare(c.from, c.to);
        EXPECT_EQ(outcome.status, 2) << c.what;
        EXPECT_TRUE(outcome.err.startsWith("qz7 compare: Error ")) << c.what;
        EXPECT_TRUE(outcome.err.contains(QStringLiteral(": %1 database: ").arg(c.side)))
            << c.what << ": " << outcome.err.toStdString();
        // Exactly one line break means that the whole error is a single line.
        EXPECT_EQ(outcome.err.count(u'\n'), 1) << c.what << ": no usage after a failed run";
        EXPECT_FALSE(outcome.err.contains("Secr3t")) << c.what;
        EXPECT_EQ(outcome.out, QString()) << c.what;
    }
}

// A To server that takes the connection and never answers: the command, in its own process,
// ends with 2 after the text's Connect Timeout, naming the side and the server.
TEST_F(CompareCommand, AServerThatNeverAnswersEndsTheCommandWithTwo) {
    const QString from = sqlite("from.db", {"CREATE TABLE a (x)"});
    // Has to outlive the loop, as every target's text points at this listener.
    const test::SilentListener listener;
    for (const test::ServerTarget& target : listener.targets()) {
        SCOPED_TRACE(target.kind.toStdString());
        QElapsedTimer clock;
        clock.start();
        const Outcome outcome = test::runQz7Program({"compare", "--from", from, "--to-file", "-"},
                                                    target.text + u'\n', {}, 30000);
        EXPECT_EQ(outcome.status, 2) << outcome.err.toStdString();
        // Well above the 2 s named in the message, which leaves room for starting the process on a
        // busy machine, but low enough to catch a run that ignores the text's timeout.
        EXPECT_LT(clock.elapsed(), 10000);
        EXPECT_TRUE(outcome.err.startsWith("qz7 compare: Error 3234: To database: "))
            << outcome.err.toStdString();
        EXPECT_TRUE(outcome.err.contains(target.named + " did not answer within 2 s"))
            << outcome.err.toStdString();
        EXPECT_FALSE(outcome.err.contains("Secret7"));
    }
}

// From's view "broken" reads a dropped table; asking From about To's BROKEN fails after From's
// pass found its lines: they are printed, sorted, and the status is still 2.
TEST_F(CompareCommand, LinesFoundBeforeAFailureArePrinted) {
    // The order matters: src has to exist while the view is tried out against it, and is dropped
    // last. SQLite lets the drop through and reports the broken view only when it is read.
    const QString from =
        sqlite("from.db", {"CREATE TABLE gone (x)", "CREATE TABLE a (x)", "CREATE TABLE src (x)",
                           "CREATE VIEW broken AS SELECT x FROM src", "DROP TABLE src"});
    const QString to = sqlite("to.db", {"CREATE TABLE a (x, y)", "CREATE TABLE BROKEN (x)"});
    const Outcome outcome = compare(from, to, {"--fields"});
    EXPECT_EQ(outcome.status, 2);
    // Both lines stem from From's tables: gone is missing in To, and a has 1 field against 2.
    // BROKEN gets no line, since the question about it is what fails.
    EXPECT_EQ(outcome.out, QStringLiteral("0 - gone -  Table Not Found.\n"
                                          "2 - a New Fields / Exist Fields = 1 / 2\n"));
    // The table belongs to To, but the query that fails runs on From, so From is the side named.
    EXPECT_TRUE(outcome.err.contains(": From database: ")) << outcome.err.toStdString();
}

TEST_F(CompareCommand, AWrongCommandLineExitsWithTwoAndShowsTheUsage) {
    // A database that opens without trouble, so that the arguments are the only possible cause of
    // each failure.
    const QString db = sqlite("a.db", {"CREATE TABLE a (x)"});
    // Each side takes exactly one source, so giving two for To brings the same complaint as giving
    // none. The remaining cases are an unknown option, an option without its value and a text file
    // that does not exist.
    const struct {
        QStringList args;
        const char* complaint;
    } cases[] = {
        {{"--from", db}, "give one of --to-file FILE, --to TEXT or --to-store FILE"},
        {{"--to", db}, "give one of --from-file FILE, --from TEXT or --from-store FILE"},
        {{"--from", db, "--to", db, "--to-store", "QZ7database.mdb"},
         "give one of --to-file FILE, --to TEXT or --to-store FILE"},
        {{"--from", db, "--to", db, "--colour"}, "unknown argument --colour"},
        {{"--from", db, "--to"}, "--to needs a value"},
        {{"--from-file", folder.file("none.txt"), "--to", db}, "--from-file: cannot read"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = runQz7(QStringList{"compare"} + c.args);
        EXPECT_EQ(outcome.status, 2) << c.complaint;
        // The complaint has to come first, ahead of the usage text.
        EXPECT_TRUE(outcome.err.startsWith(QStringLiteral("qz7 compare: ") + c.complaint))
            << outcome.err.toStdString();
        EXPECT_TRUE(outcome.err.contains("usage: qz7 compare (--from-file FILE")) << c.complaint;
        // Only the usage of compare is shown, not that of the other commands.
        EXPECT_FALSE(outcome.err.contains("qz7 publish")) << c.complaint;
        EXPECT_EQ(outcome.out, QString()) << c.complaint;
    }
    // The list of every command names compare too.
    EXPECT_TRUE(runQz7({"help"}).err.contains("qz7 compare (--from-file FILE"));
}

}  // namespace
