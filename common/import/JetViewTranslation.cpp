#include "JetViewTranslation.h"

#include <algorithm>

#include "sqltext/AccessDateLiteral.h"
#include "sqltext/Quoting.h"
#include "sqltext/SqlTokens.h"

namespace qz7::import {

namespace {

using sqltext::SqlDialect;
using sqltext::Token;
using sqltext::TokenKind;
using sqltext::Tokens;

// #m/d/y# with an optional time as the store keeps dates; as written when it is no date.
QString storeDate(const Token& token) {
    const std::optional<sqltext::AccessDate> date = sqltext::readAccessDate(token.value);
    if (!date) return token.text;
    return sqltext::textLiteral(date->value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

QString wordValue(const QString& word) {
    for (const char* yes : {"Yes", "True"})
        if (word.compare(QLatin1String(yes), Qt::CaseInsensitive) == 0) return QStringLiteral("1");
    for (const char* no : {"No", "False"})
        if (word.compare(QLatin1String(no), Qt::CaseInsensitive) == 0) return QStringLiteral("0");
    return word;
}

// After a . or ! a word names a column (T.No), so it keeps its name.
bool qualified(const Tokens& tokens, int i) {
    return i > 0 && (tokens[i - 1].isSymbol(".") || tokens[i - 1].isSymbol("!"));
}

// What SQLite reads for the token at i.
QString sqliteText(const Tokens& tokens, int i) {
    const Token& token = tokens[i];
    switch (token.kind) {
    case TokenKind::String:
        // A literal left open stays as written, for SQLite to refuse.
        return token.closed ? sqltext::textLiteral(token.value) : token.text;
    case TokenKind::Date: return storeDate(token);
    case TokenKind::Word: return qualified(tokens, i) ? token.text : wordValue(token.text);
    case TokenKind::Symbol:
        if (token.isSymbol("&")) return QStringLiteral("||");
        if (token.isSymbol(";")) return {};
        if (sqltext::opensCommentWithNext(tokens, i)) return token.text + u' ';
        return token.text;
    default: return token.text;
    }
}

QString rewritten(const Tokens& tokens) {
    QString sql;
    for (int i = 0; i < tokens.size(); ++i) {
        if (tokens[i].isWord("DISTINCTROW")) {
            if (i + 1 < tokens.size() && tokens[i + 1].is(TokenKind::Space)) ++i;  // its blank too
            continue;
        }
        sql += sqliteText(tokens, i);
    }
    return sql.trimmed();
}

// The index after `word` and the blank that follows it at i, or -1.
int afterWord(const Tokens& tokens, int i, const char* word) {
    if (i < 0 || i + 1 >= tokens.size() || !tokens[i].isWord(word) ||
        !tokens[i + 1].is(TokenKind::Space))
        return -1;
    return i + 2;
}

bool isRowCount(const Token& token) {
    return token.is(TokenKind::Number) &&
           std::all_of(token.text.begin(), token.text.end(),
                       [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// SQLite has no TOP: SELECT [DISTINCT] TOP n moves the count to a LIMIT at the end. TOP n PERCENT
// has no such form and stays.
QString topAsLimit(const QString& sql) {
    const Tokens tokens = sqltext::tokenize(sql, SqlDialect::Sqlite);
    int top = afterWord(tokens, 0, "SELECT");
    if (top >= 0 && top < tokens.size() && tokens[top].isWord("DISTINCT"))
        top = afterWord(tokens, top, "DISTINCT");
    const int count = afterWord(tokens, top, "TOP");
    if (count < 0 || count + 1 >= tokens.size() || !isRowCount(tokens[count]) ||
        !tokens[count + 1].is(TokenKind::Space))
        return sql;
    const int rest = sqltext::nextSolid(tokens, count + 1);
    if (rest < tokens.size() && tokens[rest].isWord("PERCENT")) return sql;
    return sqltext::joinTokens(tokens.mid(0, top)) + sqltext::joinTokens(tokens.mid(rest)) +
           QStringLiteral("\r\nLIMIT ") + tokens[count].text;
}

}  // namespace

QString sqliteViewQuery(const QString& jetSql) {
    return topAsLimit(rewritten(sqltext::tokenize(jetSql, SqlDialect::Access)));
}

}  // namespace qz7::import
