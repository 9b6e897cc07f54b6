#pragma once

#include <QString>

namespace qz7::cli {

// A database as a command line names it: a connection text (its option or that option's file
// form), or a store of the store folder, opened with the store password so that no password
// appears on the command line.
struct DatabaseChoice {
    QString connection;
    QString store;
};

// The complaint when not exactly one of the two is given; textOption is the connection text's
// option ("--from"), storeOption the store's ("--from-store").
QString requireOneDatabase(const DatabaseChoice& choice, const QString& textOption,
                           const QString& storeOption);

// The connection text the run opens.
QString connectionTextOf(const DatabaseChoice& choice, const QString& storeFolder);

// A folder named on the command line, in full, or the store folder in use (StoreFolder.h).
QString folderOrProgram(const QString& given);

}  // namespace qz7::cli
