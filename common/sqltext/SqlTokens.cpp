/*
 * Cuts SQL text into tokens without losing a character, so that a statement can be changed token
 * by token and the rest written back as it was. tokenize runs a Scanner over the text; its next()
 * picks a reader by the character at at_, and that reader pushes a token and moves at_ behind it.
 * The differences between dialects sit in Marks, so the readers themselves are shared. The
 * functions after the scanner let callers compare tokens and step over blanks and comments by
 * index.
 */
#include "SqlTokens.h"

#include <utility>

namespace qz7::sqltext {

namespace {

// Which marks delimit what in a dialect.
struct Marks {
    // When false, double quotes delimit a name.
    bool doubleQuoteIsText = false;
    bool bracketIsName = false;
    bool backtickIsName = false;
    bool hashDates = false;
    bool backslashEscapes = false;
    bool bracketDoubles = false;  // ]] inside [...] stands for one ]
    bool comments = true;         // -- and /* */ open comments (Access has none: a--b is a - -b)
};

// The values follow the field order of Marks, and those left off keep their defaults: only Access
// turns comments off, and only SQL Server sets bracketDoubles. A field added in the middle would
// shift these lists.
Marks marksOf(SqlDialect dialect) {
    switch (dialect) {
    case SqlDialect::Access: return {true, true, false, true, false, false, false};
    case SqlDialect::SqlServer: return {false, true, false, false, false, true};
    case SqlDialect::Sqlite: return {false, true, true, false, false};
    case SqlDialect::MySql: return {true, false, true, false, true};
    case SqlDialect::PostgreSql:
    case SqlDialect::Firebird: return {false, false, false, false, false};
    }
    return {};
}

// Digits, $ and # may continue a word but not begin one; next() lets in @@ and the # of a
// temporary table itself.
bool isWordStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isWordPart(QChar c) {
    return c.isLetterOrNumber() || c.isMark() || c == u'_' || c == u'$' || c == u'#';
}

class Scanner {
public:
    Scanner(const QString& sql, SqlDialect dialect) : sql_(sql), marks_(marksOf(dialect)) {}

    Tokens run() {
        while (at_ < sql_.size()) next();
        return tokens_;
    }

private:
    QChar at(int i) const { return i < sql_.size() ? sql_[i] : QChar(); }

    // Where # marks dates it never belongs to a name: And#1/31/95# is a word and a date.
    bool wordPart(QChar c) const { return isWordPart(c) && !(c == u'#' && marks_.hashDates); }

    // Takes the text from at_ to end and continues there, so the tokens follow each other without
    // gaps and their texts add up to the input. The value passed in counts for names, strings and
    // dates; other kinds repeat their text.
    void push(TokenKind kind, int end, QString value = {}, bool closed = true, QChar delimiter = {}) {
        Token token;
        token.kind = kind;
        token.text = sql_.mid(at_, end - at_);
        token.value = kind == TokenKind::Name || kind == TokenKind::String || kind == TokenKind::Date
                          ? value
                          : token.text;
        token.position = at_;
        token.closed = closed;
        token.delimiter = delimiter;
        tokens_.append(std::move(token));
        at_ = end;
    }

    // The order of the tests matters: a comment must be seen before its first character passes for
    // a symbol, .5 before the dot does, and @@ROWCOUNT before parameter() looks at the @. Each
    // call has to push at least one character, or run() would not end.
    void next() {
        const QChar c = sql_[at_];
        if (c.isSpace()) return space();
        if (marks_.comments && c == u'-' && at(at_ + 1) == u'-') return lineComment();
        if (marks_.comments && c == u'/' && at(at_ + 1) == u'*') return blockComment();
        if (c == u'\'') return delimited(TokenKind::String, u'\'');
        if (c == u'"') return delimited(marks_.doubleQuoteIsText ? TokenKind::String : TokenKind::Name, u'"');
        if (c == u'[' && marks_.bracketIsName) return delimited(TokenKind::Name, u']');
        if (c == u'`' && marks_.backtickIsName) return delimited(TokenKind::Name, u'`');
        // When date() finds no date it pushes nothing, and the # ends up as a symbol.
        if (c == u'#' && marks_.hashDates && date()) return;
        if (c.isDigit() || (c == u'.' && at(at_ + 1).isDigit())) return number();
        if (isWordStart(c) || (c == u'@' && at(at_ + 1) == u'@') ||
            (c == u'#' && !marks_.hashDates && isWordStart(at(at_ + 1))))  // #temp tables
            return word();
        if (parameter()) return;
        symbol();
    }

    void space() {
        int end = at_;
        while (end < sql_.size() && sql_[end].isSpace()) ++end;
        push(TokenKind::Space, end);
    }

    void lineComment() {
        int end = at_;
        while (end < sql_.size() && sql_[end] != u'\r' && sql_[end] != u'\n') ++end;
        push(TokenKind::Comment, end);
    }

    void blockComment() {
        const int close = sql_.indexOf(QLatin1String("*/"), at_ + 2);
        if (close < 0) return push(TokenKind::Comment, sql_.size(), {}, false);
        push(TokenKind::Comment, close + 2);
    }

