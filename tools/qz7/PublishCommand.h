#pragma once

#include <QStringList>
#include <QTextStream>

namespace qz7::cli {

// `qz7 publish ...`, args following "publish": one Generate Script run on the source named by
// --connection, its catalogue kept in QZ7DataTool.mdb of the store folder, and the SQL script
// file (the sections whose options are on) written to --out; with --list also a table list file,
// with --export-command-store the tables registered in a command store, as the publisher
// window's save buttons do. Returns an exit status of Qz7Command.h.
int runPublishCommand(const QStringList& args, QTextStream& in, QTextStream& out, QTextStream& err);

// The usage lines of `qz7 publish`.
QStringList publishUsage();

}  // namespace qz7::cli
