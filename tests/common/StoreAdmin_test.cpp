/*
 * Creates, checks and re-passwords whole folders of encrypted store files, using real files in a
 * temporary folder. Each test calls one of the store functions and then judges it twice: by the
 * report it returns and by the names, bytes and readability of what is on disk. A base fixture
 * supplies the folder and closes idle connections, and a derived one starts each rekey test from a
 * full set of stores. Failures come from real obstacles, such as garbage bytes or a folder
 * standing where a file has to go.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <filesystem>
#include <map>

#include "TestSupport.h"
#include "crypto/TextCipher.h"
#include "db/Open.h"
#include "settings/Qz7Settings.h"
#include "store/StoreAdmin.h"
#include "store/StoreConnection.h"
#include "store/StoreFiles.h"

using namespace qz7;
using store::StoreStatus;
using test::TempFolder;

namespace {

const QString kPassword = QStringLiteral("old-secret");
// The space and the semicolon make the rekey tests also cover a password that a connection text
// has to quote and the settings file has to give back unchanged.
const QString kNewPassword = QStringLiteral("new secret;2");

// Maps each file name to its content. Subfolders and dot files are left out by the filter. Two
// snapshots are equal only when names and bytes both match, so an added, lost or altered file
// shows.
std::map<QString, QByteArray> snapshot(const QString& folder) {
    std::map<QString, QByteArray> bytes;
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        bytes[name] = test::fileBytes(QDir(folder).filePath(name));
    return bytes;
}

// Goes round the pool, so that a connection left idle by an earlier call cannot answer for the
// file. Reading sqlite_master needs the right password; a store without tables gives no rows and
// counts as not opening.
bool opensWith(const QString& path, const QString& password) {
    try {
        return !db::openUnpooled(store::StoreConnectionString(path, password))
                    ->rows(QStringLiteral("SELECT name FROM sqlite_master"))
                    .empty();
    } catch (const db::Error&) {
        return false;
    }
}

// If a file were reported twice, its last status would win. Indexing the map with a name that was
// not reported adds the enumerator of value zero and does not fail.
std::map<QString, StoreStatus> statuses(const store::StoreAdminResult& result) {
    std::map<QString, StoreStatus> byFile;
    for (const store::StoreReport& report : result.stores) byFile[report.file] = report.status;
    return byFile;
}

// The 4096 equal bytes are neither a plain SQLite header nor anything the password deciphers. A
// failed assertion leaves only this helper, so the calling test goes on.
void writeGarbage(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray(4096, '\x5a'));
}

class StoreAdmin : public ::testing::Test {
protected:
    // Members are destroyed after TearDown, so the pool lets go of the store files while the
    // folder object still exists.
    void TearDown() override { db::closeIdleConnections(); }
    QString path(const QString& name) const { return folder.file(name); }
    // Needs a folder without stores, since the last argument being false makes an existing one a
    // refusal. When SetUp calls this and the assertion fails, gtest skips the test body.
    void init() { ASSERT_TRUE(store::initStores(folder.path(), kPassword, false, false).ok); }
    TempFolder folder;
};

TEST_F(StoreAdmin, InitCreatesEveryStoreAndCheckFindsThemAllOpen) {
    const auto created = store::initStores(folder.path(), kPassword, false, false);
    ASSERT_TRUE(created.ok) << created.error.toStdString();
    for (const QString& name : store::allStoreFiles())
        EXPECT_EQ(statuses(created)[name], StoreStatus::Created);
    // Nothing but the stores is left behind.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(),
              store::allStoreFiles().size());

    const auto checked = store::checkStores(folder.path(), kPassword);
    EXPECT_TRUE(checked.ok);
    for (const store::StoreReport& report : checked.stores) {
        EXPECT_EQ(report.status, StoreStatus::Ok) << report.file.toStdString();
        // Opening is not enough: a store that is encrypted but has no tables must not pass as
        // freshly created.
        EXPECT_GT(report.tables, 0) << report.file.toStdString();
    }
}

TEST_F(StoreAdmin, InitRefusesWhenAnyStoreExistsAndCreatesNothing) {
    // The existing file has a password the call is not given, so the refusal has to come from
    // finding the file, not from opening it.
    test::createStore(path(QStringLiteral("config.dat")), QStringLiteral("someone else's"));
    const QByteArray before = test::fileBytes(path(QStringLiteral("config.dat")));

    const auto result = store::initStores(folder.path(), kPassword, true, false);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.existing, QStringList{QStringLiteral("config.dat")});
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("config.dat")});
    // The listing alone would miss a rewrite under the same name, so the bytes are compared as
    // well.
    EXPECT_EQ(test::fileBytes(path(QStringLiteral("config.dat"))), before);
}

TEST_F(StoreAdmin, KeepExistingCreatesOnlyTheMissingStores) {
    // Another spelling of a store name is the same store.
    test::createStore(path(QStringLiteral("qz7command.dat")), kPassword);
    const QByteArray before = test::fileBytes(path(QStringLiteral("qz7command.dat")));

    // With the last argument true, an existing store is reported as Kept and no longer stops the
    // call.
    const auto result = store::initStores(folder.path(), kPassword, false, true);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // The report uses the constant's spelling although the file on disk is qz7command.dat. Where
    // file names are case-sensitive, a file in the constant's spelling would be a second store,
    // which the listing below rules out.
    EXPECT_EQ(statuses(result)[store::kCommandStore], StoreStatus::Kept);
    EXPECT_EQ(statuses(result)[store::kAlerterStore], StoreStatus::Created);
    EXPECT_EQ(test::fileBytes(path(QStringLiteral("qz7command.dat"))), before);
    EXPECT_FALSE(QDir(folder.path()).entryList(QDir::Files).contains(store::kCommandStore));
    // One kept store plus the created ones must add up to the full list, so no store is missing or
    // doubled.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), store::allStoreFiles().size());
}

TEST_F(StoreAdmin, InitThatFailsHalfWayLeavesNoFileBehind) {
    // A folder where the last store would be built makes that store fail after the others were
    // made.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("config.dat.qz7new")));
    const auto result = store::initStores(folder.path(), kPassword, true, false);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
    // The filter skips the obstacle, which is a folder, so an empty list means the stores already
    // finished were removed too.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(StoreAdmin, CheckTellsMissingFromUnreadableStores) {
    init();
    // Four stores are spoiled in four ways, each step touching its own file, while kCommandStore
    // stays intact to show that one bad store does not colour the others.
    QFile::remove(path(store::kDeliveredCommandStore));
    writeGarbage(path(store::kConfigStore));
    QFile::remove(path(store::kAlerterStore));
    test::createSqliteFile(path(store::kAlerterStore),
                           {QStringLiteral("CREATE TABLE T (A INTEGER)")});
    QFile::remove(path(store::kCatalogueStore));
    // A properly encrypted store under a different password cannot be told from damage here, so it
    // is expected to be Unreadable, like the garbage.
    test::createStore(path(store::kCatalogueStore), QStringLiteral("another password"),
                      {QStringLiteral("CREATE TABLE T (A)")});

    const auto result = store::checkStores(folder.path(), kPassword);
    EXPECT_FALSE(result.ok);
    // Left non-const because operator[] of std::map may insert and so has no const form.
    auto byFile = statuses(result);
    EXPECT_EQ(byFile[store::kDeliveredCommandStore], StoreStatus::Missing);
    EXPECT_EQ(byFile[store::kConfigStore], StoreStatus::Unreadable);
    EXPECT_EQ(byFile[store::kAlerterStore],
              StoreStatus::Unreadable);  // plain SQLite: not encrypted
    EXPECT_EQ(byFile[store::kCatalogueStore], StoreStatus::Unreadable);
    EXPECT_EQ(byFile[store::kCommandStore], StoreStatus::Ok);
    for (const store::StoreReport& report : result.stores) {
        // Details come from failed opens, which are given the password, so each one is searched
        // for it.
        EXPECT_FALSE(report.detail.contains(kPassword)) << report.file.toStdString();
        if (report.status == StoreStatus::Unreadable) {
            EXPECT_TRUE(report.detail.contains(report.file)) << report.detail.toStdString();
        }
    }
}

// Starts each test with a complete set of stores under kPassword and with the password variable
// unset before and after.
class StoreRekey : public StoreAdmin {
protected:
    void SetUp() override {
        // A value inherited from the shell would make rekeyStores report environmentOverrides and
        // leave the settings file unwritten, which the first rekey test would see as a failure.
        qunsetenv("QZ7_STORE_PASSWORD");
        init();
    }
    void TearDown() override {
        qunsetenv("QZ7_STORE_PASSWORD");
        // This override replaces the base version, so without the call idle connections would stay
        // open past the test.
        StoreAdmin::TearDown();
    }
    // Every file as it was, and every store but the damaged one opening with the old password.
    void expectUnchanged(const std::map<QString, QByteArray>& before,
                         const QString& damaged = QString()) {
        EXPECT_EQ(snapshot(folder.path()), before);
        for (const QString& name : store::allStoreFiles()) {
            // The default null name equals no store name, so without the second argument every
            // store is opened.
            if (name == damaged) continue;
            EXPECT_TRUE(opensWith(path(name), kPassword)) << name.toStdString();
        }
    }
};

TEST_F(StoreRekey, EveryStoreTakesTheNewPasswordAndTheSettingRecordsIt) {
    // A pooled connection from a check must not keep the old file alive.
    ASSERT_TRUE(store::checkStores(folder.path(), kPassword).ok);
    const auto result = store::rekeyStores(folder.path(), kPassword, kNewPassword);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_TRUE(result.passwordSaved);
    EXPECT_EQ(settings::readSettings(folder.path()).storePassword, kNewPassword);

    EXPECT_TRUE(store::checkStores(folder.path(), kNewPassword).ok);
    const auto withOld = store::checkStores(folder.path(), kPassword);
    // Success with the new password could hide a store that accepts both, so the old one must now
    // fail on each.
    for (const store::StoreReport& report : withOld.stores)
        EXPECT_EQ(report.status, StoreStatus::Unreadable) << report.file.toStdString();
    // Matches both working suffixes, .qz7new and .qz7old, as file or folder. The settings file
    // qz7.ini has no dot before qz7 and does not match.
    const QStringList leftovers =
        QDir(folder.path()).entryList({QStringLiteral("*.qz7*")}, QDir::Files | QDir::Dirs);
    EXPECT_TRUE(leftovers.isEmpty()) << leftovers.join(u' ').toStdString();
}

// The task passwords are enciphered with the store password: they follow it, and one that did not
// decipher before is named and left as it was. Each store keeps its access rights.
TEST_F(StoreRekey, TaskPasswordsAndFileModesFollowTheChange) {
    TempFolder sample;
    // The third argument being true fills the alerter store with sample tasks; the query below
    // expects two.
    ASSERT_TRUE(store::initStores(sample.path(), kPassword, true, false).ok);
    const QString alerter = sample.file(store::kAlerterStore);
    // Enciphered under a password that the rekey is never given, so this value cannot be
    // deciphered and carried over.
    const QString lost = crypto::encipherText(QStringLiteral("x"), QStringLiteral("another password"));
    db::openUnpooled(store::StoreConnectionString(alerter, kPassword))
        ->execute(QStringLiteral("UPDATE QZ7TAlerterTask SET TALTUserPassword = ? WHERE TALTID = 1"), {lost});
    namespace fs = std::filesystem;
    // Two different modes, 0600 and 0640, so that giving all stores one fixed mode would fail.
    const std::pair<QString, fs::perms> modes[] = {
        {alerter, fs::perms::owner_read | fs::perms::owner_write},
        {sample.file(store::kConfigStore), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read},
    };
    for (const auto& [file, mode] : modes) fs::permissions(file.toStdString(), mode);

    const auto result = store::rekeyStores(sample.path(), kPassword, kNewPassword);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.unreadableValues, QStringList{QStringLiteral("task 1 of QZ7Alerter.dat")});
    const auto tasks = db::openUnpooled(store::StoreConnectionString(alerter, kNewPassword))
                           ->rows(QStringLiteral("SELECT TALTID, TALTUserPassword FROM QZ7TAlerterTask ORDER BY 1"));
    ASSERT_EQ(tasks.size(), 2u);
    // ORDER BY 1 puts task 1 first. Its text must be exactly what was stored, while the other task
    // must decipher with the new password.
    EXPECT_EQ(tasks[0].at(1).toString(), lost);
    EXPECT_EQ(crypto::decipherText(tasks[1].at(1).toString(), kNewPassword), QStringLiteral("Lanna 99"));
    for (const auto& [file, mode] : modes)
        EXPECT_EQ(fs::status(file.toStdString()).permissions(), mode) << file.toStdString();
}

TEST_F(StoreRekey, ADamagedStoreStopsTheRekeyBeforeAnyStoreChanges) {
    writeGarbage(path(store::kConfigStore));
    // Taken after the damage, so the garbage itself belongs to the state that has to survive.
    const auto before = snapshot(folder.path());
    const auto result = store::rekeyStores(folder.path(), kPassword, kNewPassword);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(store::kConfigStore)) << result.error.toStdString();
    expectUnchanged(before, store::kConfigStore);
    // No settings file may appear, as a recorded new password would no longer fit the unchanged
    // stores.
    EXPECT_FALSE(QFile::exists(settings::settingsFilePath(folder.path())));
}

TEST_F(StoreRekey, AFailedSwapPutsBackTheStoresAlreadySwapped) {
    // The old config.dat cannot be set aside, after every other store was swapped.
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("config.dat.qz7old/busy")));
    const auto before = snapshot(folder.path());
    const auto result = store::rekeyStores(folder.path(), kPassword, kNewPassword);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(store::kConfigStore)) << result.error.toStdString();
    expectUnchanged(before);
    EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral("*.qz7new")}, QDir::Files).isEmpty());
}

TEST_F(StoreRekey, AMissingStoreStopsTheRekey) {
    QFile::remove(path(store::kAlerterStore));
    const auto before = snapshot(folder.path());
    const auto result = store::rekeyStores(folder.path(), kPassword, kNewPassword);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.missing, QStringList{store::kAlerterStore});
    // The snapshot was taken with the store already gone, so equality also shows that the rekey
    // did not create it anew.
    EXPECT_EQ(snapshot(folder.path()), before);
}

TEST_F(StoreRekey, WithTheEnvironmentSettingTheIniIsLeftAlone) {
    qputenv("QZ7_STORE_PASSWORD", kPassword.toUtf8());
    const auto result = store::rekeyStores(folder.path(), kPassword, kNewPassword);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_TRUE(result.environmentOverrides);
    // The stores change all the same; only the record is skipped. The pair of flags tells the
    // caller that the variable still holds the old password.
    EXPECT_FALSE(result.passwordSaved);
    EXPECT_FALSE(QFile::exists(settings::settingsFilePath(folder.path())));
    EXPECT_TRUE(store::checkStores(folder.path(), kNewPassword).ok);
}

}  // namespace
