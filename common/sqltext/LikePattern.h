#pragma once

#include <QChar>
#include <QString>
#include <QVector>

namespace qz7::sqltext {

// One part of a LIKE pattern, whatever wildcards the dialect writes it with.
struct LikePart {
    enum class Kind { Text, AnyRun, AnyOne, Digit, Set };
    Kind kind = Kind::Text;
    QString text;          // Text: the character; Set: its characters and ranges (a-z) as written
    bool negated = false;  // Set: matches a character not in it
};

// A pattern read into its parts, or why it cannot be.
struct LikePattern {
    QVector<LikePart> parts;
    QString reason;
};

// Access's Like: * any run, ? one character, # one digit, [..] a set, [!..] a set's complement.
LikePattern readAccessLike(const QString& pattern);

// The standard LIKE: % any run, _ one character; `escape` (when not null) makes the next
// character plain.
LikePattern readStandardLike(const QString& pattern, QChar escape);

// The pattern as T-SQL's LIKE reads it: % _ [0-9] [..] [^..], and a literal %, _ or [ in brackets.
QString tsqlLikePattern(const LikePattern& pattern);

}  // namespace qz7::sqltext
