#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace qz7::store {

// Files that hold a secret (the settings with the store password) or the plan of a change to the
// stores are replaced so that no other user can ever open them, not even for an instant: the new
// file is written in a fresh folder beside the target that only its owner may enter, set to owner
// read/write, and renamed over the target in one atomic step, so readers see the old file or the
// new one. `write` fills the file at the path it is given. Throws db::Error naming the target when
// any step fails, setting the permissions included; the target is then left as it was.
void replaceOwnerOnly(const QString& target, const std::function<void(const QString&)>& write);

// The private folders that replacements of target which were cut short left beside it, and their
// removal.
QStringList scratchLeftovers(const QString& target);
void removeScratchLeftovers(const QString& target);

// Creates path (which must not exist) readable and writable by its owner only from its first byte,
// writes bytes into it and syncs it to disk. Throws db::Error naming the file.
void writeNewOwnerOnly(const QString& path, const QByteArray& bytes);

}  // namespace qz7::store
