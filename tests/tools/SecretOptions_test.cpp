#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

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
        QTextStream in(&input);
        OptionValues values(in);
        EXPECT_EQ(values.take(QLatin1String(c.arg), QStringLiteral("--connection"), c.given),
                  c.value);
        EXPECT_TRUE(values.complaint().contains(QLatin1String(c.complaint)))
            << values.complaint().toStdString();
    }
}

// Future options that take connection texts (--from, --to) share standard input with nothing.
TEST(OptionValues, StandardInputServesOneOptionOnly) {
    QString input = QStringLiteral("Provider=A\n");
    QTextStream in(&input);
    OptionValues values(in);
    EXPECT_EQ(
        values.take(QStringLiteral("--from-file"), QStringLiteral("--from"), QStringLiteral("-")),
        QStringLiteral("Provider=A"));
    EXPECT_EQ(values.take(QStringLiteral("--to-file"), QStringLiteral("--to"), QStringLiteral("-")),
              std::nullopt);
    EXPECT_EQ(values.complaint(),
              QStringLiteral("--from-file and --to-file cannot both read standard input"));
    EXPECT_TRUE(OptionValues::names(QStringLiteral("--to-file"), QStringLiteral("--to"), true));
    EXPECT_FALSE(OptionValues::names(QStringLiteral("--out-file"), QStringLiteral("--out"), false));
}

TEST(OptionValues, PasswordsComeFromTheArgumentOrOneLineOfInput) {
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
        EXPECT_EQ(values.complaint().isEmpty(), c.value.has_value());
    }
}

const QString kStorePassword = QStringLiteral("secret-options-pass");
const QString kSourcePassword = QStringLiteral("Src9;Secret");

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
    void TearDown() override { db::closeIdleConnections(); }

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
        QFile::remove(outFile());
        const Outcome outcome = publish(form.args, form.input);
        ASSERT_EQ(outcome.status, cli::kExitOk) << outcome.err.toStdString();
        EXPECT_EQ(test::fileBytes(outFile()), expected);
        EXPECT_FALSE(outcome.out.contains("Secret") || outcome.err.contains("Secret"));
    }
}

TEST_F(ConnectionFile, AFileThatCannotServeIsNamedAndItsTextNeverShown) {
    const Outcome missing = publish({"--connection-file", folder.file("none.txt")});
    EXPECT_EQ(missing.status, cli::kExitBadCommand);
    EXPECT_TRUE(missing.err.contains(QDir::toNativeSeparators(folder.file("none.txt"))))
        << missing.err.toStdString();

    // The password holds ';' unquoted: the text cannot be read, and the message says where.
    writeFile(folder.file("bad.txt"),
              "Provider=Microsoft.Jet.OLEDB.4.0;Jet OLEDB:Database Password=Ab7;S3cr3tT4il\n");
    const Outcome bad = publish({"--connection-file", folder.file("bad.txt")});
    EXPECT_EQ(bad.status, cli::kExitFailed);
    EXPECT_TRUE(bad.err.contains("character 66")) << bad.err.toStdString();
    for (const char* part : {"Ab7", "S3c", "4il"})
        EXPECT_FALSE(bad.err.contains(part)) << bad.err.toStdString();
    EXPECT_FALSE(QFile::exists(outFile()));
}

}  // namespace