    // A literal or name from its opening mark to its closing one; a doubled closing mark (and in
    // MySQL text a backslash) stands for the character itself.
    void delimited(TokenKind kind, QChar close) {
        const QChar open = sql_[at_];
        const bool escapes = kind == TokenKind::String && marks_.backslashEscapes;
        QString value;
        for (int i = at_ + 1; i < sql_.size(); ++i) {
            const QChar c = sql_[i];
            // The backslash and the character after it are taken together, so the quote in \' does
            // not end the text.
            if (escapes && c == u'\\' && i + 1 < sql_.size()) {
                value += sql_[++i];
                continue;
            }
            if (c != close) {
                value += c;
                continue;
            }
            // 'it''s' gives the value it's. In brackets the doubling counts only with
            // bracketDoubles: [a]]b] is the name a]b for SQL Server, while elsewhere the name ends
            // at the first ].
            if (at(i + 1) == close && (close != u']' || marks_.bracketDoubles)) {
                value += c;
                ++i;
                continue;
            }
            return push(kind, i + 1, value, true, open);
        }
        push(kind, sql_.size(), value, false, open);
    }

    // #...# on one line holding no other #; anything else is not a date.
    bool date() {
        for (int i = at_ + 1; i < sql_.size(); ++i) {
            const QChar c = sql_[i];
            if (c == u'\r' || c == u'\n') return false;
            if (c != u'#') continue;
            // Two marks with nothing between them are no date.
            if (i == at_ + 1) return false;
            push(TokenKind::Date, i + 1, sql_.mid(at_ + 1, i - at_ - 1));
            return true;
        }
        return false;
    }

    void number() {
        int end = at_;
        if (sql_[end] == u'0' && (at(end + 1) == u'x' || at(end + 1) == u'X')) {
            end += 2;
            while (end < sql_.size() && sql_[end].isLetterOrNumber()) ++end;
            return push(TokenKind::Number, end);
        }
        while (end < sql_.size() && sql_[end].isDigit()) ++end;
        if (at(end) == u'.') {
            ++end;
            while (end < sql_.size() && sql_[end].isDigit()) ++end;
        }
        const QChar e = at(end);
        // The exponent is taken only when a digit follows: 2E-3 is one number, but 2E-x gives the
        // number 2, the word E, the symbol - and the word x.
        if ((e == u'e' || e == u'E')) {
            int exponent = end + 1;
            if (at(exponent) == u'+' || at(exponent) == u'-') ++exponent;
            if (at(exponent).isDigit()) {
                end = exponent;
                while (end < sql_.size() && sql_[end].isDigit()) ++end;
            }
        }
        push(TokenKind::Number, end);
    }

    void word() {
        // The first character, or both @ signs, was already tested in next(), so the scan starts
        // behind it.
        int end = sql_[at_] == u'@' ? at_ + 2 : at_ + 1;  // @@ROWCOUNT and the like
        while (end < sql_.size() && wordPart(sql_[end])) ++end;
        push(TokenKind::Word, end);
    }

    // ?, :name (not ::) and @name.
    bool parameter() {
        const QChar c = sql_[at_];
        if (c == u'?') {
            push(TokenKind::Parameter, at_ + 1);
            return true;
        }
        // In a::text the first colon is not followed by the start of a word, so it is left to
        // symbol(), which takes both colons.
        if ((c == u':' || c == u'@') && isWordStart(at(at_ + 1)) &&
            !(c == u':' && at_ > 0 && sql_[at_ - 1] == u':')) {
            int end = at_ + 1;
            while (end < sql_.size() && wordPart(sql_[end])) ++end;
            push(TokenKind::Parameter, end);
            return true;
        }
        return false;
    }

    void symbol() {
        // Pairs are tried first, so <= does not fall apart into < and =. On the last character of
        // the input the text is one character long and matches none of them.
        static const char* const pairs[] = {"<>", "!=", "<=", ">=", "||", "::"};
        const QString two = sql_.mid(at_, 2);
        for (const char* pair : pairs) {
            if (two == QLatin1String(pair)) return push(TokenKind::Symbol, at_ + 2);
        }
        push(TokenKind::Symbol, at_ + 1);
    }

    // Held by reference, so the text must outlive the scanner; the tokens own copies of their
    // parts.
    const QString& sql_;
    const Marks marks_;
    int at_ = 0;
    Tokens tokens_;
};

}  // namespace

// A delimited name does not match, so a table called [Order] is not taken for the keyword ORDER.
bool Token::isWord(const char* word) const {
    return kind == TokenKind::Word && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool Token::isSymbol(const char* symbol) const {
    return kind == TokenKind::Symbol && text == QLatin1String(symbol);
}

Tokens tokenize(const QString& sql, SqlDialect dialect) { return Scanner(sql, dialect).run(); }

QString joinTokens(const Tokens& tokens) {
    QString text;
    for (const Token& token : tokens) text += token.text;
    return text;
}

// Looks at the directly following token only: with a blank between the two symbols the answer is
// false, as it is for the last token or a negative index.
bool opensCommentWithNext(const Tokens& tokens, int i) {
    if (i < 0 || i + 1 >= tokens.size()) return false;
    const Token& next = tokens[i + 1];
    return (tokens[i].isSymbol("-") && next.isSymbol("-")) ||
           (tokens[i].isSymbol("/") && next.isSymbol("*"));
}

int nextSolid(const Tokens& tokens, int from) {
    int i = qMax(from, 0);
    while (i < tokens.size() && tokens[i].isBlank()) ++i;
    return i;
}

// With nothing solid before the position the result is -1, which must be tested before it is used
// as an index. A position beyond the end counts as the end.
int previousSolid(const Tokens& tokens, int before) {
    int i = qMin(before, static_cast<int>(tokens.size())) - 1;
    while (i >= 0 && tokens[i].isBlank()) --i;
    return i;
}

}  // namespace qz7::sqltext
