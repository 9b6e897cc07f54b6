/*
 * Follows the way from a file path and a password to a working database connection: building the
 * connection text, finding the store file, saving the password, then opening, querying,
 * transactions and pooling. The fixture makes one encrypted store for each test of opening and
 * builds its connection text, with the right password unless another is passed. Besides results
 * and error texts, the tests look at side effects: file bytes, file modes, files created and
 * descriptors left open.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "TestSupport.h"
#include "db/Open.h"
#include "settings/Qz7Settings.h"
#include "store/StoreConnection.h"
#include "store/StoreFiles.h"
#include "store/StorePassword.h"

using namespace qz7;
using qz7::db::Error;
using qz7::test::TempFolder;

namespace {

TEST(StoreConnectionString, ExactText) {
    EXPECT_EQ(store::StoreConnectionString(QStringLiteral("/opt/erp/QZ7DataTool.mdb"), QStringLiteral("kd73518")),
              QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/opt/erp/QZ7DataTool.mdb;"
                             "Jet OLEDB:Database Password=kd73518;"));
    // A value the text's own syntax would misread is quoted, and parses back to itself.
    const QString odd = store::StoreConnectionString(QStringLiteral("/a/b.mdb"), QStringLiteral("p;w"));
    // Unquoted, the value p;w would end at the semicolon and come back as p, with w read as a
    // separate entry.
    EXPECT_EQ(db::ConnectionText::parse(odd).value(QStringLiteral("Jet OLEDB:Database Password")),
              QStringLiteral("p;w"));
}

// A world-readable qz7.ini of an earlier version becomes owner-only, keeps its other settings and
// leaves nothing beside it; a link to the settings keeps pointing at them.
TEST(StorePassword, TheSettingsAreReplacedOwnerOnlyKeepingTheRest) {
    TempFolder folder;
    qunsetenv("QZ7_STORE_PASSWORD");
    const QString real = folder.file(QStringLiteral("etc/settings.ini"));
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("etc")));
    {
        // The block closes the file, so its text is written out before the mode is changed and the
        // file is copied.
        QFile file(real);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Files]\nEncoding=UTF-8\n[Stores]\nPassword=before\n");
    }
    ASSERT_TRUE(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                QFile::ReadOther));
    const QString ini = settings::settingsFilePath(folder.path());
    // The rounds build on each other. The first leaves a regular qz7.ini; the second moves that
    // file to etc/settings.ini and puts a link in its place.
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "through a link" : "the file itself");
        if (linked) {
            // QFile::rename does not overwrite, so the old target has to go before the file can
            // take its name.
            ASSERT_TRUE(QFile::remove(real));
            ASSERT_TRUE(QFile::rename(ini, real));
            ASSERT_TRUE(QFile::link(real, ini));
        } else {
            // QFile::copy takes the permissions along, so this round starts from a file readable
            // by group and others. The second round starts from the mode the first one left.
            ASSERT_TRUE(QFile::copy(real, ini));
        }
        // The first value has outer spaces, a semicolon and an equals sign, which an INI reader
        // could trim, take for a comment or take for a separator if written bare.
        const QString password = linked ? QStringLiteral("second") : QStringLiteral(" a;b=c ");
        store::writeStorePasswordSetting(folder.path(), password);
        EXPECT_EQ(settings::readSettings(folder.path()).storePassword, password);
        EXPECT_EQ(QFileInfo(ini).isSymLink(), linked);
        // Permissions are read through a link, so the second round tests the target's mode. An
        // empty result means that group and others can neither read nor write.
        EXPECT_EQ(QFile::permissions(ini) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup |
                                             QFile::WriteOther),
                  QFile::Permissions());
        EXPECT_EQ(QSettings(ini, QSettings::IniFormat).value(QStringLiteral("Files/Encoding")),
                  QStringLiteral("UTF-8"));
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  (QStringList{QStringLiteral("etc"), QStringLiteral("qz7.ini")}));
    }
    // In the second round the real file lives in etc, so leftovers are looked for there as well.
    EXPECT_EQ(QDir(folder.file(QStringLiteral("etc"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("settings.ini")});
}

TEST(StoreFiles, NamesResolveWithoutRegardToCase) {
    TempFolder folder;
    test::createStore(folder.file(QStringLiteral("qz7database.mdb")), QStringLiteral("pw"));
    // The name asked for differs in case from the file on disk, and the spelling on disk wins.
    EXPECT_EQ(store::storePath(folder.path(), QStringLiteral("QZ7database.mdb")),
              folder.file(QStringLiteral("qz7database.mdb")));
    // With no match in any spelling, the requested name is joined to the folder as given, so a
    // store made later gets exactly that name.
    EXPECT_EQ(store::storePath(folder.path(), QStringLiteral("Config.dat")), folder.file(QStringLiteral("Config.dat")));
}

// Gives each test its own store with one empty table T.
class StoreOpen : public ::testing::Test {
protected:
    void SetUp() override {
        path = folder.file(QStringLiteral("QZ7DataTool.mdb"));
        // The declared column types matter: NOCASE makes comparisons of TName ignore case, and
        // DATETIME is what lets the cursor report a date type.
        test::createStore(path, QStringLiteral("kd73518"),
                          {QStringLiteral("CREATE TABLE T (TId INTEGER, TName TEXT COLLATE NOCASE, TWhen DATETIME,"
                                          " TAmount DOUBLE, TData BLOB)")});
    }
    void TearDown() override { db::closeIdleConnections(); }
    QString text(const QString& password = QStringLiteral("kd73518")) const {
        return store::StoreConnectionString(path, password);
    }
    TempFolder folder;
    QString path;
};

TEST_F(StoreOpen, WrongPasswordFailsAtOpenAndLeavesTheFileAlone) {
    const QByteArray before = test::fileBytes(path);
    try {
        db::open(text(QStringLiteral("wrong")));
        // Reached only when the open succeeds. FAIL() returns from the test, so it does not end up
        // in the catch block.
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), db::errc::kWrongPassword);
        EXPECT_TRUE(e.text().contains(QStringLiteral("password does not match")));
        EXPECT_TRUE(e.text().contains(QStringLiteral("QZ7DataTool.mdb")));
        // The password tried is the word "wrong" itself, so this also fails if the message is
        // reworded to use that word.
        EXPECT_FALSE(e.text().contains(QStringLiteral("wrong")));
    }
    EXPECT_EQ(test::fileBytes(path), before);
}

// Open descriptors on a file, from /proc.
int openDescriptorsOn(const QString& path) {
    int count = 0;
    // The entries under /proc/self/fd point at resolved paths, so the path is made canonical
    // first. For a file that does not exist it becomes empty.
    const QString target = QFileInfo(path).canonicalFilePath();
    // Works on Linux only. QDir::System brings in descriptors on devices, pipes and sockets, which
    // simply do not equal the target.
    for (const QFileInfo& link : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files))
        if (link.symLinkTarget() == target) ++count;
    return count;
}

TEST_F(StoreOpen, FailedOpensLeaveNoFileOpen) {
    // A descriptor lost on each failure would add up to 3 here. Opening unpooled keeps connections
    // held by the pool out of the count.
    for (int i = 0; i < 3; ++i) EXPECT_THROW(db::openUnpooled(text(QStringLiteral("wrong"))), Error);
    EXPECT_EQ(openDescriptorsOn(path), 0);
}

TEST_F(StoreOpen, MissingStoreNamesFileAndFolderAndCreatesNothing) {
    const QString missing = folder.file(QStringLiteral("QZ7Alerter.dat"));
    try {
        db::open(store::StoreConnectionString(missing, QStringLiteral("kd73518")));
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), db::errc::kFileMissing);
        EXPECT_TRUE(e.text().contains(QStringLiteral("QZ7Alerter.dat")));
        EXPECT_TRUE(e.text().contains(QDir::toNativeSeparators(folder.path())));
    }
    // SQLite by default creates a database file that is missing, so the error alone would not show
    // that nothing was made.
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(StoreOpen, TypedValuesAndBoundParameters) {
    auto c = db::open(text());
    const QDateTime when(QDate(2026, 12, 16), QTime(8, 30, 5));
    // The blob is given its length because it starts with a zero byte; built from the bare literal
    // it would be empty. The quotes and Thai letters show that bound text needs no escaping.
    c->execute(QStringLiteral("INSERT INTO T VALUES (?, ?, ?, ?, ?)"),
               {1, QStringLiteral("O'Brien \"x\" ไทย"), when, 2.5, QByteArray("\x00\x01", 2)});
    // Named parameters are keyed without the colon. The null QVariant is stored as SQL NULL, which
    // the scalar query below reads back.
    c->execute(QStringLiteral("INSERT INTO T (TId, TName) VALUES (:id, :name)"),
               QVariantMap{{QStringLiteral("id"), 2}, {QStringLiteral("name"), QVariant()}});
    auto cursor = c->query(QStringLiteral("SELECT * FROM T WHERE TName = ?"), {QStringLiteral("o'brien \"X\" ไทย")});
    ASSERT_TRUE(cursor->next());  // NOCASE column matches without regard to case
    EXPECT_EQ(cursor->columnNames(), (QStringList{"TId", "TName", "TWhen", "TAmount", "TData"}));
    EXPECT_EQ(cursor->columnType(2), db::ValueType::DateTime);
    // Column lookup by name ignores case: tid finds TId.
    EXPECT_EQ(cursor->value(QStringLiteral("tid")).toLongLong(), 1);
    EXPECT_EQ(cursor->value(2).toDateTime(), when);
    EXPECT_DOUBLE_EQ(cursor->value(3).toDouble(), 2.5);
    EXPECT_EQ(cursor->value(4).toByteArray(), QByteArray("\x00\x01", 2));
    // The second row has a NULL name, which equals nothing in SQL, so only one row matches.
    EXPECT_FALSE(cursor->next());
    EXPECT_TRUE(c->scalar(QStringLiteral("SELECT TName FROM T WHERE TId = 2")).isNull());
    // An unknown column throws; a null value could be mistaken for a stored NULL.
    EXPECT_THROW(cursor->value(QStringLiteral("NoSuchColumn")), Error);
}

TEST_F(StoreOpen, RollbackKeepsThePreviousContent) {
    auto c = db::open(text());
    c->execute(QStringLiteral("INSERT INTO T (TId) VALUES (1)"));
    {
        db::Transaction tx(*c);
        c->execute(QStringLiteral("DELETE FROM T"));
        c->execute(QStringLiteral("INSERT INTO T (TId) VALUES (7)"));
    }  // no commit
    // The ids are listed because a count could not tell the outcomes apart: it is 1 both after the
    // rollback (row 1) and without it (row 7).
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT group_concat(TId) FROM T")).toString(), QStringLiteral("1"));
    {
        db::Transaction tx(*c);
        c->execute(QStringLiteral("INSERT INTO T (TId) VALUES (8)"));
        tx.commit();
    }
    // Row 1 from before and the committed row 8.
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT count(*) FROM T")).toInt(), 2);
}

TEST_F(StoreOpen, PooledConnectionIsReusedAndNeverKeepsATransaction) {
    db::Connection* first = nullptr;
    {
        auto c = db::open(text());
        // Kept for comparing identity only; the handle that goes out of scope below is what holds
        // the connection.
        first = c.get();
        c->begin();
        c->execute(QStringLiteral("INSERT INTO T (TId) VALUES (5)"));
    }  // released with an open transaction: rolled back
    auto again = db::open(text());
    EXPECT_EQ(again.get(), first);
    EXPECT_FALSE(again->inTransaction());
    // The insert of 5 must be gone: a release that committed would leave a count of 1.
    EXPECT_EQ(again->scalar(QStringLiteral("SELECT count(*) FROM T")).toInt(), 0);
    auto second = db::open(text());  // the pooled one is in use: a second connection
    EXPECT_NE(second.get(), first);
}

TEST_F(StoreOpen, ErrorsNameTheStore) {
    auto c = db::open(text());
    try {
        c->execute(QStringLiteral("SELECT * FROM NoSuchTable"));
        FAIL();
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("NoSuchTable")));
        // The message carries what SQLite complained about, and the source carries which store it
        // was.
        EXPECT_TRUE(e.source().contains(QStringLiteral("QZ7DataTool.mdb")));
    }
}

// SQLCipher (static, SQLite 3.15) and Qt's QSQLITE (system SQLite) live in one process apart.
TEST_F(StoreOpen, BothSqliteLibrariesWorkInOneProcess) {
    const QString plain = folder.file(QStringLiteral("source.db"));
    test::createSqliteFile(plain, {QStringLiteral("CREATE TABLE A (x INTEGER)"),
                                   QStringLiteral("INSERT INTO A VALUES (42)")});
    auto storeConnection = db::open(text());
    // Both connection texts have the same form, so the file they name settles the backend. The
    // password has no effect on a plain SQLite file.
    auto sqliteConnection = db::open(store::StoreConnectionString(plain, QStringLiteral("ignored")));
    EXPECT_EQ(storeConnection->backend(), db::Backend::Store);
    EXPECT_EQ(sqliteConnection->backend(), db::Backend::Sqlite);
    EXPECT_TRUE(storeConnection->engineVersion().startsWith(QStringLiteral("3.15.")))
        << storeConnection->engineVersion().toStdString();
    // This prefix follows the system library, so it has to change when the tests run against
    // another SQLite series.
    EXPECT_TRUE(sqliteConnection->engineVersion().startsWith(QStringLiteral("3.40.")))
        << sqliteConnection->engineVersion().toStdString();
    // Both connections are still open here, so each library is queried while the other is in use.
    EXPECT_EQ(sqliteConnection->scalar(QStringLiteral("SELECT x FROM A")).toInt(), 42);
    EXPECT_EQ(storeConnection->scalar(QStringLiteral("SELECT count(*) FROM T")).toInt(), 0);
}

}  // namespace
