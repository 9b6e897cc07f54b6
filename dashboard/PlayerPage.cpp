/*
 * Builds the URL that hands a movie to the local player page, and the HTML page that stands in for
 * a missing file.
 */
#include "PlayerPage.h"

#include <QDir>

#include "db/NativePath.h"

namespace qz7::dashboard {

bool isSwfPath(const QString& path) {
    return path.endsWith(QLatin1String(".swf"), Qt::CaseInsensitive);
}

QUrl playerPageUrl(const QString& playerFolder, const QString& swfPath) {
    QUrl page = QUrl::fromLocalFile(QDir(playerFolder).filePath(kPlayerPage));
    // The movie's path is encoded twice, first as a URL and then as a query value: a blank becomes
    // %20 and then %2520, so decoding the query once gives back a valid URL.
    const QByteArray movie = QUrl::fromLocalFile(swfPath).toEncoded();
    page.setQuery(QStringLiteral("file=") + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(movie))),
                  QUrl::StrictMode);
    return page;
}

QString missingFilePage(const QString& path, bool isPlayer) {
    const QString name = db::nativePath(path).toHtmlEscaped();
    const QString heading = isPlayer ? QStringLiteral("The chart player is not installed")
                                     : QStringLiteral("Document not found");
    const QString advice = isPlayer ? QStringLiteral("<p>Run <code>scripts/setup</code> to install it beside the program.</p>")
                                    : QString();
    // One arg() call fills all the places in a single pass, so a "%3" within the file's path stays
    // as text; chained calls would replace it.
    return QStringLiteral(
               "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title>"
               "<style>body{font-family:sans-serif;margin:2em;color:#222}"
               "code{background:#eee;padding:0 .3em}</style></head>"
               "<body><h2>%1</h2><p>The file <code>%2</code> does not exist.</p>%3</body></html>")
        .arg(heading, name, advice);
}

}  // namespace qz7::dashboard
