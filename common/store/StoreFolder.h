#pragma once

#include <QString>

namespace qz7::store {

// Where the programs keep their stores and qz7.ini. Run from where they were built or unpacked by
// hand, that is the programs' own folder (programFolder()). Run installed (a package put them in
// PREFIX/bin, with PREFIX/share/qz7/installed beside), the folder of the programs is the system's
// and never written: the stores live in the user's data folder, $XDG_DATA_HOME/qz7 (by default
// ~/.local/share/qz7), for every user, root included.

// Whether the running program is an installed one.
bool runsInstalled();

// The folder of the programs' read-only files (the dashboard's player page and charts): the
// programs' folder, or PREFIX/share/qz7 when installed.
QString resourceFolder();

// The store folder in use (see above). Makes nothing.
QString storeFolder();

// The store folder, ready for use: an installed program's first start makes the user's data folder
// (owner-only) and the sample stores in it, as `qz7 store init DIR --sample` does, under the
// password the settings name. Empty with error set when that fails; the folder is then as before.
QString readyStoreFolder(QString& error);

}  // namespace qz7::store
