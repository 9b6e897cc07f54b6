#include "WebBrowser.h"

#include <QDir>
#include <QFileInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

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

void restrictProfile(QWebEngineProfile& profile, const QStringList& readableFolders) {
    profile.setUrlRequestInterceptor(new LocalFileInterceptor(FileAccessRule(readableFolders), &profile));
    profile.setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile.setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
}

WebBrowser::WebBrowser(QWebEngineProfile& profile, QString playerFolder, QWidget* parent)
    : QWebEngineView(parent), playerFolder_(std::move(playerFolder)) {
    auto* page = new QWebEnginePage(&profile, this);
    restrictSettings(page->settings());
    setPage(page);
}

void WebBrowser::setShown(bool shown) {
    setVisible(shown);
}

void WebBrowser::navigate(const QString& path) {
    if (!QFileInfo::exists(path)) return showMissing(path, false);
    if (!isSwfPath(path)) return load(QUrl::fromLocalFile(path));
    const QString player = QDir(playerFolder_).filePath(kPlayerScript);
    if (!QFileInfo::exists(player)) return showMissing(player, true);
    load(playerPageUrl(playerFolder_, path));
}

void WebBrowser::setWidthTwips(int twips) {
    resize(ui::twipsToPixelsX(twips, *this), height());
}

void WebBrowser::setHeightTwips(int twips) {
    resize(width(), ui::twipsToPixelsY(twips, *this));
}

void WebBrowser::showMissing(const QString& path, bool isPlayer) {
    setHtml(missingFilePage(path, isPlayer), QUrl::fromLocalFile(QDir(playerFolder_).filePath(kPlayerPage)));
}

}  // namespace qz7::dashboard
