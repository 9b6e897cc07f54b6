#include "SqlServerDefault.h"

#include <QRegularExpression>
#include <QStringList>

#include "WritableNames.h"
#include "db/TextLiteral.h"
#include "sqltext/Quoting.h"

namespace qz7::publisher {

namespace {

// SQL Server's constants and argument-free functions that a default may use, as the script
// writes them. A source's own spellings (now(), Date(), CURRENT_DATE) are not among them.
const char* const kKnownExpressions[] = {
    "NULL",
    "CURRENT_TIMESTAMP",
    "getdate()",
    "getutcdate()",
    "sysdatetime()",
    "sysutcdatetime()",
    "sysdatetimeoffset()",
    "newid()",
    "newsequentialid()",
    "CURRENT_USER",
    "SESSION_USER",
    "SYSTEM_USER",
    "USER",
    "user_name()",
    "suser_name()",
    "suser_sname()",
    "host_name()",
    "app_name()",
    "db_name()",
};

// The known expression the text spells, blanks and letter case aside; empty when none.
QString knownExpression(QString text) {
    static const QRegularExpression blanks(QStringLiteral("\\s"));
    text.remove(blanks);
    for (const char* known : kKnownExpressions)
        if (text.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            return QLatin1String(known);
    return QString();
}

// The value without the parentheses around it: SQL Server keeps its own defaults as ((0)).
QString withoutOuterParentheses(QString text) {
    text = text.trimmed();
    while (text.size() >= 2 && text.startsWith(u'(') && text.endsWith(u')'))
        text = text.mid(1, text.size() - 2).trimmed();
    return text;
}

QString hexConstant(const QByteArray& bytes) {
    return QStringLiteral("0x") + QString::fromLatin1(bytes.toHex().toUpper());
}

}  // namespace

QString sqlServerBinaryDefault(const QVariant& value) {
    if (value.isNull()) return QString();
    if (value.metaType().id() == QMetaType::QByteArray) return hexConstant(value.toByteArray());
    const QString core = withoutOuterParentheses(value.toString());
    if (core.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) return QStringLiteral("NULL");
    static const QRegularExpression spelled(
        QStringLiteral("^(?:0x([0-9a-f]*)|x'([0-9a-f]*)'|'\\\\x([0-9a-f]*)'(?:::bytea)?)$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = spelled.match(core);
    if (!match.hasMatch()) return QString();
    const QString digits = match.captured(1) + match.captured(2) + match.captured(3);
    if (digits.size() % 2 != 0) return QString();
    return hexConstant(QByteArray::fromHex(digits.toLatin1()));
}

QString sqlServerDefault(const QString& value) {
    const QString core = withoutOuterParentheses(value);
    if (sqltext::isPlainNumber(core)) return core;
    const QString known = knownExpression(core);
    if (!known.isEmpty()) return known;
    return sqlTextLiteral(value);
}

// A line break inside quotes still ends the line for SQL Server's tools, and a line "GO" there
// would split the batch; such characters are joined to the quoted pieces as NCHAR(code).
QString sqlTextLiteral(const QString& text) {
    QStringList pieces;
    QString run;
    const auto closeRun = [&] {
        if (!run.isEmpty()) pieces << db::textLiteral(run);
        run.clear();
    };
    for (const QChar c : text) {
        if (!isUnsafeInScript(c)) {
            run += c;
            continue;
        }
        closeRun();
        pieces << QStringLiteral("NCHAR(") + QString::number(c.unicode()) + u')';
    }
    closeRun();
    if (pieces.isEmpty()) return QStringLiteral("''");
    if (pieces.size() == 1 && pieces.first().startsWith(u'\'')) return pieces.first();
    return u'(' + pieces.join(QLatin1String(" + ")) + u')';
}

}  // namespace qz7::publisher
