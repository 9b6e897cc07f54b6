#pragma once

#include <QString>

namespace qz7::sqltext {

// What an Access Format text becomes: a .NET format text for T-SQL's FORMAT, the two words of a
// named Yes/No format, or why neither keeps its meaning.
struct NetFormat {
    QString pattern;    // for FORMAT(value, pattern)
    QString whenTrue;   // Yes/No, True/False, On/Off: the words for a non-zero and a zero value
    QString whenFalse;
    QString reason;
    bool words() const { return !whenTrue.isEmpty(); }
};

// Maps an Access format code by code: m and mm after h or before s are minutes, a lone d, m or y
// stays a custom code (.NET would read a single letter as a standard format), named formats by
// their meaning. Codes .NET has no match for (w, ww, q, y as day of the year, A/P, text codes
// @ & < >) give a reason.
NetFormat netFormatOf(const QString& access);

}  // namespace qz7::sqltext
