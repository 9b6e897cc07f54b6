#pragma once

#include <QString>

namespace qz7::sqltext {

// The line break of every text the programs generate, write or hand back from a box: carriage
// return and line feed, whatever the system.
inline const QString kCrLf = QStringLiteral("\r\n");

}  // namespace qz7::sqltext
