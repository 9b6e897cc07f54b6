/*
 * Converts LIKE patterns between dialects by way of a list of parts. readAccessLike and
 * readStandardLike each turn a pattern into parts, or return no parts and a reason, and
 * tsqlLikePattern writes the parts as T-SQL. The writer does not look at reason, so a caller has
 * to check it first, or a refused pattern comes out as an empty text.
 */
#include "LikePattern.h"

namespace qz7::sqltext {

namespace {

LikePart text(QChar c) { return {LikePart::Kind::Text, QString(c), false}; }
LikePart wildcard(LikePart::Kind kind) { return {kind, QString(), false}; }

}  // namespace

LikePattern readAccessLike(const QString& pattern) {
    LikePattern read;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'*') read.parts.append(wildcard(LikePart::Kind::AnyRun));
        else if (c == u'?') read.parts.append(wildcard(LikePart::Kind::AnyOne));
        else if (c == u'#') read.parts.append(wildcard(LikePart::Kind::Digit));
        else if (c != u'[') read.parts.append(text(c));
        else {
            // For [!a-z] at index 0, close is 5 and the set is the 3 characters from index 2, a-z.
            // Wildcards inside the brackets are not interpreted, so [*] becomes a set holding a
            // star.
            const int close = pattern.indexOf(u']', i + 1);
            if (close < 0) return {{}, QStringLiteral("its Like pattern opens a [ it never closes")};
            const bool negated = close > i + 1 && pattern[i + 1] == u'!';
            const QString set = pattern.mid(i + 1 + (negated ? 1 : 0), close - i - 1 - (negated ? 1 : 0));
            if (set.isEmpty()) return {{}, QStringLiteral("its Like pattern has an empty [ ]")};
            read.parts.append({LikePart::Kind::Set, set, negated});
            i = close;
        }
    }
    return read;
}

LikePattern readStandardLike(const QString& pattern, QChar escape) {
    LikePattern read;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        // Tested before the wildcards, so with ! as escape 50!% gives three plain characters,
        // which tsqlLikePattern writes as 50[%].
        if (!escape.isNull() && c == escape) {
            if (i + 1 == pattern.size()) return {{}, QStringLiteral("its LIKE pattern ends in its escape character")};
            read.parts.append(text(pattern[++i]));
        } else if (c == u'%') {
            read.parts.append(wildcard(LikePart::Kind::AnyRun));
        } else if (c == u'_') {
            read.parts.append(wildcard(LikePart::Kind::AnyOne));
        } else {
            read.parts.append(text(c));
        }
    }
    return read;
}

QString tsqlLikePattern(const LikePattern& pattern) {
    QString out;
    for (const LikePart& part : pattern.parts) {
        switch (part.kind) {
        case LikePart::Kind::AnyRun: out += u'%'; break;
        case LikePart::Kind::AnyOne: out += u'_'; break;
        case LikePart::Kind::Digit: out += QLatin1String("[0-9]"); break;
        case LikePart::Kind::Text:
            out += part.text == QLatin1String("%") || part.text == QLatin1String("_") || part.text == QLatin1String("[")
                       ? u'[' + part.text + u']'
                       : part.text;
            break;
        case LikePart::Kind::Set: {
            // A leading ^ would negate the set in T-SQL: it moves to the end, where it is plain.
            QString set = part.text;
            // The set ^a becomes [a^]; a lone ^ has nothing to move behind, so it is written
            // without brackets. A negated set already begins with its own ^, so another one inside
            // it is plain.
            if (!part.negated && set.startsWith(u'^')) {
                if (set.size() == 1) {
                    out += u'^';
                    break;
                }
                set = set.mid(1) + u'^';
            }
            out += u'[' + QString(part.negated ? QStringLiteral("^") : QString()) + set + u']';
            break;
        }
        }
    }
    return out;
}

}  // namespace qz7::sqltext
