#pragma once

#include <QString>

class QPlainTextEdit;

namespace qz7::datatool {

// Multi-line boxes keep lines, not line-break characters: a box hands its text back with CRLF
// between lines, the line break of every generated text.
QString boxText(const QPlainTextEdit& box);
void setBoxText(QPlainTextEdit& box, const QString& text);

}  // namespace qz7::datatool
