#pragma once

#include <QString>
#include <QTextStream>

namespace qz7::cli {

// Finishes or undoes a change of the store password that was cut short in folder, before a
// command uses its stores; says on err what it did. False, with the reason and the command that
// completes the change printed, when it cannot: the command must then stop.
bool recoverStores(const QString& folder, const char* program, QTextStream& err);

}  // namespace qz7::cli
