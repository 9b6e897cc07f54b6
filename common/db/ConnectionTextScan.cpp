/*
 * Cuts a connection text into parts in one pass from left to right. The readers share one position
 * and leave it on the ';' or at the end of the text, so the outer loop only has to skip
 * separators. A part keeps its value both as decoded text and as a span of positions, and records
 * its first fault instead of stopping the scan. valueContent later takes the same text with a
 * scanned part and decodes the value once more, noting where each character came from.
 */
#include "ConnectionTextScan.h"

namespace qz7::db {

namespace {

using Quoting = ScannedPart::Quoting;

int skipBlanks(const QString& text, int pos) {
    while (pos < text.size() && text.at(pos).isSpace()) ++pos;
    return pos;
}

int trimBack(const QString& text, int start, int end) {
    while (end > start && text.at(end - 1).isSpace()) --end;
    return end;
}

int endOfPart(const QString& text, int pos) {
    const int semi = text.indexOf(u';', pos);
    return semi < 0 ? text.size() : semi;
}

void fault(ScannedPart& part, PartFault what, int at) {
    if (part.fault != PartFault::None) return;  // the first fault of a part is the one reported
    part.fault = what;
    part.faultAt = at;
}

// A value in quotes (" or '; a doubled one stands for one); pos is on the opening quote and is
// left on the ';' or the end.
void readQuoted(const QString& text, int& pos, ScannedPart& part) {
    const QChar quote = text.at(pos++);
    part.quoting = Quoting::Quotes;
    for (;;) {
        if (pos >= text.size()) {
            // The fault points at the opening quote, not at the end where the lack is noticed. As
            // pos is at the end too, this part is the last one.
            fault(part, PartFault::OpenQuote, part.valueStart);
            part.valueEnd = text.size();
            return;
        }
        const QChar c = text.at(pos++);
        if (c == quote) {
            if (pos < text.size() && text.at(pos) == quote) {
                part.value += quote;
                ++pos;
                continue;
            }
            break;
        }
        part.value += c;
    }
    part.valueEnd = pos;
    pos = skipBlanks(text, pos);
    // The stray characters join the span but not the value. In Pwd="ab"cd;X=1 the value is ab, the
    // fault lies at 8 and the span runs from 4 to 10, so it covers cd as well.
    if (pos < text.size() && text.at(pos) != u';') {
        fault(part, PartFault::AfterQuote, pos);
        pos = endOfPart(text, pos);
        part.valueEnd = trimBack(text, part.valueStart, pos);
    }
}

// An ODBC value in braces ('}}' stands for '}'), which may hold ';'. It is kept with its braces
// as the drivers want it. Returns false, reading nothing, when no closing brace ends the value.
bool readBraced(const QString& text, int& pos, ScannedPart& part) {
    int close = -1;
    for (int i = pos + 1; i < text.size(); ++i) {
        if (text.at(i) != u'}') continue;
        // Both braces of a pair are passed over, so "{a}}b}" closes at index 5, not at 2.
        if (i + 1 < text.size() && text.at(i + 1) == u'}') {
            ++i;
            continue;
        }
        close = i;
        break;
    }
    if (close < 0) return false;
    const int after = skipBlanks(text, close + 1);
    // Neither pos nor part has been changed yet, which lets readValue go on and read the same
    // characters as a plain value up to the first ';'.
    if (after < text.size() && text.at(after) != u';') return false;
    part.quoting = Quoting::Braces;
    part.valueEnd = close + 1;
    part.value = text.mid(pos, part.valueEnd - pos);
    pos = after;
    return true;
}

// Reads the value after '='; leaves pos on the ';' that ends it or at the end.
void readValue(const QString& text, int& pos, ScannedPart& part) {
    pos = skipBlanks(text, pos);
    part.valueStart = pos;
    if (pos < text.size() && (text.at(pos) == u'"' || text.at(pos) == u'\'')) {
        readQuoted(text, pos, part);
        return;
    }
    if (pos < text.size() && text.at(pos) == u'{' && readBraced(text, pos, part)) return;
    const int end = endOfPart(text, pos);
    part.valueEnd = trimBack(text, pos, end);
    part.value = text.mid(pos, part.valueEnd - pos);
    pos = end;
}

}  // namespace

QList<ScannedPart> scanConnectionText(const QString& text) {
    QList<ScannedPart> parts;
    int pos = 0;
    while (pos < text.size()) {
        if (text.at(pos) == u';' || text.at(pos).isSpace()) {
            ++pos;
            continue;
        }
        ScannedPart part;
        part.start = pos;
        const int eq = text.indexOf(u'=', pos);
        const int end = endOfPart(text, pos);
        // An '=' behind the next ';' belongs to a later part: in "abc;K=v" it is at 5 while this
        // part ends at 3.
        if (eq < 0 || eq > end) {
            fault(part, PartFault::NoEquals, pos);
            part.valueStart = pos;
            part.valueEnd = trimBack(text, pos, end);
            part.value = text.mid(pos, part.valueEnd - pos);
            parts.append(part);
            pos = end;
            continue;
        }
        part.key = text.mid(pos, eq - pos).trimmed();
        // pos is never on a blank here, so the key is empty only when the part begins with '='.
        // Its value is still read, so the scan goes on behind it.
        if (part.key.isEmpty()) fault(part, PartFault::NoKey, pos);
        pos = eq + 1;
        readValue(text, pos, part);
        parts.append(part);
    }
    return parts;
}

ValueContent valueContent(const QString& text, const ScannedPart& part) {
    ValueContent content;
    if (part.quoting == Quoting::None) {
        content.text = text.mid(part.valueStart, part.valueEnd - part.valueStart);
        // The loop includes valueEnd, which gives the extra entry for the end.
        for (int i = part.valueStart; i <= part.valueEnd; ++i) content.positions.append(i);
        return content;
    }
    // The part must have been scanned from this same text, as its positions are used as indexes
    // without a check.
    const QChar close = part.quoting == Quoting::Braces ? QChar(u'}') : text.at(part.valueStart);
    int i = part.valueStart + 1;
    while (i < text.size()) {
        // A doubled mark gives one character placed at the first of the pair. For "a""b" with its
        // quotes, starting at 0, the text is a"b and the positions are 1, 2, 4 and, for the end,
        // 5.
        if (text.at(i) == close) {
            if (i + 1 >= text.size() || text.at(i + 1) != close) break;
            content.text += close;
            content.positions.append(i);
            i += 2;
            continue;
        }
        content.text += text.at(i);
        content.positions.append(i++);
    }
    content.positions.append(i);
    return content;
}

}  // namespace qz7::db
