#pragma once

#include <QString>

namespace qz7::db {

// Checks an Access/Jet file as a whole before libmdb reads any of it: a full header, a size that
// is a whole number of pages, and the catalogue (MSysObjects) with its definition pages, its page
// map and its data pages inside the file. Jet keeps no page count in its header, so the pages
// that user tables and long values use are checked as libmdb reads them (JetPageReads.h).
// A file whose pages are encrypted gets the size checks only. Throws db::Error naming the file.
void checkJetFile(const QString& path);

// "page N, beyond its end (it holds ...)": how both the check and the page reads say that a file
// lacks a page.
QString pageBeyondEnd(quint64 page, quint64 pageCount, int pageSize);

}  // namespace qz7::db
