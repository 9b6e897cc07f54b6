/*
 * Writes a path with the platform's separators, for display.
 */
#include "NativePath.h"

#include <QDir>

namespace qz7::db {

QString nativePath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

}  // namespace qz7::db
