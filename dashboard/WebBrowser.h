#pragma once

#include <QStringList>
#include <QWebEngineView>

#include "Browser.h"

class QWebEngineProfile;

namespace qz7::dashboard {

class CheckedCopies;

// The embedded browser: a Chromium view whose pages live in the given profile (see
// restrictProfile) and read the readable folders through its checked copies. A .swf path is
// played through the player page in playerFolder.
class WebBrowser : public QWebEngineView, public Browser {
    Q_OBJECT

public:
    // The profile and the copies must outlive the view.
    WebBrowser(QWebEngineProfile& profile, const CheckedCopies& copies, QString playerFolder,
               QWidget* parent = nullptr);

    void setShown(bool shown) override;
    void navigate(const QString& path) override;
    void setWidthTwips(int twips) override;
    void setHeightTwips(int twips) override;
    void whenDrawn(std::function<void()> drawn) override;

private:
    void showMissing(const QString& path, bool isPlayer);

    void pageLoaded();
    void keepKeysOut();

    const CheckedCopies& copies_;
    QString playerFolder_;
    std::function<void()> drawn_;
    bool playing_ = false;  // the page being loaded is the player: it says itself when it drew
};

// An off-the-record profile (no cache or cookies on disk) whose pages read nothing but the
// checked copies (and data URLs).
void restrictProfile(QWebEngineProfile& profile, CheckedCopies& copies);

}  // namespace qz7::dashboard
