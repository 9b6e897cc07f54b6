#pragma once

#include <QString>

namespace qz7::store {

// What became of a change of the store password that was cut short (see RekeyJournal.h).
struct RekeyRecovery {
    enum class Outcome {
        NothingToDo,  // no change was in progress
        Completed,    // the settings name the new password: every store now has it
        Undone,       // the settings name the old password: every store has it again
        Refused,      // the files were left as they are; message says why and what to do
    };
    Outcome outcome = Outcome::NothingToDo;
    QString message;  // for every outcome but NothingToDo; names the folder, never a password
};

// Finishes or undoes a change of the store password that was interrupted in folder, so that every
// store opens with the password the settings name (settings::readSettings). Every program and every
// command that uses the stores calls it first, before it opens any store. Touches nothing when no
// change is recorded. Refuses, listing each store's files, when the settings name neither password
// of the change, a file is missing or cannot be moved, or another process is changing the stores.
RekeyRecovery recoverInterruptedRekey(const QString& folder);

}  // namespace qz7::store
