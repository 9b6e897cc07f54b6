#include "UndoScript.h"

#include <QDir>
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

// The first free name in the folder: the given one, else with -2, -3, ... before ".sql".
QString freePath(const QString& folder, const QString& fileName) {
    const QDir dir(folder);
    const QString base = QFileInfo(fileName).completeBaseName();
    QString candidate = fileName;
    for (int n = 2; dir.exists(candidate); ++n)
        candidate = QStringLiteral("%1-%2.sql").arg(base).arg(n);
    return dir.filePath(candidate);
}

QString writeInto(const QString& folder, const QString& fileName, const QString& text) {
    const QString path = freePath(folder, fileName);
    // The database's own tools read the script; they take UTF-8 whatever the system's encoding.
    runtime::TextFileWriter(QStringLiteral("UTF-8")).write(path, text);
    return db::nativePath(path);
}

}  // namespace

QString undoScriptText(const catalogue::UndoStatements& statements,
                       const UndoScriptHeader& header) {
    QString text;
    text +=
        QStringLiteral("-- Undo script of the key and index cleaner of QZ7 Database Tool.") + kCrLf;
    text +=
        QStringLiteral("-- Database: %1 (%2)").arg(header.databaseName, header.dataSource) + kCrLf;
    text += QStringLiteral("-- Written %1, before %2 keys and indexes were removed.")
                .arg(header.written.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                .arg(header.removals) +
            kCrLf;
    text += QStringLiteral("-- Run it on the cleaned database to re-create them.") + kCrLf;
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
