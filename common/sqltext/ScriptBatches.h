#pragma once

#include <QString>
#include <QVector>

namespace qz7::sqltext {

// A statement of a SQL Server script between its batch separator lines, with the blank lines
// around it kept apart so that a converted statement keeps the script's layout.
struct ScriptBatch {
    QString before;      // the blank lines before the statement
    QString statement;   // from its first to its last non-blank line, without the last line break
    QString after;       // that line break and the blank lines after it; the separator line is gone
    bool onlyComments = false;  // the statement holds nothing but comments
};

// The batch separator of a script: its last non-blank line when that is one short word (the
// publisher ends every statement with its separator line, "GO" unless the user chose another),
// else "GO".
QString batchSeparator(const QString& script);

// The statements of a script, split at the lines that hold only the batch separator (letter case
// and blanks aside).
QVector<ScriptBatch> scriptBatches(const QString& script);

}  // namespace qz7::sqltext
