/*
 * Cuts a script at the lines that hold nothing but the separator, then splits each batch into
 * leading blank lines, statement and trailing layout. Lines keep their breaks, so the three parts
 * joined give back the batch's text; separator lines are dropped.
 */
#include "ScriptBatches.h"

#include <QStringList>
#include <algorithm>

#include "SqlTokens.h"

namespace qz7::sqltext {

namespace {

// The script's lines, each with its own line break.
QStringList linesOf(const QString& script) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < script.size(); ++i) {
        if (script.at(i) != u'\n') continue;
        lines << script.mid(start, i + 1 - start);
        start = i + 1;
    }
    if (start < script.size()) lines << script.mid(start);
    return lines;
}

bool isBlank(const QString& line) { return line.trimmed().isEmpty(); }

bool holdsOnlyComments(const QString& text) {
    for (const Token& token : tokenize(text, SqlDialect::SqlServer))
        if (!token.isBlank()) return false;
    return true;
}

ScriptBatch batchOf(const QStringList& lines) {
    ScriptBatch batch;
    qsizetype first = 0;
    while (first < lines.size() && isBlank(lines[first])) batch.before += lines[first++];
    // When all lines are blank, `before` has taken them and `last` stays at first - 1, so the
    // statement is empty and no line is added twice.
    qsizetype last = lines.size() - 1;
    while (last >= first && isBlank(lines[last])) --last;
    for (qsizetype i = first; i <= last; ++i) batch.statement += lines[i];
    // The statement's final line break moves to `after`: "SELECT 1\r\n" becomes "SELECT 1" and
    // "\r\n".
    qsizetype end = batch.statement.size();
    while (end > 0 && (batch.statement.at(end - 1) == u'\n' || batch.statement.at(end - 1) == u'\r')) --end;
    batch.after = batch.statement.mid(end);
    batch.statement.truncate(end);
    for (qsizetype i = last + 1; i < lines.size(); ++i) batch.after += lines[i];
    batch.onlyComments = !batch.statement.isEmpty() && holdsOnlyComments(batch.statement);
    return batch;
}

}  // namespace

QVector<ScriptBatch> scriptBatches(const QString& script, const QString& separator) {
    QVector<ScriptBatch> batches;
    QStringList chunk;
    for (const QString& line : linesOf(script)) {
        if (line.trimmed().compare(separator, Qt::CaseInsensitive) != 0) {
            chunk << line;
            continue;
        }
        // An empty chunk still makes a batch here, so two separators in a row give an empty one;
        // after the last separator, an empty chunk makes none.
        batches << batchOf(chunk);
        chunk.clear();
    }
    if (!chunk.isEmpty()) batches << batchOf(chunk);
    return batches;
}

}  // namespace qz7::sqltext
