#pragma once

#include <QString>
#include <vector>

#include "Browser.h"

namespace qz7::dashboard {

// The window's row of buttons along the top edge, left to right, in twips. A button without a
// document has no action.
struct DocumentButton {
    const char* name;
    int left;
    int width;
    const char* caption;
    const char* document;  // relative to the base folder, written with backslashes; nullptr: none
};

constexpr int kButtonHeightTwips = 375;

const std::vector<DocumentButton>& documentButtons();
const DocumentButton* findButton(const QString& name);

// The program folder less one trailing separator, so a file-system root gives an empty text and
// every document path then begins with a single separator.
QString baseFolder(const QString& programFolder);

// The base folder followed by the document, its backslashes turned into the platform's separator.
QString documentPath(const QString& baseFolder, const QString& document);

// The folder the documents lie in.
QString supportFolder(const QString& programFolder);

// The browser's height for an outer window height, never negative.
int browserHeightTwips(int windowHeightTwips);

// The window's events, free of widgets: the window forwards them here.
class DashboardLogic {
public:
    DashboardLogic(Browser& browser, QString programFolder);

    // Computes the base folder once and shows the first document.
    void load();
    // A button click: hides the browser, navigates it to the button's document and shows it
    // again, without waiting for the document to load. A button without a document does nothing.
    void click(const QString& buttonName);
    void resize(int outerWidthTwips, int outerHeightTwips);

    const QString& base() const { return base_; }

private:
    Browser& browser_;
    QString programFolder_;
    QString base_;
};

}  // namespace qz7::dashboard
