/*
 * Has the store layer settle an interrupted password change, reports every outcome but
 * NothingToDo, and stops the caller only on Refused.
 */
#include "StoreRecovery.h"

#include "store/RekeyRecovery.h"

namespace qz7::cli {

bool recoverStores(const QString& folder, const char* program, QTextStream& err) {
    const store::RekeyRecovery recovery = store::recoverInterruptedRekey(folder);
    if (recovery.outcome != store::RekeyRecovery::Outcome::NothingToDo)
        err << program << ": " << recovery.message << '\n';
    return recovery.outcome != store::RekeyRecovery::Outcome::Refused;
}

}  // namespace qz7::cli
