/*
 * Turns the window's load, click and resize events into calls on the browser interface, guided by
 * one fixed table of buttons. load() has to run before other clicks, because it sets the base
 * folder that every document path starts with.
 */
#include "DashboardLogic.h"

#include <QDir>
#include <cstdlib>

namespace qz7::dashboard {

const std::vector<DocumentButton>& documentButtons() {
    // Each button starts 15 twips before its left neighbour ends (2295 against 2280), an overlap
    // of one pixel at 96 DPI.
    static const std::vector<DocumentButton> buttons{
        {"Command1", 0, 2295, "Financial Income Statement", "\\Support\\FIS.swf"},
        {"Command2", 2280, 1335, "Balance Sheet", "\\Support\\BS.swf"},
        {"Command4", 3600, 1095, "Sale Trend", "\\Support\\SaleTrend.swf"},
        {"Command5", 4680, 615, "PFB", "\\Support\\PFB.swf"},
        {"Command6", 5280, 1335, "Supply Chain", "\\Support\\SupplyChain.swf"},
        {"Command7", 6600, 735, "Top 10", "\\Support\\Top10.swf"},
        {"Command3", 7320, 375, "...", nullptr},
    };
    return buttons;
}

const DocumentButton* findButton(const QString& name) {
    for (const DocumentButton& button : documentButtons())
        if (name == QLatin1String(button.name)) return &button;
    return nullptr;
}

QString baseFolder(const QString& programFolder) {
    QString base = programFolder;
    if (base.endsWith(QLatin1Char('/')) || base.endsWith(QLatin1Char('\\')) || base.endsWith(QDir::separator()))
        base.chop(1);
    return base;
}

// Nothing is put between the two parts, so the document must begin with a backslash: "/opt/app"
// and "\Support\BS.swf" give "/opt/app/Support/BS.swf" where the separator is a slash.
QString documentPath(const QString& baseFolder, const QString& document) {
    QString relative = document;
    relative.replace(QLatin1Char('\\'), QDir::separator());
    return baseFolder + relative;
}

QString supportFolder(const QString& programFolder) {
    return documentPath(baseFolder(programFolder), QStringLiteral("\\Support"));
}

int browserHeightTwips(int windowHeightTwips) {
    // A window lower than the button row gets the difference, not zero: 300 gives |300 - 375| =
    // 75.
    return std::abs(windowHeightTwips - kButtonHeightTwips);
}

DashboardLogic::DashboardLogic(Browser& browser, QString programFolder)
    : browser_(browser), programFolder_(std::move(programFolder)) {}

void DashboardLogic::load() {
    base_ = baseFolder(programFolder_);
    click(QStringLiteral("Command1"));
}

void DashboardLogic::click(const QString& buttonName) {
    const DocumentButton* button = findButton(buttonName);
    // Returns before the browser is hidden, so an unknown name or a button without a document
    // leaves the current page showing.
    if (!button || !button->document) return;
    browser_.setShown(false);
    browser_.navigate(documentPath(base_, QLatin1String(button->document)));
    browser_.setShown(true);
}

void DashboardLogic::resize(int outerWidthTwips, int outerHeightTwips) {
    browser_.setWidthTwips(outerWidthTwips);
    browser_.setHeightTwips(browserHeightTwips(outerHeightTwips));
}

}  // namespace qz7::dashboard
