#pragma once

#include <QChar>
#include <QString>

namespace qz7::sqltext {

// A text as an SQL string literal: in single quotes, each quote inside doubled and nothing else
// changed. Statements take values as bound parameters; literals are only for the texts a script
// or a DDL statement must spell out (defaults, view bodies, server administration).
QString textLiteral(const QString& text);

// Whether the text is a plain decimal number in ASCII digits (12, -1.5, +.25, 3.), which every
// database reads as a number, in a literal or a text it turns into one.
bool isPlainNumber(const QString& text);

// A name between delimiters: "[" closes with "]", a double quote and a backtick with themselves;
// the closing mark inside the name is doubled.
QString delimitedName(const QString& name, QChar open);

}  // namespace qz7::sqltext
