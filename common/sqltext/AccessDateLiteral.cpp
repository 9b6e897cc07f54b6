/*
 * Reads a month-first date with an optional time. The pattern checks the shape, short years and
 * the 12-hour clock are converted, and QDate and QTime then reject impossible values such as 2/30.
 */
#include "AccessDateLiteral.h"

#include <QRegularExpression>

namespace qz7::sqltext {

namespace {

int fullYear(int year, int digits) {
    // Two digits turn at 30: 29 gives 2029, 30 gives 1930.
    if (digits > 2) return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

}  // namespace

std::optional<AccessDate> readAccessDate(const QString& inside) {
    static const QRegularExpression pattern(
        QStringLiteral(
            R"(^\s*(\d{1,2})/(\d{1,2})/(\d{2}|\d{4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?\s*(AM|PM)?)?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = pattern.match(inside);
    if (!m.hasMatch()) return std::nullopt;
    const QDate date(fullYear(m.captured(3).toInt(), static_cast<int>(m.captured(3).size())),
                     m.captured(1).toInt(), m.captured(2).toInt());
    int hour = m.captured(4).toInt();
    const QString half = m.captured(7);
    if (half.compare(QLatin1String("PM"), Qt::CaseInsensitive) == 0 && hour < 12) hour += 12;
    if (half.compare(QLatin1String("AM"), Qt::CaseInsensitive) == 0 && hour == 12) hour = 0;
    // Groups left out convert to 0, so a date alone means midnight; hasCaptured(4) tells it from a
    // written 0:00.
    const QTime time(hour, m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    return AccessDate{QDateTime(date, time), m.hasCaptured(4)};
}

}  // namespace qz7::sqltext
