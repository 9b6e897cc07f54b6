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

// The statements of a script, split at the lines that hold only the run's batch separator
// (letter case and blanks aside).
QVector<ScriptBatch> scriptBatches(const QString& script, const QString& separator);

}  // namespace qz7::sqltext
