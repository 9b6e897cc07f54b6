/*
 * Builds a small folder tree on disk and asks a rule made from two of its folders which URLs may
 * be read. A table pairs each URL with the expected answer, and the loop at the end puts them to
 * the rule one by one.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "FileAccessRule.h"

using namespace qz7::dashboard;

namespace {

void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // A failed ASSERT returns from this helper only; the calling test runs on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

}  // namespace

TEST(FileAccessRule, OnlyThePlayerAndTheDocumentsCanBeRead) {
    QTemporaryDir dir;
    const QString root = dir.path();
    touch(root + "/player/player.html");
    touch(root + "/player/ruffle/ruffle.js");
    touch(root + "/Support/FIS.swf");
    touch(root + "/Support2/FIS.swf");
    touch(root + "/QZ7database.mdb");
    // The link lies in a readable folder while its target lies outside, so the refusal expected
    // below shows that the target's place decides.
    ASSERT_TRUE(QFile::link(root + "/QZ7database.mdb", root + "/Support/link.swf"));
    // One folder comes without a closing slash and one with it. "/Support2/FIS.swf" begins with
    // the text "/Support" and must still be refused.
    const FileAccessRule rule({root + "/player", root + "/Support/"});

    const struct {
        QString url;
        bool allowed;
    } cases[] = {
        {QUrl::fromLocalFile(root + "/player/player.html").toString() + "?file=x", true},
        {QUrl::fromLocalFile(root + "/player/ruffle/ruffle.js").toString(), true},
        {QUrl::fromLocalFile(root + "/player/ruffle/core.wasm").toString(), true},  // not there yet
        {QUrl::fromLocalFile(root + "/Support/FIS.swf").toString(), true},
        {QUrl::fromLocalFile(root + "/Support/Missing.swf").toString(), true},
        {QUrl::fromLocalFile(root + "/Support2/FIS.swf").toString(), false},
        {QUrl::fromLocalFile(root + "/QZ7database.mdb").toString(), false},
        {"file://" + root + "/Support/../QZ7database.mdb", false},
        {"file://" + root + "/Support/%2E%2E/QZ7database.mdb", false},
        {QUrl::fromLocalFile(root + "/Support/link.swf").toString(), false},
        {QUrl::fromLocalFile(root + "/Support").toString(), false},
        {"file://server" + root + "/Support/FIS.swf", false},
        {"http://127.0.0.1/FIS.swf", false},
        {"https://example.invalid/ruffle.js", false},
        {"ws://localhost:8080/", false},
        {"qrc:/player.html", false},
        {"data:text/html,<p>missing</p>", true},
    };
    for (const auto& c : cases) EXPECT_EQ(rule.allows(QUrl(c.url)), c.allowed) << c.url.toStdString();
}
