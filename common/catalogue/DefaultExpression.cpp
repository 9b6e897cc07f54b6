/*
 * Turns the text of a column default into a value: a string literal gives its text, a number or
 * boolean a number, NULL or nothing an empty string, and any other expression its own text. The
 * keyword and the outer parentheses come off first, then the text is tried as a literal, as a
 * keyword and as a number, in that order. The scanning helpers work on indexes, with -1 for "not
 * found", and must be given the same escape setting for the same literal. Trailing PostgreSQL
 * casts are dropped only from a literal or number that nothing else follows.
 */
#include "DefaultExpression.h"

#include <QRegularExpression>
#include <QStringList>

namespace qz7::catalogue {

namespace {

// Index just after the string literal that starts at from (on its opening quote), or -1 when it
// is not closed. Backslashes escape the next character when escapes is on.
int literalEnd(const QString& text, int from, bool escapes) {
    // For 'it''s' with from at 0, the quotes at 3 and 4 are a pair and are skipped, the one at 6
    // closes, and the result is 7.
    for (int i = from + 1; i < text.size(); ++i) {
        if (escapes && text.at(i) == u'\\') {
            ++i;
            continue;
        }
        if (text.at(i) != u'\'') continue;
        if (i + 1 < text.size() && text.at(i + 1) == u'\'') {
            ++i;
            continue;
        }
        return i + 1;
    }
    return -1;
}

// Letters not listed stand for themselves, which also covers an escaped quote and an escaped
// backslash.
QChar escaped(QChar c) {
    switch (c.unicode()) {
        case u'n':
            return u'\n';
        case u'r':
            return u'\r';
        case u't':
            return u'\t';
        case u'0':
            return QChar(0);
        case u'b':
            return u'\b';
        case u'Z':
            return QChar(26);
        default:
            return c;
    }
}

// The text of the literal text[from, end): quotes removed, doubled quotes and escapes undone.
QString literalText(const QString& text, int from, int end, bool escapes) {
    QString value;
    // The end index is one past the closing quote, so the loop stops before that quote. Since
    // literalEnd found the end with the same escape setting, an unescaped quote met here is the
    // first of a pair.
    for (int i = from + 1; i < end - 1; ++i) {
        if (escapes && text.at(i) == u'\\' && i + 1 < end - 1) {
            value += escaped(text.at(++i));
            continue;
        }
        value += text.at(i);
        if (text.at(i) == u'\'') ++i;  // the second quote of a doubled pair
    }
    return value;
}

// Index of the parenthesis closing the one at from, skipping literals; -1 when there is none.
int closingParenthesis(const QString& text, int from, bool escapes) {
    int depth = 0;
    for (int i = from; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\'') {
            const int end = literalEnd(text, i, escapes);
            if (end < 0) return -1;
            // The loop's own increment then moves to the character after the literal, so
            // parentheses inside it are not counted.
            i = end - 1;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')' && --depth == 0) {
            return i;
        }
    }
    return -1;
}

QString withoutOuterParentheses(QString text, bool escapes) {
    // Strips a pair only when the first parenthesis closes at the last character: "((0))" becomes
    // "0", but "(1)+(2)" stays whole because its first one closes at index 2. Trimming each round
    // lets "( (0) )" peel fully. The caller passes trimmed text.
    while (text.startsWith(u'(') && closingParenthesis(text, 0, escapes) == text.size() - 1)
        text = text.mid(1, text.size() - 2).trimmed();
    return text;
}

QString withoutKeyword(const QString& text) {
    static const QRegularExpression keyword(QStringLiteral("^DEFAULT\\b\\s*"),
                                            QRegularExpression::CaseInsensitiveOption);
    return QString(text).remove(keyword);
}

// "::character varying", "::numeric(10,2)::text": nothing but PostgreSQL casts.
bool onlyCasts(const QString& rest) {
    // The pattern must reach the end of the text, so "::text || 'b'" fails and the caller keeps
    // the whole expression.
    static const QRegularExpression casts(
        QStringLiteral("^(\\s*::\\s*[A-Za-z_][\\w .\"]*(\\([\\d, ]*\\))?(\\[\\])?)+$"));
    return casts.match(rest).hasMatch();
}

bool castsToNumber(const QString& rest) {
    // Only the first cast counts: '5'::integer::text gives a number, '5'::text::integer stays
    // text.
    static const QRegularExpression numeric(
        QStringLiteral(
            "^\\s*::\\s*(smallint|integer|bigint|numeric|decimal|real|double precision|int[248]?|"
            "float[48]?)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return numeric.match(rest).hasMatch();
}

// E'..' (PostgreSQL escapes) and N'..' (SQL Server national text) introduce a literal.
int literalStart(const QString& text) {
    if (text.startsWith(u'\'')) return 0;
    if (text.size() > 1 && text.at(1) == u'\'' && QStringLiteral("EeNn").contains(text.at(0)))
        return 1;
    return -1;
}

}  // namespace

QVariant defaultValue(const QString& expression, DefaultSyntax syntax) {
    QString text = expression.trimmed();
    // The keyword stands before any parentheses, so it has to go first: "DEFAULT ((0))" becomes
    // "((0))", then "0", then the number 0.
    if (syntax.leadingKeyword) text = withoutKeyword(text);
    text = withoutOuterParentheses(text, syntax.backslashEscapes);
    if (text.isEmpty()) return QStringLiteral("");

    const int start = literalStart(text);
    if (start >= 0) {
        const bool escapes =
            syntax.backslashEscapes || (start == 1 && text.at(0).toUpper() == u'E');
        const int end = literalEnd(text, start, escapes);
        const QString rest = end < 0 ? QString() : text.mid(end);
        // An unclosed literal, or one followed by more than casts such as 'a' || 'b', is an
        // expression and is returned as text.
        if (end > 0 && (rest.trimmed().isEmpty() || onlyCasts(rest))) {
            const QString value = literalText(text, start, end, escapes);
            // '5'::integer gives the number 5; 'abc'::integer is no decimal number and falls back
            // to the string abc.
            const QVariant number = castsToNumber(rest) ? decimalNumber(value) : QVariant();
            return number.isValid() ? number : QVariant(value);
        }
        return text;
    }

    // Takes what stands before the first cast, so "NULL::character varying" is recognised as NULL.
    const QString word = text.section(QStringLiteral("::"), 0, 0).trimmed();
    if (word.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) return QStringLiteral("");
    if (word.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) return qlonglong(1);
    if (word.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) return qlonglong(0);
    const QVariant number = decimalNumber(word);
    // "0::numeric(10,2)" gives 0, while "1::int + 2" goes on past its cast and stays text.
    if (number.isValid() &&
        (word == text || onlyCasts(text.mid(text.indexOf(QStringLiteral("::"))))))
        return number;
    return text;
}

QVariant decimalNumber(const QString& text) {
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!number.match(text).hasMatch()) return QVariant();
    bool whole = false;
    const qlonglong integer = text.toLongLong(&whole);
    // Whole numbers within 64 bits stay exact; "1.0", "1e3" and whole numbers beyond that range
    // become doubles.
    if (whole) return integer;
    return text.toDouble();
}

}  // namespace qz7::catalogue
