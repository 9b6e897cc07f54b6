/*
 * Checks where the settings take their values from: for the store password the environment comes
 * first, then qz7.ini in the given folder, then a default. The tests write the file into a
 * temporary folder and read it back. The environment variable belongs to the whole process, so
 * they clear it before relying on the file.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "TestSupport.h"
#include "settings/Qz7Settings.h"
#include "store/StorePassword.h"

using namespace qz7;
using qz7::test::TempFolder;

namespace {

TEST(Qz7Settings, StorePasswordFromEnvironmentThenIniThenDefault) {
    TempFolder folder;
    // A variable set on the developer's machine would otherwise win over the default and the file.
    qunsetenv("QZ7_STORE_PASSWORD");
    EXPECT_EQ(settings::readSettings(folder.path()).storePassword, QStringLiteral("kd73518"));
    store::writeStorePasswordSetting(folder.path(), QStringLiteral("from-ini"));
    EXPECT_EQ(settings::readSettings(folder.path()).storePassword, QStringLiteral("from-ini"));
    EXPECT_FALSE(settings::readSettings(folder.path()).storePasswordFromEnvironment);
    // The file holds a password, so neither the group nor others may read it.
    EXPECT_EQ(QFile::permissions(settings::settingsFilePath(folder.path())) &
                  (QFile::ReadOther | QFile::ReadGroup),
              QFile::Permissions());
    qputenv("QZ7_STORE_PASSWORD", "from-env");
    EXPECT_EQ(settings::readSettings(folder.path()).storePassword, QStringLiteral("from-env"));
    EXPECT_TRUE(settings::readSettings(folder.path()).storePasswordFromEnvironment);
    // Later tests in the same process would otherwise read this password.
    qunsetenv("QZ7_STORE_PASSWORD");
}

// Every setting comes from the one file as an administrator writes it; a key that is missing
// leaves its default, an empty password stays empty (the stores then refuse it).
TEST(Qz7Settings, EachKeyOfTheFileOrItsDefault) {
    // A null ini and an empty one differ: no file at all against a file without keys. Both must
    // give the defaults. Spaces around a value are trimmed, those inside it stay.
    const struct {
        const char* ini;  // null: no qz7.ini
        const char* password;
        const char* encoding;
    } cases[] = {
        {nullptr, "kd73518", ""},
        {"", "kd73518", ""},
        {"[Files]\nEncoding= windows-874 \n[Stores]\nPassword=from the file\n", "from the file",
         "windows-874"},
        {"[Stores]\nPassword=\n", "", ""},
        {"[Files]\nEncoding=TIS-620\n", "kd73518", "TIS-620"},
    };
    qunsetenv("QZ7_STORE_PASSWORD");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini ? c.ini : "no qz7.ini");
        TempFolder folder;
        // Leaving this block closes the file, which puts the text on disk before the settings are
        // read.
        if (c.ini) {
            QFile file(settings::settingsFilePath(folder.path()));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.ini);
        }
        const settings::Qz7Settings read = settings::readSettings(folder.path());
        EXPECT_EQ(read.storePassword, QString::fromUtf8(c.password));
        EXPECT_EQ(read.fileEncoding, QString::fromUtf8(c.encoding));
        EXPECT_FALSE(read.storePasswordFromEnvironment);
    }
}

}  // namespace
