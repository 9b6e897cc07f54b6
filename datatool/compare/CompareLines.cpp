#include "CompareLines.h"

#include "catalogue/NameOrder.h"

namespace qz7::compare {

QString tableNotFoundLine(const QString& table) {
    return QStringLiteral("0 - ") + table + QStringLiteral(" -  Table Not Found.");
}

QString noLongerUsedLine(const QString& table) {
    return QStringLiteral("1 - ") + table + QStringLiteral(" -  No Longer use Table");
}

QString fieldCountLine(const QString& table, qsizetype fromCount, qsizetype toCount) {
    // Joined, not put through arg(): a table name holding "%1" would take a number.
    return QStringLiteral("2 - ") + table + QStringLiteral(" New Fields / Exist Fields = ") +
           QString::number(fromCount) + QStringLiteral(" / ") + QString::number(toCount);
}

QStringList sortedLines(QStringList lines) {
    catalogue::sortByName(lines);
    return lines;
}

}  // namespace qz7::compare
