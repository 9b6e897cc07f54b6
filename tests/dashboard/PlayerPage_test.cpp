/*
 * Checks the helpers around the player page: telling a movie by its path, building the page's URL
 * with the movie inside its query, and writing the page shown for a missing file. The URL test
 * goes full circle, from a local path to the page URL and back to the same path.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QUrlQuery>

#include "PlayerPage.h"

using namespace qz7::dashboard;

TEST(PlayerPage, SwfIsRecognisedByItsExtension) {
    EXPECT_TRUE(isSwfPath(QStringLiteral("/a/FIS.swf")));
    EXPECT_TRUE(isSwfPath(QStringLiteral("/a/FIS.SWF")));
    EXPECT_FALSE(isSwfPath(QStringLiteral("/a/FIS.swf.html")));
    EXPECT_FALSE(isSwfPath(QStringLiteral("/a/swf")));
}

// The movie's URL travels as one query value: what a page's URLSearchParams gives back is the
// movie's file URL, whatever characters its path holds.
TEST(PlayerPage, MoviePathSurvivesTheQuery) {
    const QString paths[] = {
        QStringLiteral("/opt/erp/Support/FIS.swf"),
        QStringLiteral("/opt/my erp/Support/BS.swf"),
        QStringLiteral("/opt/erp#1/Support/a&b=c+d%20e.swf"),
        QStringLiteral("/opt/\u0e07\u0e1a\u0e14\u0e38\u0e25/Support/Top10.swf"),
    };
    // The third path holds a literal "%20". Its file URL has "%2520", and inside the query that
    // becomes "%252520"; a layer of encoding left out would give back a space.
    for (const QString& path : paths) {
        const QUrl page = playerPageUrl(QStringLiteral("/opt/erp/player"), path);
        EXPECT_EQ(page.scheme(), QStringLiteral("file"));
        EXPECT_EQ(page.path(), QStringLiteral("/opt/erp/player/player.html"));
        EXPECT_FALSE(page.hasFragment()) << path.toStdString();
        const QString query = page.query(QUrl::FullyEncoded);
        // A bare "&", "=", "+" or "#" in the value would end it or change it, so the pattern
        // admits none of them.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^file=[A-Za-z0-9%._~-]+$")).match(query).hasMatch())
            << query.toStdString();
        const QString value = QUrlQuery(page).queryItemValue(QStringLiteral("file"), QUrl::FullyDecoded);
        const QUrl movie(value, QUrl::StrictMode);
        EXPECT_TRUE(movie.isValid()) << value.toStdString();
        EXPECT_EQ(movie.toLocalFile(), path);
    }
}

TEST(PlayerPage, MissingPageNamesTheFileSafely) {
    const QString page = missingFilePage(QStringLiteral("/srv/<b>&x/Support/FIS.swf"), false);
    EXPECT_TRUE(page.contains(QStringLiteral("/srv/&lt;b&gt;&amp;x/Support/FIS.swf"))) << page.toStdString();
    // The path is put into HTML, so its markup has to arrive as text.
    EXPECT_FALSE(page.contains(QStringLiteral("<b>")));
    EXPECT_TRUE(page.contains(QStringLiteral("does not exist")));
    EXPECT_TRUE(missingFilePage(QStringLiteral("/p/ruffle/ruffle.js"), true).contains(QStringLiteral("scripts/setup")));
}
