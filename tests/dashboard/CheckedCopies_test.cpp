#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <optional>

#include "CheckedCopies.h"
#include "TestSupport.h"

using namespace qz7::dashboard;
using qz7::test::fileBytes;

namespace {

void writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// A program folder with the player and the documents, a store beside them, and links and a
// FIFO among the documents.
class CheckedCopiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeBytes(file("player/player.html"), "page");
        writeBytes(file("Support/FIS.swf"), "chart");
        writeBytes(file("Support2/FIS.swf"), "other chart");
        writeBytes(file("QZ7database.mdb"), "secret");
        ASSERT_TRUE(QFile::link(file("Support/FIS.swf"), file("Support/inside.swf")));
        ASSERT_TRUE(QFile::link(file("QZ7database.mdb"), file("Support/outside.swf")));
        ASSERT_TRUE(QFile::link(root.path(), file("Support/up")));
        ASSERT_EQ(::mkfifo(QFile::encodeName(file("Support/fifo.swf")).constData(), 0600), 0);
    }

    QString file(const QString& name) const { return root.file(name); }
    QUrl copyUrl(CheckedCopies& copies, const QString& name) const {
        return QUrl::fromLocalFile(copies.copyPath(file(name)));
    }

    qz7::test::TempFolder root;
};

// The browser is given copies; each request copies its original anew when the file opened for
// it lies inside the readable folders, and refuses, leaving no copy, when it does not.
TEST_F(CheckedCopiesTest, OnlyFilesOpenedInsideTheFoldersAreServed) {
    CheckedCopies copies({file("player"), file("Support/")});
    ASSERT_TRUE(copies.isValid());
    const struct {
        const char* what;
        QUrl url;
        bool served;
        std::optional<QByteArray> copied;  // empty: no copy is left; nullopt: no copy is asked for
    } cases[] = {
        {"the player page", copyUrl(copies, "player/player.html"), true, "page"},
        {"a document", copyUrl(copies, "Support/FIS.swf"), true, "chart"},
        {"a link to a document", copyUrl(copies, "Support/inside.swf"), true, "chart"},
        {"a missing document: not found", copyUrl(copies, "Support/Missing.swf"), true, ""},
        {"a link to the store", copyUrl(copies, "Support/outside.swf"), false, ""},
        {"the store through a folder link", copyUrl(copies, "Support/up/QZ7database.mdb"), false,
         ""},
        {"a FIFO, without waiting for a writer", copyUrl(copies, "Support/fifo.swf"), false, ""},
        {"the documents' folder", copyUrl(copies, "Support"), false, std::nullopt},
        {"out of the copies by ..",
         QUrl(copyUrl(copies, "Support").toString() + "/../../QZ7database.mdb"), false, ""},
        {"an original itself", QUrl::fromLocalFile(file("Support/FIS.swf")), false, std::nullopt},
        {"another folder", copyUrl(copies, "Support2/FIS.swf"), false, std::nullopt},
        {"a network address", QUrl("http://127.0.0.1/FIS.swf"), false, std::nullopt},
        {"a data URL", QUrl("data:text/html,<p>missing</p>"), true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(copies.serve(c.url), c.served);
        if (!c.copied) continue;
        EXPECT_EQ(QFile::exists(c.url.toLocalFile()), !c.copied->isEmpty());
        EXPECT_EQ(fileBytes(c.url.toLocalFile()), *c.copied);
    }
    EXPECT_FALSE(copies.copyPath(file("Support/FIS.swf")).startsWith(root.path()));
}

// A copy follows its original: a changed document is copied again, and a link turned outside
// takes the copy made through it away.
TEST_F(CheckedCopiesTest, ACopyFollowsItsOriginal) {
    CheckedCopies copies({file("player"), file("Support")});
    const QUrl link = copyUrl(copies, "Support/doc.swf");
    ASSERT_TRUE(QFile::link(file("Support/FIS.swf"), file("Support/doc.swf")));
    ASSERT_TRUE(copies.serve(link));
    EXPECT_EQ(fileBytes(link.toLocalFile()), QByteArray("chart"));

    writeBytes(file("Support/FIS.swf"), "new chart");
    ASSERT_TRUE(copies.serve(link));
    EXPECT_EQ(fileBytes(link.toLocalFile()), QByteArray("new chart"));

    ASSERT_TRUE(QFile::remove(file("Support/doc.swf")));
    ASSERT_TRUE(QFile::link(file("QZ7database.mdb"), file("Support/doc.swf")));
    EXPECT_FALSE(copies.serve(link));
    EXPECT_FALSE(QFile::exists(link.toLocalFile()));
}

}  // namespace
