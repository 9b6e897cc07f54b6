#pragma once

#include <QString>

class QPlainTextEdit;

namespace qz7::datatool {

// The program title: message boxes are titled with it.
QString programTitle();

// The main window's caption: the title, " V." and the version numbers.
QString mainCaption();

// A tool window's caption: its own caption followed directly by "- V." and the version numbers.
QString toolCaption(const QString& caption);

// The current date and time as the time labels show it.
QString nowText();

// Multi-line boxes keep lines, not line-break characters: a box hands its text back with CRLF
// between lines, the line break of every generated text.
QString boxText(const QPlainTextEdit& box);
void setBoxText(QPlainTextEdit& box, const QString& text);

}  // namespace qz7::datatool
