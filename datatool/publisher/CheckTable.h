#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "catalogue/SchemaCatalogue.h"

namespace qz7::publisher {

// The naming limits that "Wrong Only" checks.
constexpr int kMaxNameLength = 18;
constexpr int kMaxColumns = 255;

// What Check Table produces for the publisher window.
struct CheckTableResult {
    QString listing;          // Text1: one check line per listed entry, CRLF between lines
    QStringList tableNames;   // List1: table names sorted without regard to case
    QString tableList;        // txtTableList: the names ascending, CRLF between them
    QString tableListDesc;    // txtTableListDESC: descending
    int tableCount = 0;
    int viewCount = 0;
    int maxTableLen = 0;
    int maxFieldLen = 0;
    int totalFields = 0;
    int columnCount = 0;      // columns of the last entry examined
    QString totalText;        // lblTotal
    QString remarkText;       // lblRemark
};

// One pass over the catalogue: lists every table and view (or, with wrongOnly, only those that
// break the naming limits), proves each view opens, and counts. pump lets the window repaint.
CheckTableResult checkCatalogue(catalogue::SchemaCatalogue& catalogue, bool wrongOnly,
                                const std::function<void()>& pump = {});

// The check line of one entry: name,prefix,type,name length,longest column,columns.
QString checkLine(const catalogue::Entry& entry);

// The key prefix of a table: the first four characters of column 0 of its column collection,
// upper-cased (the whole name when shorter).
QString keyPrefix(const catalogue::Entry& entry);

// Table names as the name lists show them: sorted ascending without regard to letter case
// (names equal but for case keep their order), and the texts of both directions.
struct NameLists {
    QStringList names;
    QString ascending;   // txtTableList
    QString descending;  // txtTableListDESC
};
NameLists nameLists(QStringList tableNames);

// Joins texts with CRLF between them: no line break before the first or after the last.
QString joinLines(const QStringList& lines);

}  // namespace qz7::publisher
