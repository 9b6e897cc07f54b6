#include "SqliteSqlText.h"

namespace qz7::catalogue {

namespace {

QChar closingQuote(QChar open) {
    if (open == u'[') return u']';
    return open;
}

bool isQuote(QChar c) {
    return c == u'"' || c == u'[' || c == u'`' || c == u'\'';
}

// End of a quoted token starting at from; a doubled closing quote is part of the text ('it''s'),
// except inside brackets, which SQLite does not escape.
int quotedEnd(const QString& sql, int from) {
    const QChar close = closingQuote(sql.at(from));
    int i = from + 1;
    while (i < sql.size()) {
        if (sql.at(i) == close) {
            if (close != u']' && i + 1 < sql.size() && sql.at(i + 1) == close) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return static_cast<int>(sql.size());
}

// End of a comment starting at from, or from itself when no comment starts there.
int commentEnd(const QString& sql, int from) {
    if (sql.mid(from, 2) == QLatin1String("--")) {
        const int eol = sql.indexOf(u'\n', from);
        return eol < 0 ? static_cast<int>(sql.size()) : eol + 1;
    }
    if (sql.mid(from, 2) == QLatin1String("/*")) {
        const int close = sql.indexOf(QLatin1String("*/"), from + 2);
        return close < 0 ? static_cast<int>(sql.size()) : close + 2;
    }
    return from;
}

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'.';
}

}  // namespace

std::vector<SqlToken> sqlTokens(const QString& sql) {
    std::vector<SqlToken> tokens;
    int depth = 0;
    int i = 0;
    while (i < sql.size()) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (const int skip = commentEnd(sql, i); skip != i) {
            i = skip;
            continue;
        }
        SqlToken token{SqlToken::Kind::Symbol, QString(), i, i + 1, depth};
        if (isQuote(c)) {
            token.kind = c == u'\'' ? SqlToken::Kind::String : SqlToken::Kind::QuotedName;
            token.end = quotedEnd(sql, i);
        } else if (isWordChar(c)) {
            token.kind = SqlToken::Kind::Word;
            while (token.end < sql.size() && isWordChar(sql.at(token.end))) ++token.end;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            depth = std::max(0, depth - 1);
            token.depth = depth;
        }
        token.text = sql.mid(token.start, token.end - token.start);
        tokens.push_back(token);
        i = token.end;
    }
    return tokens;
}

bool isKeyword(const SqlToken& token, const char* keyword) {
    return token.kind == SqlToken::Kind::Word &&
           token.text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

bool isSymbol(const SqlToken& token, char symbol) {
    return token.kind == SqlToken::Kind::Symbol && token.text == QChar::fromLatin1(symbol);
}

QString tokenName(const SqlToken& token) {
    if (token.kind != SqlToken::Kind::QuotedName && token.kind != SqlToken::Kind::String)
        return token.text;
    const QChar open = token.text.at(0);
    const QChar close = closingQuote(open);
    QString inner = token.text.mid(1);
    if (inner.endsWith(close)) inner.chop(1);
    if (close != u']') inner.replace(QString(2, close), QString(close));
    return inner;
}

QString viewQueryText(const QString& createViewSql) {
    for (const SqlToken& token : sqlTokens(createViewSql)) {
        if (token.depth != 0 || !isKeyword(token, "AS")) continue;
        int from = token.end;
        while (from < createViewSql.size() && createViewSql.at(from).isSpace()) ++from;
        return createViewSql.mid(from);
    }
    return QString();
}

namespace {

// "((1))" -> "1": outer parentheses that enclose the whole expression.
std::vector<SqlToken> withoutOuterParentheses(std::vector<SqlToken> tokens) {
    while (tokens.size() >= 2 && isSymbol(tokens.front(), '(') && isSymbol(tokens.back(), ')') &&
           tokens.front().depth == tokens.back().depth) {
        const int outer = tokens.front().depth;
        bool enclosesAll = true;
        for (size_t i = 1; i + 1 < tokens.size(); ++i)
            if (tokens[i].depth <= outer) enclosesAll = false;
        if (!enclosesAll) break;
        tokens = std::vector<SqlToken>(tokens.begin() + 1, tokens.end() - 1);
    }
    return tokens;
}

QVariant numberValue(const QString& text) {
    if (text.isEmpty() ||
        !(text.at(0).isDigit() || text.at(0) == u'.' || text.at(0) == u'-' || text.at(0) == u'+'))
        return QVariant();
    bool ok = false;
    const qlonglong whole = text.toLongLong(&ok);
    if (ok) return whole;
    const QString unsignedText =
        text.startsWith(u'-') || text.startsWith(u'+') ? text.mid(1) : text;
    if (unsignedText.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        const qlonglong hex = unsignedText.mid(2).toLongLong(&ok, 16);
        if (ok) return text.startsWith(u'-') ? -hex : hex;
    }
    const double real = text.toDouble(&ok);
    if (ok) return real;
    return QVariant();
}

QVariant literalValue(const std::vector<SqlToken>& tokens) {
    if (tokens.empty() || (tokens.size() == 1 && isKeyword(tokens[0], "NULL")))
        return QStringLiteral("");
    // SQLite takes a quoted name after DEFAULT as a string ("N/A" like 'N/A').
    if (tokens.size() == 1 && tokens[0].kind != SqlToken::Kind::Word &&
        tokens[0].kind != SqlToken::Kind::Symbol)
        return tokenName(tokens[0]);
    if (tokens.size() == 1 && isKeyword(tokens[0], "TRUE")) return qlonglong(1);
    if (tokens.size() == 1 && isKeyword(tokens[0], "FALSE")) return qlonglong(0);
    QString compact;
    for (const SqlToken& t : tokens) compact += t.text;
    return numberValue(compact);
}

}  // namespace

QVariant sqliteDefaultValue(const QVariant& declaredDefault) {
    if (declaredDefault.isNull()) return QStringLiteral("");
    const QString expression = declaredDefault.toString().trimmed();
    const std::vector<SqlToken> tokens = withoutOuterParentheses(sqlTokens(expression));
    const QVariant literal = literalValue(tokens);
    return literal.isValid() ? literal : QVariant(expression);
}

}  // namespace qz7::catalogue
