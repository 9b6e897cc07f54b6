#pragma once

#include <QStringList>

#include "Browser.h"

// Writes down every call the window makes on its browser, one line each.
class RecordingBrowser : public qz7::dashboard::Browser {
public:
    void setShown(bool shown) override { calls << (shown ? QStringLiteral("show") : QStringLiteral("hide")); }
    void navigate(const QString& path) override { calls << QStringLiteral("navigate ") + path; }
    void setWidthTwips(int twips) override { calls << QStringLiteral("width %1").arg(twips); }
    void setHeightTwips(int twips) override { calls << QStringLiteral("height %1").arg(twips); }
    // The callback is kept, not recorded: a test calls drawn() when the document would have drawn.
    void whenDrawn(std::function<void()> callback) override { drawn = std::move(callback); }

    std::function<void()> drawn;

    QStringList calls;
};
