#pragma once

#include <QString>

namespace qz7::runtime {

// The file that a write to path reaches, absolute: a symbolic link at path is followed (a
// dangling one too, as replacing it creates its target) and the links of its folder resolved.
QString writtenPath(const QString& path);

// Whether two paths name one file: the same device and inode when both exist (so hard and
// symbolic links count), else the same written path.
bool sameFile(const QString& first, const QString& second);

// Flushes a folder's entries to the disk, so a file renamed into it stays after a power loss.
void syncFolder(const QString& folder);

}  // namespace qz7::runtime
