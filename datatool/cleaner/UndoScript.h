#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "catalogue/KeyRemoval.h"

namespace qz7::cleaner {

// What the undo script says about itself in its first lines.
struct UndoScriptHeader {
    QString databaseName;
    QString dataSource;  // as the connection names it; never holds a password
    int removals = 0;
    QDateTime written;
    // For the script of a failed run that its engine could not undo: what the failure left
    // changed, one line each. Empty for the script written before the first change.
    QStringList keptChanges;
};

// The script: a few comment lines, then every statement followed by ";", CRLF line breaks.
QString undoScriptText(const catalogue::UndoStatements& statements, const UndoScriptHeader& header);

// "Cleaner-<database>-<yyyyMMdd-HHmmss>.sql", with characters a file name cannot hold replaced.
QString undoScriptFileName(const QString& databaseName, const QDateTime& written);

// Writes the script into programFolder, or into homeFolder when the program folder cannot be
// written, under fileName (with "-2", "-3", ... before ".sql" when that file exists already) and
// returns its path. The name is taken by creating the file exclusively, so runs at the same time
// never write one file. Throws runtime::TextFileError when neither folder takes it.
QString writeUndoScript(const QString& text, const QString& fileName, const QString& programFolder,
                        const QString& homeFolder);

}  // namespace qz7::cleaner
