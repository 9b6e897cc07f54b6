#include "UndoScript.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "db/LineBreak.h"
#include "db/NativePath.h"
#include "runtime/TextFileWriter.h"

namespace qz7::cleaner {

namespace {

using db::kCrLf;

QString statementLines(const QStringList& statements) {
    QString text;
    for (const QString& statement : statements) text += db::withCrLf(statement) + u';' + kCrLf;
    return text;
}

// A text on one comment line: a line break in a name would end the comment and make the rest of
// the name a statement.
QString commentLine(QString text) {
    for (QChar& c : text)
        if (c == u'\r' || c == u'\n') c = u' ';
    return QStringLiteral("-- ") + text + kCrLf;
}

// Takes the first free name in the folder (the given one, else with -2, -3, ... before ".sql")
// by creating an empty file of that name: a name that only looked free could be taken by a run
// of the same second before this one writes.
QString reservedPath(const QString& folder, const QString& fileName) {
    const QDir dir(folder);
    const QString base = QFileInfo(fileName).completeBaseName();
    for (int n = 1;; ++n) {
        const QString path =
            dir.filePath(n == 1 ? fileName : QStringLiteral("%1-%2.sql").arg(base).arg(n));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return path;
        if (!QFileInfo::exists(path))
            throw runtime::TextFileError(db::errc::kAccessError, db::nativePath(path),
                                         file.errorString());
    }
}

QString writeInto(const QString& folder, const QString& fileName, const QString& text) {
    const QString path = reservedPath(folder, fileName);
    try {
        // The database's own tools read the script; they take UTF-8 whatever the system's
        // encoding.
        runtime::TextFileWriter(QStringLiteral("UTF-8")).write(path, text);
    } catch (const runtime::TextFileError&) {
        QFile::remove(path);
        throw;
    }
    return db::nativePath(path);
}

}  // namespace

QString undoScriptText(const catalogue::UndoStatements& statements,
                       const UndoScriptHeader& header) {
    const QString written = header.written.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QString text = commentLine(
        QStringLiteral("Undo script of the key and index cleaner of QZ7 Database Tool."));
    text += commentLine(
        QStringLiteral("Database: %1 (%2)").arg(header.databaseName, header.dataSource));
    if (header.keptChanges.isEmpty()) {
        text += commentLine(QStringLiteral("Written %1, before %2 keys and indexes were removed.")
                                .arg(written)
                                .arg(header.removals));
        text += commentLine(QStringLiteral("Run it on the cleaned database to re-create them."));
    } else {
        text +=
            commentLine(QStringLiteral("Written %1, after a run that failed and left this changed:")
                            .arg(written));
        for (const QString& change : header.keptChanges)
            text += commentLine(QStringLiteral("  ") + change);
        text += commentLine(QStringLiteral("Run it on the database to put it back."));
    }
    text += statementLines(statements.opening) + statementLines(statements.statements) +
            statementLines(statements.closing);
    return text;
}

QString undoScriptFileName(const QString& databaseName, const QDateTime& written) {
    QString name = databaseName.trimmed();
    for (QChar& c : name)
        if (QStringLiteral("\\/:*?\"<>|").contains(c) || c.category() == QChar::Other_Control)
            c = u'_';
    if (name.isEmpty()) name = QStringLiteral("database");
    return QStringLiteral("Cleaner-%1-%2.sql")
        .arg(name, written.toString(QStringLiteral("yyyyMMdd-HHmmss")));
}

QString writeUndoScript(const QString& text, const QString& fileName, const QString& programFolder,
                        const QString& homeFolder) {
    const QFileInfo folder(programFolder);
    if (folder.isDir() && folder.isWritable()) {
        try {
            return writeInto(programFolder, fileName, text);
        } catch (const runtime::TextFileError&) {
            // A folder that says it is writable may still refuse (a read-only mount): use home.
        }
    }
    return writeInto(homeFolder, fileName, text);
}

}  // namespace qz7::cleaner
