#pragma once

#include <QString>

namespace qz7::db {

// How an Access/Jet file becomes a writable store. The programs' menus offer no import: the
// command line does it, so messages name the command as one types it.
inline QString storeImportCommand() {
    return QStringLiteral("the command \"qz7 store import FILE.mdb STORE\"");
}

}  // namespace qz7::db
