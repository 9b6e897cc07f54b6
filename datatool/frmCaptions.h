#pragma once

#include <QString>

namespace qz7::datatool {

// The program title: message boxes are titled with it.
QString programTitle();

// The main window's caption: the title, " V." and the version numbers.
QString mainCaption();

// A tool window's caption: its own caption followed directly by "- V." and the version numbers.
QString toolCaption(const QString& caption);

}  // namespace qz7::datatool
