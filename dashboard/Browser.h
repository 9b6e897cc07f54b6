#pragma once

#include <QString>
#include <functional>

namespace qz7::dashboard {

// What the dashboard window needs from its embedded browser, and nothing more, so the window's
// rules run against a recording stand-in in tests.
class Browser {
public:
    virtual ~Browser() = default;

    virtual void setShown(bool shown) = 0;
    // A plain local path (not a URL); the browser displays the document it names.
    virtual void navigate(const QString& path) = 0;
    virtual void setWidthTwips(int twips) = 0;
    virtual void setHeightTwips(int twips) = 0;
    // Called each time a document has drawn its first frame (or the page that stands for a
    // missing one has loaded), so the window can take its loading notice away.
    virtual void whenDrawn(std::function<void()> drawn) = 0;
};

}  // namespace qz7::dashboard
