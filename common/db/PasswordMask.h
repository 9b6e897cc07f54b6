#pragma once

#include <QList>
#include <QString>

namespace qz7::db {

// A password value as it lies in a connection text: the span of its raw value (quotes or braces
// included) and the keys leading to it, in lower case: "pwd" at the top, "extended
// properties/pwd" for one inside another key's value.
struct PasswordSpan {
    QString path;
    int start = 0;
    int end = 0;
};

// Every password value of the text, in order. Values of other keys that hold '=' are searched as
// connection texts themselves (Extended Properties, ODBC strings in braces). An unreadable text is
// searched as far as it goes: a part without '=' after a password is taken as the rest of that
// password, and a value without its closing quote runs to the end.
QList<PasswordSpan> passwordSpans(const QString& text);

// What a password is shown as; always the same length, so nothing tells the password's length.
QString passwordMask();

// The one way any connection text is shown (boxes, messages, logs, command output): the text as
// written, every password value replaced by passwordMask(). Never fails.
QString maskedConnectionText(const QString& text);

}  // namespace qz7::db
