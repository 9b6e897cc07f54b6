#pragma once

#include <QStringList>
#include <QWebEngineView>

#include "Browser.h"

class QWebEngineProfile;

namespace qz7::dashboard {

// The embedded browser: a Chromium view whose pages live in the given profile (see
// restrictProfile). A .swf path is played through the player page in playerFolder.
class WebBrowser : public QWebEngineView, public Browser {
    Q_OBJECT

public:
    // The profile must outlive the view.
    WebBrowser(QWebEngineProfile& profile, QString playerFolder, QWidget* parent = nullptr);

    void setShown(bool shown) override;
    void navigate(const QString& path) override;
    void setWidthTwips(int twips) override;
    void setHeightTwips(int twips) override;

private:
    void showMissing(const QString& path, bool isPlayer);

    QString playerFolder_;
};

// An off-the-record profile (no cache or cookies on disk) that lets pages read only file URLs
// inside the given folders.
void restrictProfile(QWebEngineProfile& profile, const QStringList& readableFolders);

}  // namespace qz7::dashboard
