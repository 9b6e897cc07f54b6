#pragma once

#include <QDateTime>
#include <optional>

namespace qz7::sqltext {

// An Access date literal's value: what stands between the # marks.
struct AccessDate {
    QDateTime value;
    bool hasTime = false;  // the literal gave a time of day
};

// Reads the inside of #m/d/y# with an optional time (h:mm, h:mm:ss, AM/PM), as Jet writes date
// literals in SQL: US order, two-digit years 30-99 as 1930-1999 and 00-29 as 2000-2029. Nothing
// when the text is no such date.
std::optional<AccessDate> readAccessDate(const QString& inside);

}  // namespace qz7::sqltext
