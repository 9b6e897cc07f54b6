/*
 * Cuts a SQLite statement into a flat list of tokens and reads two things from it: the query of a
 * view and the value of a column default. sqlTokens does the cutting and records on each token its
 * offsets and parenthesis depth. viewQueryText needs these to find the right AS and slice the
 * original text. sqliteDefaultValue strips enclosing parentheses, then tries the rest as a literal
 * and falls back to the expression's text. No state is kept between calls.
 */
#include "SqliteSqlText.h"

#include "sqltext/SqlTokens.h"

namespace qz7::catalogue {

namespace {

QChar closingQuote(QChar open) {
    if (open == u'[') return u']';
    return open;
}

SqlToken::Kind kindOf(const sqltext::Token& token) {
    switch (token.kind) {
    case sqltext::TokenKind::Name: return SqlToken::Kind::QuotedName;
    case sqltext::TokenKind::String: return SqlToken::Kind::String;
    case sqltext::TokenKind::Symbol: return SqlToken::Kind::Symbol;
    default: return SqlToken::Kind::Word;
    }
}

// Words, numbers and dots written without a blank between them read as one word here, so a
// qualified name (main.t) or a number stays one token for the readers of table texts.
bool joinsWord(const sqltext::Token& token) {
    return token.is(sqltext::TokenKind::Word) || token.is(sqltext::TokenKind::Number) ||
           token.is(sqltext::TokenKind::Parameter) || token.isSymbol(".");
}

}  // namespace

std::vector<SqlToken> sqlTokens(const QString& sql) {
    std::vector<SqlToken> tokens;
    int depth = 0;
    for (const sqltext::Token& piece : sqltext::tokenize(sql, sqltext::SqlDialect::Sqlite)) {
        if (piece.isBlank()) continue;
        const int start = piece.position;
        const int end = piece.position + static_cast<int>(piece.text.size());
        const SqlToken::Kind kind = kindOf(piece);
        const bool word = joinsWord(piece);
        // Only pieces that touch are joined: main.t ends as one Word running from the start of
        // main to the end of t, while a blank or a quoted part starts a new token.
        if (word && !tokens.empty() && tokens.back().end == start &&
            tokens.back().kind == SqlToken::Kind::Word) {
            tokens.back().end = end;
            tokens.back().text += piece.text;
            continue;
        }
        SqlToken token{word ? SqlToken::Kind::Word : kind, piece.text, start, end, depth};
        if (piece.isSymbol("(")) ++depth;
        // The depth drops before it is stored, so both parentheses of (a) carry 0 and a carries 1.
        // The lower bound keeps a stray ')' from making the depth negative.
        if (piece.isSymbol(")")) token.depth = depth = std::max(0, depth - 1);
        tokens.push_back(token);
    }
    return tokens;
}

bool isKeyword(const SqlToken& token, const char* keyword) {
    // A quoted "AS" is a name, so it never matches a keyword.
    if (token.kind != SqlToken::Kind::Word) return false;
    const QLatin1String word(keyword);
    return token.text.size() == word.size() &&
           token.text.compare(word, Qt::CaseInsensitive) == 0;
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
    // The outer quotes go before doubled ones are undone: '''' becomes '' and then a single quote.
    // Brackets have no doubled form, so their content stays as it is.
    if (inner.endsWith(close)) inner.chop(1);
    if (close != u']') inner.replace(QString(2, close), QString(close));
    return inner;
}

QString viewQueryText(const QString& createViewSql) {
    for (const SqlToken& token : sqlTokens(createViewSql)) {
        // Depth 0 skips an AS inside parentheses, and returning at the first match leaves later
        // aliases in the query.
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
    // Equal depth at both ends is not enough: in (1)+(2) both outer tokens have depth 0, but the
    // inner ')' does too, so nothing is stripped.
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
    // Whole numbers are tried first to stay exact; 9223372036854775808 exceeds qlonglong and
    // becomes a double.
    const qlonglong whole = text.toLongLong(&ok);
    if (ok) return whole;
    // The sign must come off before the prefix test: -0x10 is read as 10 in base 16, giving 16,
    // then negated to -16.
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
    // Joining without blanks turns "- 5" into -5, while "1 + 2" becomes 1+2, which fails as a
    // number and stays an expression.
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
    // An invalid literal means "not a literal"; the trimmed text is then returned with its outer
    // parentheses, so (1 + 2) stays (1 + 2).
    return literal.isValid() ? literal : QVariant(expression);
}

}  // namespace qz7::catalogue
