#include "JetStatement.h"

#include <QRegularExpression>

namespace qz7::db {

namespace {

// The table name is taken whole from between its delimiters, so a bracketed name may hold
// blanks and non-ASCII letters; a bare name is one word.
const QRegularExpression& selectPattern() {
    static const QRegularExpression pattern(
        QStringLiteral(
            R"re(^\s*SELECT\s+\*\s+FROM\s+(?:\[([^\]]+)\]|"((?:[^"]|"")+)"|`([^`]+)`|(\w+)))re"
            R"re((\s+WHERE\s+1\s*=\s*0)?\s*;?\s*$)re"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

}  // namespace

std::optional<JetSelect> parseJetSelect(const QString& sql) {
    const QRegularExpressionMatch match = selectPattern().match(sql);
    if (!match.hasMatch()) return std::nullopt;
    JetSelect select;
    const QString quoted = match.captured(2);
    select.table = quoted.isEmpty()
                       ? match.captured(1) + match.captured(3) + match.captured(4)
                       : QString(quoted).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    select.noRows = match.capturedLength(5) > 0;
    return select;
}

}  // namespace qz7::db
