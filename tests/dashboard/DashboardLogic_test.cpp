/*
 * Drives DashboardLogic with a RecordingBrowser, whose calls list keeps the browser commands as
 * text in their order. Loading and clicking must hide the browser, navigate and show it again;
 * resizing must set the width, then the height. The tests that click first load and then clear the
 * list, so that it holds just the click's own calls.
 */
#include <gtest/gtest.h>

#include "DashboardLogic.h"
#include "RecordingBrowser.h"

using namespace qz7::dashboard;

namespace {

QStringList shows(const QString& path) {
    return {QStringLiteral("hide"), QStringLiteral("navigate ") + path, QStringLiteral("show")};
}

}  // namespace

TEST(DashboardLogic, LoadShowsTheIncomeStatementFromTheBaseFolder) {
    // The path is passed on as plain text: the space and the # in "/opt/my erp #2" are not
    // percent-encoded.
    const struct {
        const char* programFolder;
        const char* expectedPath;
    } cases[] = {
        {"/opt/erp", "/opt/erp/Support/FIS.swf"},
        {"/opt/erp/", "/opt/erp/Support/FIS.swf"},
        {"/", "/Support/FIS.swf"},  // a root gives a single separator
        {"/opt/my erp #2", "/opt/my erp #2/Support/FIS.swf"},
    };
    for (const auto& c : cases) {
        RecordingBrowser browser;
        DashboardLogic logic(browser, QString::fromUtf8(c.programFolder));
        logic.load();
        EXPECT_EQ(browser.calls, shows(QString::fromUtf8(c.expectedPath))) << c.programFolder;
    }
}

TEST(DashboardLogic, BaseFolderDropsOnlyOneTrailingSeparator) {
    // The root turns into an empty text so that adding "/Support" gives one separator, not two.
    EXPECT_EQ(baseFolder(QStringLiteral("/")), QString());
    EXPECT_EQ(baseFolder(QStringLiteral("C:\\")), QStringLiteral("C:"));
    EXPECT_EQ(baseFolder(QStringLiteral("/opt/erp")), QStringLiteral("/opt/erp"));
    EXPECT_EQ(baseFolder(QStringLiteral("/opt/erp//")), QStringLiteral("/opt/erp/"));
    EXPECT_EQ(supportFolder(QStringLiteral("/")), QStringLiteral("/Support"));
}

TEST(DashboardLogic, EachButtonShowsItsOwnDocument) {
    const struct {
        const char* button;
        const char* document;
    } cases[] = {
        {"Command1", "FIS.swf"},         {"Command2", "BS.swf"},          {"Command4", "SaleTrend.swf"},
        {"Command5", "PFB.swf"},         {"Command6", "SupplyChain.swf"}, {"Command7", "Top10.swf"},
    };
    for (const auto& c : cases) {
        RecordingBrowser browser;
        DashboardLogic logic(browser, QStringLiteral("/srv/bi"));
        logic.load();
        browser.calls.clear();
        logic.click(QLatin1String(c.button));
        EXPECT_EQ(browser.calls, shows(QStringLiteral("/srv/bi/Support/") + QLatin1String(c.document))) << c.button;
    }
}

TEST(DashboardLogic, SameButtonTwiceNavigatesTwice) {
    // The second click is not skipped although its document is already showing, so six calls are
    // expected.
    RecordingBrowser browser;
    DashboardLogic logic(browser, QStringLiteral("/srv/bi"));
    logic.load();
    browser.calls.clear();
    logic.click(QStringLiteral("Command2"));
    logic.click(QStringLiteral("Command2"));
    EXPECT_EQ(browser.calls, shows(QStringLiteral("/srv/bi/Support/BS.swf")) + shows(QStringLiteral("/srv/bi/Support/BS.swf")));
}

TEST(DashboardLogic, TheDotsButtonDoesNothing) {
    RecordingBrowser browser;
    DashboardLogic logic(browser, QStringLiteral("/srv/bi"));
    logic.load();
    browser.calls.clear();
    logic.click(QStringLiteral("Command3"));
    EXPECT_TRUE(browser.calls.isEmpty()) << browser.calls.join(QLatin1Char('|')).toStdString();
}

TEST(DashboardLogic, ResizeGivesTheOuterWidthAndTheHeightBelowTheButtons) {
    // Sizes are in twips, 15 to a pixel at 96 dots per inch: 1024 x 768 is 15360 x 11520. The row
    // of buttons takes 375, leaving 11520 - 375 = 11145. Below 375 the difference changes sign, so
    // a height of 300 gives 75 and a height of 0 gives 375.
    const struct {
        int width, height, browserWidth, browserHeight;
    } cases[] = {
        {15360, 11520, 15360, 11145},  // maximized on 1024 x 768
        {10230, 6360, 10230, 5985},    // design size
        {10230, 375, 10230, 0},
        {10230, 300, 10230, 75},  // below the button height: 375 minus the height
        {0, 0, 0, 375},           // minimised
    };
    for (const auto& c : cases) {
        RecordingBrowser browser;
        DashboardLogic logic(browser, QStringLiteral("/srv/bi"));
        logic.resize(c.width, c.height);
        EXPECT_EQ(browser.calls, (QStringList{QStringLiteral("width %1").arg(c.browserWidth),
                                              QStringLiteral("height %1").arg(c.browserHeight)}))
            << c.width << " x " << c.height;
    }
}
