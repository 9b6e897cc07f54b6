#pragma once

#include <QHash>
#include <QMutex>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include "FileAccessRule.h"

namespace qz7::dashboard {

// The browser reads the readable folders (the player and the documents) only through copies
// in a private folder of this process, each made from the file as it was opened and checked.
//
// Chromium opens a file URL by its path itself, after the request was allowed: a link in a
// readable folder swapped between the check and that open would hand it a file from anywhere.
// So the path is never checked and then opened; the original is opened first, the real path of
// what was opened (through its descriptor) must lie inside the readable folders, and the bytes
// read from that descriptor are what the browser gets, from a copy nobody else can change.
class CheckedCopies {
public:
    // The folders the browser may read; the copies go into a new owner-only temporary folder.
    explicit CheckedCopies(const QStringList& folders);

    // Whether the private folder could be made; without it nothing is served.
    bool isValid() const { return root_.isValid(); }

    // The path the browser is given for path, a file or folder inside one of the readable
    // folders (as named, without resolving links); any other path as it is, which serve()
    // then refuses.
    QString copyPath(const QString& path) const;

    // Whether the browser may go on with the request for url: a data URL, or a file URL inside
    // the copies whose original, as opened, lies inside the readable folders; its copy is then
    // made anew from that open file (unless it is still a copy of the same, unchanged file). A
    // missing original leaves no copy, so the browser reports the file as not found; a refused
    // one leaves no copy either.
    bool serve(const QUrl& url);

private:
    // What a copy was made from: the original's device, inode, size and change times.
    struct Source {
        quint64 device = 0, inode = 0;
        qint64 size = 0, modified = 0, changed = 0;
        bool operator==(const Source& o) const;
    };

    QString originalOf(const QString& copy) const;
    bool refresh(const QString& original, const QString& copy);
    bool forget(const QString& copy, bool allowed);

    QTemporaryDir root_;
    QStringList folders_;      // the readable folders, cleaned
    QStringList copyFolders_;  // their copies' folders, in the same order
    FileAccessRule originals_;
    FileAccessRule copies_;
    QMutex mutex_;
    QHash<QString, Source> sources_;  // copy path -> what it was made from
};

}  // namespace qz7::dashboard
