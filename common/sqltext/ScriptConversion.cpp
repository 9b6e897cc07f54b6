#include "ScriptConversion.h"

#include <QStringList>

#include "LineBreak.h"
#include "ScriptBatches.h"
#include "StatementConversion.h"

namespace qz7::sqltext {

namespace {

bool isUnchangedKind(const QString& kind) {
    const QString upper = kind.trimmed().toUpper();
    return upper == QLatin1String("MSSQL") || upper == QLatin1String("SYBASE");
}

// The statement kept as a comment under the reason it was not converted.
QString commentedStatement(const QString& statement, const QString& reason, ScriptTarget target) {
    QString text = QStringLiteral("-- Not converted for %1: %2").arg(targetTitle(target), reason);
    QString lines = statement;
    lines.replace(kCrLf, QStringLiteral("\n"));
    for (const QString& line : lines.split(u'\n')) text += kCrLf + QStringLiteral("-- ") + line;
    return text;
}

// The statements joined as the target's tools read them: each ended by ";", and a statement whose
// last line is a comment gets its ";" on a line of its own.
QString terminated(const QStringList& statements) {
    QString text;
    for (const QString& statement : statements) {
        if (!text.isEmpty()) text += kCrLf;
        const QString lastLine = statement.mid(statement.lastIndexOf(u'\n') + 1);
        text += statement + (lastLine.contains(QLatin1String("--")) ? kCrLf + u';' : QStringLiteral(";"));
    }
    return text;
}

}  // namespace

QString notConvertedLine(const QString& kind) {
    return QStringLiteral("-- No conversion was made for %1: the statements below are written for SQL Server.")
        .arg(kind.trimmed().isEmpty() ? QStringLiteral("an unnamed database kind") : kind.trimmed());
}

ScriptConverter::ScriptConverter(const QString& kind, const QString& separator)
    : kind_(kind),
      separator_(separator.trimmed().isEmpty() ? QStringLiteral("GO") : separator.trimmed()),
      target_(scriptTarget(kind)) {}

void ScriptConverter::learnTables(const QString& script) {
    if (!target_) return;
    for (const ScriptBatch& batch : scriptBatches(script, separator_)) {
        if (!batch.statement.trimmed().startsWith(QLatin1String("CREATE TABLE"), Qt::CaseInsensitive)) continue;
        try {
            StatementConverter(*target_, tables_).convert(batch.statement);
        } catch (const Untranslatable&) {
            // A table the conversion cannot write tells nothing the later sections could use.
        }
    }
}

ConvertedScript ScriptConverter::convert(const QString& script) {
    if (isUnchangedKind(kind_)) return {script, 0};
    if (!target_) {
        if (script.trimmed().isEmpty()) return {script, 0};
        return {notConvertedLine(kind_) + kCrLf + script, 0};
    }
    ConvertedScript converted;
    for (const ScriptBatch& batch : scriptBatches(script, separator_)) {
        converted.text += batch.before;
        if (batch.statement.isEmpty()) continue;
        if (batch.onlyComments) {
            converted.text += batch.statement;
        } else {
            try {
                const QStringList statements = StatementConverter(*target_, tables_).convert(batch.statement);
                // A statement that changes nothing on the target leaves no empty line behind.
                if (statements.isEmpty()) continue;
                converted.text += terminated(statements);
            } catch (const Untranslatable& untranslatable) {
                converted.text += commentedStatement(batch.statement, untranslatable.reason, *target_);
                ++converted.commentedStatements;
            }
        }
        converted.text += batch.after;
    }
    return converted;
}

ConvertedScript convertScript(const QString& script, const QString& kind, const QString& separator) {
    return ScriptConverter(kind, separator).convert(script);
}

}  // namespace qz7::sqltext
