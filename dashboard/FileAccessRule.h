#pragma once

#include <QStringList>
#include <QUrl>

namespace qz7::dashboard {

// The least access the dashboard's pages need: file URLs inside the given folders (the player
// and the documents) and self-contained data URLs. Everything else, any network address
// included, is refused. Paths are compared after resolving "..", and symbolic links of files
// that exist, so no URL can step out of a folder.
class FileAccessRule {
public:
    explicit FileAccessRule(const QStringList& folders);

    bool allows(const QUrl& url) const;
    // Whether a path with nothing left to resolve (the real path of an opened file) lies inside
    // one of the folders.
    bool holds(const QString& realPath) const;

private:
    QStringList folders_;  // canonical, each ending with '/'
};

}  // namespace qz7::dashboard
