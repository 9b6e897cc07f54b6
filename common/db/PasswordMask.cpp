#include "PasswordMask.h"

#include "ConnectionText.h"
#include "ConnectionTextScan.h"

namespace qz7::db {

namespace {

// Connection texts nest in values (Extended Properties holding an ODBC string holding a braced
// value); deeper nesting is not written by anyone.
constexpr int kMaxDepth = 4;

bool keyless(const ScannedPart& part) {
    return part.fault == PartFault::NoEquals || part.fault == PartFault::NoKey;
}

void collect(const QString& text, const QList<int>& outer, const QString& prefix, int depth,
             QList<PasswordSpan>& spans);

// Searches the characters from..to of text as a connection text of their own.
void collectWithin(const QString& text, const QList<int>& outer, int from, int to,
                   const QString& prefix, int depth, QList<PasswordSpan>& spans) {
    if (depth >= kMaxDepth || !text.mid(from, to - from).contains(u'=')) return;
    collect(text.mid(from, to - from), outer.mid(from, to - from + 1), prefix, depth + 1, spans);
}

// Adds the password spans of text, whose positions map to the outermost text through outer.
void collect(const QString& text, const QList<int>& outer, const QString& prefix, int depth,
             QList<PasswordSpan>& spans) {
    bool continuesPassword = false;
    for (const ScannedPart& part : scanConnectionText(text)) {
        if (keyless(part)) {
            // "Password=a;b;" cannot be read, but "b" is most likely the password's tail.
            if (continuesPassword) spans.last().end = outer.at(part.valueEnd);
            continue;
        }
        const QString path = prefix + part.key.toLower();
        continuesPassword = ConnectionText::isPasswordKey(part.key);
        if (continuesPassword) {
            spans.append({path, outer.at(part.valueStart), outer.at(part.valueEnd)});
            continue;
        }
        if (depth < kMaxDepth && part.value.contains(u'=')) {
            ValueContent content = valueContent(text, part);
            for (int& position : content.positions) position = outer.at(position);
            collect(content.text, content.positions, path + u'/', depth + 1, spans);
        }
        // 'Data Source="x"Pwd=y': a forgotten ';' leaves a part behind the closing quote.
        if (part.fault == PartFault::AfterQuote)
            collectWithin(text, outer, part.faultAt, part.valueEnd, prefix, depth, spans);
    }
}

}  // namespace

QList<PasswordSpan> passwordSpans(const QString& text) {
    QList<int> positions;
    positions.reserve(text.size() + 1);
    for (int i = 0; i <= text.size(); ++i) positions.append(i);
    QList<PasswordSpan> spans;
    collect(text, positions, QString(), 0, spans);
    return spans;
}

QString passwordMask() {
    return QStringLiteral("********");
}

QString maskedConnectionText(const QString& text) {
    QString masked = text;
    const QList<PasswordSpan> spans = passwordSpans(text);
    for (auto span = spans.crbegin(); span != spans.crend(); ++span)
        if (span->end > span->start)
            masked.replace(span->start, span->end - span->start, passwordMask());
    return masked;
}

}  // namespace qz7::db
