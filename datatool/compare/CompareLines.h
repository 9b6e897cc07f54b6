#pragma once

#include <QString>
#include <QStringList>

namespace qz7::compare {

// The result lines of a table comparison. Each begins with its kind number, so a list sorted by
// text shows the kinds together in the order 0, 1, 2.

// Kind 0: a table of From that To lacks.
QString tableNotFoundLine(const QString& table);
// Kind 1: a table of To that From lacks.
QString noLongerUsedLine(const QString& table);
// Kind 2: a table of both whose column counts differ; "New" is From's count, "Exist" To's.
QString fieldCountLine(const QString& table, qsizetype fromCount, qsizetype toCount);

// The order of the compare window's list, the one order of names (catalogue/NameOrder):
// ascending by text without regard to letter case; lines that compare equal keep the order they
// were found in.
QStringList sortedLines(QStringList lines);

}  // namespace qz7::compare
