#pragma once

#include <QString>
#include <QVector>

namespace qz7::sqltext {

// The SQL dialects the toolset reads queries in or writes scripts for.
enum class SqlDialect { Access, SqlServer, Sqlite, PostgreSql, MySql, Firebird };

enum class TokenKind {
    Space,      // blanks, tabs and line breaks
    Comment,    // -- to the line's end, or /* ... */
    Word,       // a bare name or keyword: ORDER, Customer, QZ7VOrder, @@ROWCOUNT
    Name,       // a delimited name: [Order ID], "Order ID", `Order ID`
    String,     // a text literal: 'it''s', or "text" where the dialect quotes text that way
    Number,     // 12, 1.5, .5, 2E-3, 0x1F
    Date,       // an Access date literal: #1/31/95#
    Parameter,  // ?, :name, @name
    Symbol,     // operators and punctuation, longest first: <> != <= >= || :: and single characters
};

struct Token {
    TokenKind kind = TokenKind::Symbol;
    QString text;    // exactly as written, so joining the tokens gives the input back
    QString value;   // Name and String: the content without its delimiters, doubled marks undone;
                     // Date: the text between the #; otherwise the text
    int position = 0;     // index of the first character in the input
    bool closed = true;   // false when a literal, name or comment runs to the input's end unclosed
    QChar delimiter;      // Name and String: the opening mark ('[', '"', '`' or '\'')

    bool is(TokenKind k) const { return kind == k; }
    // A Word or Symbol whose text equals `word` without regard to case.
    bool isWord(const char* word) const;
    bool isSymbol(const char* symbol) const;
    // Spaces and comments carry no meaning for a rule.
    bool isBlank() const { return kind == TokenKind::Space || kind == TokenKind::Comment; }
};

using Tokens = QVector<Token>;

// Splits a query or script into tokens as `dialect` reads it:
//   Access      "..." is text, [..] a name, #..# a date
//   SqlServer   [..] and "..." names (QUOTED_IDENTIFIER on)
//   Sqlite      "..", [..] and `..` names
//   PostgreSql, Firebird   "..." names
//   MySql       `..` names, "..." text, \ escapes inside text
// Never fails: anything unknown becomes a one-character Symbol; an unclosed literal runs to the end
// with closed = false.
Tokens tokenize(const QString& sql, SqlDialect dialect);

// The tokens' texts joined: the inverse of tokenize.
QString joinTokens(const Tokens& tokens);

// Whether the symbol at i runs into the next one so that, written as they stand, they would open
// a comment in SQL that has comments: Access's a--b (a minus minus b) or a/*b. Writers put a
// blank after such a symbol.
bool opensCommentWithNext(const Tokens& tokens, int i);

// The index of the first token at or after `from` that is not blank, or tokens.size().
int nextSolid(const Tokens& tokens, int from);
// The index of the last token before `before` that is not blank, or -1.
int previousSolid(const Tokens& tokens, int before);

}  // namespace qz7::sqltext
