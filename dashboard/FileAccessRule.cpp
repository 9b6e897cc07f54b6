/*
 * Decides whether a URL or real path lies in a fixed set of folders by comparing text prefixes.
 * The folders are resolved once, at construction, and a URL's path at each check.
 */
#include "FileAccessRule.h"

#include <QDir>
#include <QFileInfo>

namespace qz7::dashboard {

namespace {

QString resolved(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // The canonical path of something that does not exist is empty; then only the text is cleaned.
    return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
}

}  // namespace

FileAccessRule::FileAccessRule(const QStringList& folders) {
    for (const QString& folder : folders) {
        QString path = resolved(folder);
        // With the slash, "/a/docs/" does not match "/a/docs2/x".
        if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
        folders_ << path;
    }
}

bool FileAccessRule::allows(const QUrl& url) const {
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("data")) return true;
    if (scheme != QLatin1String("file") || !url.host().isEmpty()) return false;
    return holds(resolved(url.toLocalFile()));
}

bool FileAccessRule::holds(const QString& realPath) const {
    for (const QString& folder : folders_)
        if (realPath.startsWith(folder)) return true;
    return false;
}

}  // namespace qz7::dashboard
