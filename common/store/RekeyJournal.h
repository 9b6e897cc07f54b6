#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "FileLock.h"

namespace qz7::store {

// A change of the store password moves files: each store's new copy is written as NAME.qz7new,
// the old file is set aside as NAME.qz7old and the new copy takes its name. The journal
// (qz7rekey.journal beside the stores) records the change from before the first file is written
// until it is complete or undone, so that a change cut short can always be finished or undone. It
// names the stores and how far the change got, never a password: the password the settings name
// decides the direction (see RekeyRecovery.h).

struct RekeyPlan {
    enum class Stage {
        Swapping,   // old copies are kept; undone unless the settings name the new password
        Committed,  // the settings name the new password; only finishing remains
    };
    Stage stage = Stage::Swapping;
    QStringList files;  // the stores' file names in the folder, as spelled there
};

// The three names of one store during a change.
struct RekeyPaths {
    QString target;  // NAME
    QString staged;  // NAME.qz7new: the copy under the new password
    QString backup;  // NAME.qz7old: the old file once set aside
};
RekeyPaths rekeyPaths(const QString& folder, const QString& file);

QString rekeyJournalPath(const QString& folder);

// Writes the journal atomically, readable by its owner only. Throws db::Error naming it.
void writeRekeyJournal(const QString& folder, const RekeyPlan& plan);

// The recorded change, or nothing when no change is in progress. Throws db::Error naming the
// journal when it cannot be read or names a file that is not a store of the toolset.
std::optional<RekeyPlan> readRekeyJournal(const QString& folder);

// The stores' folder lock (StoreFolderLock.h) held alone while a change of the store password
// runs or is finished, so that neither a second change nor any write meets the files being moved.
// Waits up to waitMs for its holders; empty when they keep it, holder then says which processes.
std::unique_ptr<FileLock> lockRekey(const QString& folder, QString& holder, int waitMs);

// What writes of the journal and the settings that were cut short left in the folder (private
// folders, which may hold a password that never took effect), and their removal, with the lock
// held.
bool hasInterruptedWrites(const QString& folder);
void removeInterruptedWrites(const QString& folder);

// Moves the new copy of one store into place with the old one set aside; resumes a move that was
// cut short. Throws db::Error naming the file that could not be moved.
void swapIn(const RekeyPaths& paths);

// Finishes a change once the settings name the new password: every store swapped in, the journal
// marked committed, the old copies removed, then the journal. Throws db::Error.
void completeRekey(const QString& folder, RekeyPlan plan);

// Undoes a change whose settings still name the old password: every old copy back in place, the
// new copies removed, then the journal. Throws db::Error.
void undoRekey(const QString& folder, const RekeyPlan& plan);

// What the files of each store show, one line per store, for a message about a change that cannot
// be finished by itself.
QString rekeyFileState(const QString& folder, const RekeyPlan& plan);

}  // namespace qz7::store
