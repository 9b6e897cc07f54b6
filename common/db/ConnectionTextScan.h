#pragma once

#include <QList>
#include <QString>

namespace qz7::db {

// What keeps a part of a connection text from being read.
enum class PartFault {
    None,
    NoEquals,    // "word;" without '='
    NoKey,       // "=value"
    OpenQuote,   // a quoted value without its closing quote: it runs to the end of the text
    AfterQuote,  // characters between a closing quote and the ';'
};

// One "Key=Value" part as it lies in the text. Positions index the text; the value's span holds
// its quotes or braces and no outer blanks.
struct ScannedPart {
    int start = 0;       // the part's first character
    QString key;         // trimmed; empty for NoEquals and NoKey
    int valueStart = 0;  // for NoEquals the span is the whole part
    int valueEnd = 0;
    QString value;  // quotes removed, doubled quotes undone; braces kept
    enum class Quoting { None, Quotes, Braces } quoting = Quoting::None;
    PartFault fault = PartFault::None;
    int faultAt = 0;
};

// Splits a connection text into its parts. It never fails: a part that cannot be read carries
// its fault, so the parser can report it and the masking can still hide what follows a password.
QList<ScannedPart> scanConnectionText(const QString& text);

// A value's content (inside its quotes or braces, escapes undone) with, for each character and
// for the end, the position in the text it came from.
struct ValueContent {
    QString text;
    QList<int> positions;
};
ValueContent valueContent(const QString& text, const ScannedPart& part);

}  // namespace qz7::db
