#pragma once

#include <QString>
#include <QStringView>

namespace qz7::sqltext {

// The line break of every text the programs generate, write or hand back from a box: carriage
// return and line feed, whatever the system.
inline const QString kCrLf = QStringLiteral("\r\n");

// The text with every line break as CRLF: a bare line feed gets its carriage return, a CRLF stays.
// One pass: QString::replace grows a long text once per thousand replacements.
inline QString withCrLf(const QString& text) {
    QString out;
    out.reserve(text.size() + text.count(u'\n'));
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(u'\n'); at >= 0; at = text.indexOf(u'\n', at + 1)) {
        const qsizetype end = at > 0 && text[at - 1] == u'\r' ? at - 1 : at;
        out.append(QStringView(text).mid(from, end - from));
        out.append(kCrLf);
        from = at + 1;
    }
    out.append(QStringView(text).mid(from));
    return out;
}

}  // namespace qz7::sqltext
