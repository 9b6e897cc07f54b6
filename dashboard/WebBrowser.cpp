#include "WebBrowser.h"

#include <QDir>
#include <QFileInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include "CheckedCopies.h"
#include "LocalFileInterceptor.h"
#include "PlayerPage.h"
#include "ui/Twips.h"

namespace qz7::dashboard {

namespace {

// The player page reads Ruffle and the movie from file URLs; nothing else is needed.
void restrictSettings(QWebEngineSettings* settings) {
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    settings->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
}

}  // namespace

void restrictProfile(QWebEngineProfile& profile, CheckedCopies& copies) {
    profile.setUrlRequestInterceptor(new LocalFileInterceptor(copies, &profile));
    profile.setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile.setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
}

WebBrowser::WebBrowser(QWebEngineProfile& profile, const CheckedCopies& copies,
                       QString playerFolder, QWidget* parent)
    : QWebEngineView(parent), copies_(copies), playerFolder_(std::move(playerFolder)) {
    auto* page = new QWebEnginePage(&profile, this);
    restrictSettings(page->settings());
    // Until a document draws, the view shows the window's own colour: no white at start or at
    // a switch.
    page->setBackgroundColor(palette().color(QPalette::Window));
    setPage(page);
    // The chart takes no keys: Tab goes through the window's buttons only.
    keepKeysOut();
    connect(page, &QWebEnginePage::loadStarted, this, &WebBrowser::keepKeysOut);
    connect(page, &QWebEnginePage::titleChanged, this, [this](const QString& title) {
        if (playing_ && title == kDrawnTitle && drawn_) drawn_();
    });
    connect(page, &QWebEnginePage::loadFinished, this, [this] { pageLoaded(); });
}

// The view and the widgets it makes for each page (Chromium's own) never take the focus.
void WebBrowser::keepKeysOut() {
    setFocusPolicy(Qt::NoFocus);
    for (QWidget* inner : findChildren<QWidget*>()) inner->setFocusPolicy(Qt::NoFocus);
}

void WebBrowser::whenDrawn(std::function<void()> drawn) {
    drawn_ = std::move(drawn);
}

// A page other than the player (a missing file's, another document) is drawn once loaded.
void WebBrowser::pageLoaded() {
    keepKeysOut();
    if (!playing_ && drawn_) drawn_();
}

void WebBrowser::setShown(bool shown) {
    setVisible(shown);
}

// The originals are looked for; the browser is given their copies' paths.
void WebBrowser::navigate(const QString& path) {
    playing_ = false;
    if (!QFileInfo::exists(path)) return showMissing(path, false);
    if (!isSwfPath(path)) return load(QUrl::fromLocalFile(copies_.copyPath(path)));
    const QString player = QDir(playerFolder_).filePath(kPlayerScript);
    if (!QFileInfo::exists(player)) return showMissing(player, true);
    playing_ = true;
    load(playerPageUrl(copies_.copyPath(playerFolder_), copies_.copyPath(path)));
}

void WebBrowser::setWidthTwips(int twips) {
    resize(ui::twipsToPixelsX(twips, *this), height());
}

void WebBrowser::setHeightTwips(int twips) {
    resize(width(), ui::twipsToPixelsY(twips, *this));
}

void WebBrowser::showMissing(const QString& path, bool isPlayer) {
    setHtml(missingFilePage(path, isPlayer),
            QUrl::fromLocalFile(copies_.copyPath(QDir(playerFolder_).filePath(kPlayerPage))));
}

}  // namespace qz7::dashboard
