#pragma once

#include <QString>

namespace qz7::db {

// A path as messages and errors show it: with the system's own separators.
QString nativePath(const QString& path);

}  // namespace qz7::db
