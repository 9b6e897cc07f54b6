#pragma once

#include <QString>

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
};

}  // namespace qz7::dashboard
