#pragma once

#include <QStringList>
#include <QTextStream>

namespace qz7::cli {

// `qz7 store import SOURCE.mdb DEST [--source-password [-|PASSWORD]]`, args following "import":
// converts an Access/Jet file into a new store DEST, encrypted with the store password of DEST's
// folder (its settings, settings::readSettings). A password-protected source opens with
// --source-password (one line of in when its value is omitted or "-"), else with that same store
// password, which the ERP's own files share. Prints each table's row count and each view that could
// not be carried over. Returns an exit status of Qz7Command.h.
int runImportCommand(const QStringList& args, QTextStream& in, QTextStream& out, QTextStream& err);

// The usage line of `qz7 store import`.
QString importUsage();

}  // namespace qz7::cli
