#include "TsqlViewQuery.h"

#include <QHash>
#include <QSet>

#include "AccessDateLiteral.h"
#include "Quoting.h"
#include "SelectList.h"

namespace qz7::sqltext {

namespace {

bool isAccess(SqlDialect d) { return d == SqlDialect::Access; }
bool concatsWithPipes(SqlDialect d) {
    return d == SqlDialect::Sqlite || d == SqlDialect::PostgreSql || d == SqlDialect::Firebird;
}
bool hasLimit(SqlDialect d) {
    return d == SqlDialect::Sqlite || d == SqlDialect::PostgreSql || d == SqlDialect::MySql;
}

QString bracketed(const QString& name) { return delimitedName(name, u'['); }

bool wordIn(const Token& token, const QSet<QString>& words) {
    return token.is(TokenKind::Word) && words.contains(token.text.toUpper());
}

// Words that may stand before "(" without naming a function.
const QSet<QString>& neverFunctions() {
    static const QSet<QString> words{
        "SELECT", "FROM",   "WHERE", "AND",     "OR",    "NOT",      "IN",          "EXISTS", "AS",
        "ON",     "JOIN",   "VALUES", "OVER",   "ALL",   "ANY",      "SOME",        "UNION",  "WHEN",
        "THEN",   "ELSE",   "BY",    "HAVING",  "IS",    "LIKE",     "BETWEEN",     "USING",  "WITH",
        "CASE",   "DISTINCT", "DISTINCTROW", "TOP", "PERCENT", "INTO", "ESCAPE", "INNER", "OUTER",
        "FULL",   "CROSS",  "LIMIT", "OFFSET",  "ORDER", "GROUP",    "EXCEPT",      "INTERSECT"};
    return words;
}

// Words and symbols that end an operand of a concatenation: & and || bind looser than the
// arithmetic operators and tighter than comparisons and the logical operators.
const QSet<QString>& boundaryWords() {
    static const QSet<QString> words = neverFunctions() + QSet<QString>{"LEFT", "RIGHT", "END", "DESC", "ASC"};
    return words;
}

bool isBoundarySymbol(const Token& token) {
    for (const char* symbol : {",", "=", "<>", "!=", "<", ">", "<=", ">=", ";"})
        if (token.isSymbol(symbol)) return true;
    return false;
}

// Access interval letters of DatePart, DateAdd and DateDiff as T-SQL date parts.
QString datePartName(const QString& interval) {
    static const QHash<QString, QString> parts{
        {"yyyy", "year"}, {"q", "quarter"}, {"m", "month"}, {"y", "dayofyear"}, {"d", "day"},
        {"w", "weekday"}, {"ww", "week"},  {"h", "hour"},  {"n", "minute"},    {"s", "second"}};
    return parts.value(interval.toLower());
}

// An Access Format text as a .NET format text for FORMAT, or empty when it has no such form.
QString netFormat(const QString& access) {
    static const QHash<QString, QString> named{
        {"general date", "G"}, {"long date", "D"},  {"medium date", "dd-MMM-yy"}, {"short date", "d"},
        {"long time", "T"},    {"short time", "HH:mm"}, {"currency", "C"},      {"fixed", "F"},
        {"standard", "N"},     {"percent", "P"},    {"general number", "G"}};
    if (named.contains(access.toLower())) return named.value(access.toLower());
    QString format = access;
    const bool twelveHours = format.contains(QLatin1String("AM/PM"), Qt::CaseInsensitive);
    format.replace(QLatin1String("AM/PM"), QLatin1String("tt"), Qt::CaseInsensitive);
    QString out;
    for (const QChar c : format) {
        if (c == u'w' || c == u'q') return QString();  // weekday and quarter numbers
        if (c == u'm') out += u'M';
        else if (c == u'n') out += u'm';
        else if (c == u'h' && !twelveHours) out += u'H';
        else out += c;
    }
    return out;
}

class Translator {
public:
    Translator(const QString& query, SqlDialect dialect)
        : tokens_(tokenize(query, dialect)), dialect_(dialect), skip_(tokens_.size(), false) {}

    TsqlQuery run() {
        refuseWhatCannotBeWritten();
        markDistinctRow();
        const QString text = query(0, static_cast<int>(tokens_.size()));
        if (!reason_.isEmpty()) return {QString(), reason_};
        return {text, QString()};
    }

private:
    const Token& at(int i) const { return tokens_[i]; }
    int next(int from) const {
        int i = nextSolid(tokens_, from);
        while (i < tokens_.size() && skip_[i]) i = nextSolid(tokens_, i + 1);
        return i;
    }
    bool isWordAt(int i, const char* word) const { return i < tokens_.size() && at(i).isWord(word); }
    bool isSymbolAt(int i, const char* symbol) const { return i < tokens_.size() && at(i).isSymbol(symbol); }

    void fail(const QString& reason) {
        if (reason_.isEmpty()) reason_ = reason;
    }

    // ---- what no T-SQL view can hold ----

    void refuseWhatCannotBeWritten() {
        const int first = nextSolid(tokens_, 0);
        if (isWordAt(first, "TRANSFORM")) fail(QStringLiteral("it is an Access crosstab query (TRANSFORM ... PIVOT)"));
        if (isWordAt(first, "PARAMETERS")) fail(QStringLiteral("it is a parameter query (PARAMETERS)"));
        for (int i = 0; i < tokens_.size(); ++i) {
            const Token& token = at(i);
            if (token.is(TokenKind::Parameter) && dialect_ != SqlDialect::SqlServer)
                fail(QStringLiteral("it takes the parameter %1").arg(token.text));
            const bool named = token.is(TokenKind::Word) || token.is(TokenKind::Name);
            const int after = nextSolid(tokens_, i + 1);
            if (isAccess(dialect_) && named && (isSymbolAt(after, "!") || isSymbolAt(after, ".")) &&
                (token.value.compare(QLatin1String("Forms"), Qt::CaseInsensitive) == 0 ||
                 token.value.compare(QLatin1String("Reports"), Qt::CaseInsensitive) == 0))
                fail(QStringLiteral("it reads a value of an Access form or report ([%1]!...), a parameter")
                         .arg(token.value));
        }
    }

    // Access's DISTINCTROW is SQL Server's plain SELECT: the word and the blank after it go.
    void markDistinctRow() {
        if (!isAccess(dialect_)) return;
        for (int i = 0; i < tokens_.size(); ++i) {
            if (!at(i).isWord("DISTINCTROW")) continue;
            skip_[i] = true;
            if (i + 1 < tokens_.size() && at(i + 1).is(TokenKind::Space)) skip_[i + 1] = true;
        }
    }

    // ---- queries: LIMIT and ORDER BY ----

    struct QueryShape {
        int anchor = -1;   // the token TOP goes after: SELECT, or its DISTINCT / ALL
        bool top = false;
        bool isUnion = false;
        int orderBy = -1;
        int limit = -1;
    };

    QueryShape shapeOf(int begin, int end) const {
        QueryShape shape;
        int depth = 0;
        for (int i = begin; i < end; ++i) {
            if (at(i).isSymbol("(")) ++depth;
            if (at(i).isSymbol(")")) --depth;
            if (depth != 0 || skip_[i]) continue;
            if (shape.anchor < 0 && at(i).isWord("SELECT")) shape.anchor = i;
            if (at(i).isWord("UNION")) shape.isUnion = true;
            if (at(i).isWord("ORDER") && isWordAt(nextSolid(tokens_, i + 1), "BY")) shape.orderBy = i;
            if (at(i).isWord("LIMIT")) shape.limit = i;
        }
        if (shape.anchor < 0) return shape;
        const int after = next(shape.anchor + 1);
        if (isWordAt(after, "DISTINCT") || isWordAt(after, "ALL")) shape.anchor = after;
        shape.top = isWordAt(next(shape.anchor + 1), "TOP");
        return shape;
    }

    // Leaves out the tokens from `from` to `to` (both included) and the blanks before them.
    void skipClause(int from, int to) {
        int first = from;
        while (first > 0 && at(first - 1).is(TokenKind::Space)) --first;
        for (int i = first; i <= to; ++i) skip_[i] = true;
    }

    void planQuery(int begin, int end) {
        const QHash<int, QString> repeated = repeatedColumnNames(tokens_, begin, end);
        for (auto it = repeated.cbegin(); it != repeated.cend(); ++it)
            inserts_[it.key()] += QStringLiteral(" AS ") + bracketed(it.value());
        QueryShape shape = shapeOf(begin, end);
        if (shape.anchor < 0) return;
        if (shape.limit >= 0 && hasLimit(dialect_)) {
            const int count = next(shape.limit + 1);
            const int after = next(count + 1);
            if (count >= end || !at(count).is(TokenKind::Number))
                return fail(QStringLiteral("its LIMIT is no plain row count"));
            if (isSymbolAt(after, ",") || isWordAt(after, "OFFSET"))
                return fail(QStringLiteral("its LIMIT has an offset"));
            if (shape.top) return fail(QStringLiteral("it has both TOP and LIMIT"));
            inserts_[shape.anchor] += QStringLiteral(" TOP ") + at(count).text;
            skipClause(shape.limit, count);
            shape.top = true;
        }
        if (shape.orderBy < 0 || shape.top) return;
        // SQL Server takes ORDER BY in a view only with TOP; over a union it has no place for one.
        if (shape.isUnion) skipClause(shape.orderBy, previousSolid(tokens_, end));
        else inserts_[shape.anchor] += QStringLiteral(" TOP 100 PERCENT");
    }

    QString query(int begin, int end) {
        planQuery(begin, end);
        return range(begin, end);
    }

    // ---- expressions ----

    bool isCallAt(int i) const {
        if (!at(i).is(TokenKind::Word) && !at(i).is(TokenKind::Name)) return false;
        if (wordIn(at(i), neverFunctions())) return false;
        return isSymbolAt(nextSolid(tokens_, i + 1), "(");
    }

    bool isBoundary(int i) const {
        return isBoundarySymbol(at(i)) || (wordIn(at(i), boundaryWords()) && !isCallAt(i));
    }

    bool isConcat(int i) const {
        return (isAccess(dialect_) && at(i).isSymbol("&")) || (concatsWithPipes(dialect_) && at(i).isSymbol("||"));
    }

    // The end of the operand run that starts at `begin`: the next boundary outside parentheses.
    int segmentEnd(int begin, int end) const {
        int depth = 0;
        for (int i = begin; i < end; ++i) {
            if (at(i).isSymbol("(")) ++depth;
            if (at(i).isSymbol(")")) --depth;
            if (depth == 0 && isBoundary(i)) return i;
        }
        return end;
    }

    QString range(int begin, int end) {
        QString out;
        for (int i = begin; i < end;) {
            const int stop = segmentEnd(i, end);
            if (stop == i) {
                out += emitToken(i);
                ++i;
                continue;
            }
            out += segment(i, stop);
            i = stop;
        }
        return out;
    }

    struct Piece {
        QString text;
        bool blank = false;
        bool concat = false;
    };

    // A run of operands and operators without boundaries; a concatenation in it becomes CONCAT.
    QString segment(int begin, int end) {
        QList<Piece> pieces;
        bool glue = false;  // the last piece ends in a qualifier's "." and takes the next token
        const auto add = [&](const QString& text) {
            if (glue && !pieces.isEmpty()) pieces.last().text += text;
            else pieces.append({text});
            glue = false;
        };
        for (int i = begin; i < end;) {
            const Token& token = at(i);
            if (skip_[i]) {
                ++i;
            } else if (token.isBlank()) {
                pieces.append({token.text, true});
                ++i;
            } else if (isConcat(i)) {
                pieces.append({QString(), false, true});
                ++i;
            } else if (token.isSymbol("::") && dialect_ == SqlDialect::PostgreSql) {
                i = castTo(pieces, i);
            } else if (token.isSymbol(".") || (isAccess(dialect_) && token.isSymbol("!"))) {
                if (!pieces.isEmpty() && !pieces.last().blank && !pieces.last().concat) pieces.last().text += u'.';
                else pieces.append({QStringLiteral(".")});
                glue = true;
                ++i;
            } else if (token.isSymbol("(")) {
                const int close = matchingParenthesis(tokens_, i);
                add(u'(' + inner(i + 1, close) + u')' + inserts_.value(close));
                i = close + 1;
            } else if (isCallAt(i)) {
                const std::optional<Call> call = callAt(tokens_, i);
                add(translateCall(*call));
                i = call->close + 1;
            } else {
                add(emitToken(i));
                ++i;
            }
        }
        return joinPieces(pieces);
    }

    // The text inside parentheses: a subquery is a query of its own.
    QString inner(int begin, int end) {
        if (isWordAt(nextSolid(tokens_, begin), "SELECT")) return query(begin, end);
        return range(begin, end);
    }

    static QString joinPieces(const QList<Piece>& pieces) {
        bool concatenates = false;
        for (const Piece& piece : pieces) concatenates = concatenates || piece.concat;
        QString all;
        if (!concatenates) {
            for (const Piece& piece : pieces) all += piece.text;
            return all;
        }
        int first = 0;
        int last = static_cast<int>(pieces.size()) - 1;
        while (first <= last && pieces[first].blank) ++first;
        while (last >= first && pieces[last].blank) --last;
        QStringList operands{QString()};
        for (int i = first; i <= last; ++i) {
            if (pieces[i].concat) operands << QString();
            else operands.last() += pieces[i].text;
        }
        for (QString& operand : operands) operand = operand.trimmed();
        QString out;
        for (int i = 0; i < first; ++i) out += pieces[i].text;
        out += QStringLiteral("CONCAT(") + operands.join(QStringLiteral(", ")) + u')';
        for (int i = last + 1; i < pieces.size(); ++i) out += pieces[i].text;
        return out;
    }

    // PostgreSQL's x::type: the operand before it becomes CAST(x AS type).
    int castTo(QList<Piece>& pieces, int cast) {
        int i = nextSolid(tokens_, cast + 1);
        QStringList words;
        const QSet<QString> continuing{"VARYING", "PRECISION", "WITH", "WITHOUT", "TIME", "ZONE"};
        if (i < tokens_.size() && tokens_[i].is(TokenKind::Word)) {
            words << tokens_[i].value;
            ++i;
            for (int after = nextSolid(tokens_, i); wordIn(tokens_.value(after), continuing);
                 after = nextSolid(tokens_, i)) {
                words << tokens_[after].value;
                i = after + 1;
            }
        }
        QString arguments;
        const int open = nextSolid(tokens_, i);
        if (!words.isEmpty() && isSymbolAt(open, "(")) {
            const int close = matchingParenthesis(tokens_, open);
            if (close > open) {
                arguments = joinTokens(tokens_.mid(open, close - open + 1));
                i = close + 1;
            }
        }
        const QString type = tsqlTypeName(words.join(u' '), arguments);
        if (type.isEmpty()) fail(QStringLiteral("T-SQL has no type %1%2").arg(words.join(u' '), arguments));
        int operand = static_cast<int>(pieces.size()) - 1;
        while (operand >= 0 && pieces[operand].blank) --operand;
        if (operand < 0 || pieces[operand].concat) {
            fail(QStringLiteral("a cast has no operand"));
            return i;
        }
        pieces[operand].text = QStringLiteral("CAST(") + pieces[operand].text + QStringLiteral(" AS ") + type + u')';
        pieces.erase(pieces.begin() + operand + 1, pieces.end());
        return i;
    }

    // ---- single tokens ----

    QString emitToken(int i) {
        if (skip_[i]) return QString();
        return tokenText(i) + inserts_.value(i);
    }

    bool isBooleanWord(int i) const {
        static const QSet<QString> access{"YES", "NO", "TRUE", "FALSE"};
        static const QSet<QString> others{"TRUE", "FALSE"};
        if (dialect_ == SqlDialect::SqlServer) return false;
        if (!wordIn(at(i), isAccess(dialect_) ? access : others)) return false;
        const int before = previousSolid(tokens_, i);
        const int after = nextSolid(tokens_, i + 1);
        const bool qualified = before >= 0 && (at(before).isSymbol(".") || at(before).isSymbol("!"));
        return !qualified && !isSymbolAt(after, "(") && !isSymbolAt(after, ".") && !isSymbolAt(after, "!");
    }

    QString tokenText(int i) {
        const Token& token = at(i);
        switch (token.kind) {
        case TokenKind::Word:
            if (isBooleanWord(i)) {
                const QString word = token.text.toUpper();
                return word == QLatin1String("YES") || word == QLatin1String("TRUE") ? QStringLiteral("1")
                                                                                      : QStringLiteral("0");
            }
            if (token.isWord("CURRENT_DATE") && dialect_ != SqlDialect::SqlServer)
                return QStringLiteral("CAST(GETDATE() AS DATE)");
            return token.text;
        case TokenKind::Name:
            if (!token.closed) fail(QStringLiteral("a name is never closed"));
            return token.delimiter == u'[' ? token.text : bracketed(token.value);
        case TokenKind::String:
            if (!token.closed) fail(QStringLiteral("a text is never closed"));
            if (token.delimiter == u'\'' && dialect_ != SqlDialect::MySql) return token.text;
            return textLiteral(token.value);
        case TokenKind::Date:
            return dateLiteral(token);
        case TokenKind::Symbol:
            if (token.isSymbol(";")) return QString();
            if (isAccess(dialect_) && token.isSymbol("!")) return QStringLiteral(".");
            if (opensCommentWithNext(tokens_, i)) return token.text + u' ';
            return token.text;
        default:
            return token.text;
        }
    }

    QString dateLiteral(const Token& token) {
        const std::optional<AccessDate> date = readAccessDate(token.value);
        if (!date) {
            fail(QStringLiteral("the date %1 cannot be read").arg(token.text));
            return token.text;
        }
        const QString format = date->hasTime ? QStringLiteral("yyyy-MM-ddTHH:mm:ss") : QStringLiteral("yyyyMMdd");
        return u'\'' + date->value.toString(format) + u'\'';
    }

    // ---- function calls ----

    QString argument(const Call& call, int n) { return inner(call.arguments[n].begin, call.arguments[n].end).trimmed(); }

    // The call as it stands, its arguments translated.
    QString sameCall(const Call& call) {
        return tokenText(call.name) + joinTokens(tokens_.mid(call.name + 1, call.open - call.name - 1)) + u'(' +
               inner(call.open + 1, call.close) + u')';
    }

    QString translateCall(const Call& call) {
        if (dialect_ == SqlDialect::SqlServer) return sameCall(call);
        const QString name = at(call.name).value;
        if (std::optional<QString> special = specialCall(name, call)) return *special;
        const int count = static_cast<int>(call.arguments.size());
        if (const FunctionRule* rule = findFunctionRule(tsqlFunctionRules(dialect_), name, count)) {
            if (!rule->pattern) {
                fail(QStringLiteral("%1: %2").arg(name, QString::fromUtf8(rule->reason)));
                return QString();
            }
            QStringList arguments;
            for (int n = 0; n < count; ++n) arguments << argument(call, n);
            return renderPattern(rule->pattern, arguments);
        }
        if (tsqlSameFunctions(dialect_).contains(name, Qt::CaseInsensitive)) return sameCall(call);
        fail(QStringLiteral("T-SQL has no function %1 with %2 argument(s)").arg(name).arg(count));
        return QString();
    }

    // Calls whose arguments are rewritten, not only moved: casts, date parts, formats.
    std::optional<QString> specialCall(const QString& name, const Call& call) {
        const int count = static_cast<int>(call.arguments.size());
        const auto is = [&](const char* n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
        if (is("CAST") && !isAccess(dialect_)) return castCall(call);
        if (!isAccess(dialect_)) return std::nullopt;
        const auto literalArgument = [&](int n) -> std::optional<QString> {
            const Call::Range& r = call.arguments[n];
            if (r.end != r.begin + 1 || !at(r.begin).is(TokenKind::String)) return std::nullopt;
            return at(r.begin).value;
        };
        if ((is("DatePart") && count == 2) || (is("DateAdd") && count == 3) || (is("DateDiff") && count == 3)) {
            const std::optional<QString> interval = literalArgument(0);
            const QString part = interval ? datePartName(*interval) : QString();
            if (part.isEmpty()) {
                fail(QStringLiteral("%1 takes an interval T-SQL cannot name").arg(name));
                return QString();
            }
            QStringList arguments{part};
            for (int n = 1; n < count; ++n) arguments << argument(call, n);
            return name.toUpper() + u'(' + arguments.join(QStringLiteral(", ")) + u')';
        }
        if (is("Format") && count == 2) {
            const std::optional<QString> access = literalArgument(1);
            const QString format = access ? netFormat(*access) : QString();
            if (format.isEmpty()) {
                fail(QStringLiteral("Format takes a format T-SQL cannot write"));
                return QString();
            }
            return QStringLiteral("FORMAT(") + argument(call, 0) + QStringLiteral(", ") + textLiteral(format) + u')';
        }
        return std::nullopt;
    }

    // CAST(x AS type) with the type named as T-SQL names it.
    QString castCall(const Call& call) {
        int as = -1;
        int depth = 0;
        for (int i = call.open + 1; i < call.close; ++i) {
            if (at(i).isSymbol("(")) ++depth;
            if (at(i).isSymbol(")")) --depth;
            if (depth == 0 && at(i).isWord("AS")) as = i;
        }
        if (as < 0) return sameCall(call);
        QStringList words;
        QString arguments;
        for (int i = as + 1; i < call.close; ++i) {
            if (at(i).is(TokenKind::Word)) words << at(i).value;
            if (at(i).isSymbol("(")) {
                const int close = matchingParenthesis(tokens_, i);
                arguments = joinTokens(tokens_.mid(i, close - i + 1));
                i = close;
            }
        }
        const QString type = tsqlTypeName(words.join(u' '), arguments);
        if (type.isEmpty()) fail(QStringLiteral("T-SQL has no type %1%2").arg(words.join(u' '), arguments));
        return tokenText(call.name) + u'(' + range(call.open + 1, as).trimmed() + QStringLiteral(" AS ") + type + u')';
    }

    Tokens tokens_;
    SqlDialect dialect_;
    QVector<bool> skip_;
    QHash<int, QString> inserts_;  // text written after a token
    QString reason_;
};

}  // namespace

const QVector<FunctionRule>& tsqlFunctionRules(SqlDialect source) {
    static const QVector<FunctionRule> access{
        {"IIf", 3, 3, "CASE WHEN {1} THEN {2} ELSE {3} END"},
        {"Nz", 1, 1, "ISNULL({1}, 0)"},
        {"Nz", 2, 2, "ISNULL({1}, {2})"},
        {"CCur", 1, 1, "CAST({1} AS MONEY)"},
        {"CInt", 1, 1, "CAST(ROUND({1}, 0) AS SMALLINT)"},
        {"CLng", 1, 1, "CAST(ROUND({1}, 0) AS INT)"},
        {"CByte", 1, 1, "CAST(ROUND({1}, 0) AS TINYINT)"},
        {"CDbl", 1, 1, "CAST({1} AS FLOAT)"},
        {"CSng", 1, 1, "CAST({1} AS REAL)"},
        {"CBool", 1, 1, "CAST({1} AS BIT)"},
        {"CStr", 1, 1, "CAST({1} AS NVARCHAR(4000))"},
        {"CDate", 1, 1, "CAST({1} AS DATETIME)"},
        {"Format", 1, 1, "CAST({1} AS NVARCHAR(4000))"},
        {"Now", 0, 0, "GETDATE()"},
        {"Date", 0, 0, "CAST(GETDATE() AS DATE)"},
        {"Time", 0, 0, "CAST(GETDATE() AS TIME)"},
        {"Mid", 2, 2, "SUBSTRING({1}, {2}, 2147483647)"},
        {"Mid", 3, 3, "SUBSTRING({1}, {2}, {3})"},
        {"InStr", 2, 2, "CHARINDEX({2}, {1})"},
        {"InStr", 3, 3, "CHARINDEX({3}, {2}, {1})"},
        {"UCase", 1, 1, "UPPER({1})"},
        {"LCase", 1, 1, "LOWER({1})"},
        {"Trim", 1, 1, "LTRIM(RTRIM({1}))"},
        {"Sgn", 1, 1, "SIGN({1})"},
        {"Int", 1, 1, "FLOOR({1})"},
        {"Fix", 1, 1, "CAST({1} AS INT)"},
        {"Sqr", 1, 1, "SQRT({1})"},
        {"Atn", 1, 1, "ATAN({1})"},
        {"Hour", 1, 1, "DATEPART(hour, {1})"},
        {"Minute", 1, 1, "DATEPART(minute, {1})"},
        {"Second", 1, 1, "DATEPART(second, {1})"},
        {"Weekday", 1, 1, "DATEPART(weekday, {1})"},
        {"StDev", 1, 1, "STDEV({1})"},
        {"Var", 1, 1, "VAR({1})"},
        {"First", 1, 1, nullptr, "T-SQL has no aggregate of the first row"},
        {"Last", 1, 1, nullptr, "T-SQL has no aggregate of the last row"},
        {"DLookup", 2, 3, nullptr, "a domain function reads a table of its own at run time"},
        {"DSum", 2, 3, nullptr, "a domain function reads a table of its own at run time"},
        {"DCount", 2, 3, nullptr, "a domain function reads a table of its own at run time"},
        {"Eval", 1, 1, nullptr, "Eval runs text as an expression"},
    };
    static const QVector<FunctionRule> sqlite{
        {"IFNULL", 2, 2, "ISNULL({1}, {2})"},
        {"SUBSTR", 2, 2, "SUBSTRING({1}, {2}, 2147483647)"},
        {"SUBSTR", 3, 3, "SUBSTRING({1}, {2}, {3})"},
        {"LENGTH", 1, 1, "LEN({1})"},
        {"TRIM", 1, 1, "LTRIM(RTRIM({1}))"},
        {"INSTR", 2, 2, "CHARINDEX({2}, {1})"},
        {"GROUP_CONCAT", 1, 2, nullptr, "GROUP_CONCAT has no equivalent before SQL Server 2017"},
    };
    static const QVector<FunctionRule> postgres{
        {"LENGTH", 1, 1, "LEN({1})"},
        {"CHAR_LENGTH", 1, 1, "LEN({1})"},
        {"NOW", 0, 0, "GETDATE()"},
        {"STRPOS", 2, 2, "CHARINDEX({2}, {1})"},
        {"SUBSTR", 2, 2, "SUBSTRING({1}, {2}, 2147483647)"},
        {"SUBSTR", 3, 3, "SUBSTRING({1}, {2}, {3})"},
        {"TRIM", 1, 1, "LTRIM(RTRIM({1}))"},
    };
    static const QVector<FunctionRule> mysql{
        {"IFNULL", 2, 2, "ISNULL({1}, {2})"},
        {"IF", 3, 3, "CASE WHEN {1} THEN {2} ELSE {3} END"},
        {"NOW", 0, 0, "GETDATE()"},
        {"CURDATE", 0, 0, "CAST(GETDATE() AS DATE)"},
        {"SUBSTR", 2, 2, "SUBSTRING({1}, {2}, 2147483647)"},
        {"SUBSTR", 3, 3, "SUBSTRING({1}, {2}, {3})"},
        {"CHAR_LENGTH", 1, 1, "LEN({1})"},
        {"LENGTH", 1, 1, "DATALENGTH({1})"},
        {"TRIM", 1, 1, "LTRIM(RTRIM({1}))"},
        {"INSTR", 2, 2, "CHARINDEX({2}, {1})"},
        {"GROUP_CONCAT", 1, 9, nullptr, "GROUP_CONCAT has no equivalent before SQL Server 2017"},
    };
    static const QVector<FunctionRule> firebird{
        {"CHAR_LENGTH", 1, 1, "LEN({1})"},
        {"TRIM", 1, 1, "LTRIM(RTRIM({1}))"},
    };
    static const QVector<FunctionRule> none;
    switch (source) {
    case SqlDialect::Access: return access;
    case SqlDialect::Sqlite: return sqlite;
    case SqlDialect::PostgreSql: return postgres;
    case SqlDialect::MySql: return mysql;
    case SqlDialect::Firebird: return firebird;
    case SqlDialect::SqlServer: return none;
    }
    return none;
}

const QStringList& tsqlSameFunctions(SqlDialect source) {
    static const QStringList aggregates{"SUM", "AVG", "COUNT", "MIN", "MAX", "ABS", "ROUND"};
    static const QStringList access = aggregates + QStringList{"Left", "Right", "Len", "LTrim", "RTrim", "Year",
                                                               "Month", "Day", "Space", "Exp", "Log", "Sin",
                                                               "Cos", "Tan"};
    static const QStringList standard =
        aggregates + QStringList{"COALESCE", "NULLIF", "UPPER", "LOWER", "LTRIM", "RTRIM", "REPLACE"};
    static const QStringList postgres = standard + QStringList{"CONCAT", "LEFT", "RIGHT", "SUBSTRING", "FLOOR",
                                                               "CEILING", "SIGN", "SQRT", "POWER"};
    static const QStringList mysql = standard + QStringList{"CONCAT", "LEFT", "RIGHT", "SUBSTRING", "FLOOR",
                                                            "CEILING", "SIGN", "SQRT", "POWER", "YEAR", "MONTH",
                                                            "DAY"};
    static const QStringList firebird = standard + QStringList{"SUBSTRING", "FLOOR", "CEILING", "SIGN", "SQRT",
                                                               "POWER", "LEFT", "RIGHT"};
    static const QStringList none;
    switch (source) {
    case SqlDialect::Access: return access;
    case SqlDialect::Sqlite: return standard;
    case SqlDialect::PostgreSql: return postgres;
    case SqlDialect::MySql: return mysql;
    case SqlDialect::Firebird: return firebird;
    case SqlDialect::SqlServer: return none;
    }
    return none;
}

QString tsqlTypeName(const QString& words, const QString& arguments) {
    const QString type = words.simplified().toLower();
    const QString length = QString(arguments).remove(u'(').remove(u')').trimmed();
    static const QHash<QString, QString> plain{
        {"integer", "INT"},          {"int", "INT"},
        {"int4", "INT"},             {"signed", "BIGINT"},
        {"signed integer", "BIGINT"}, {"unsigned", "BIGINT"},
        {"unsigned integer", "BIGINT"}, {"smallint", "SMALLINT"},
        {"int2", "SMALLINT"},        {"bigint", "BIGINT"},
        {"int8", "BIGINT"},          {"real", "REAL"},
        {"float4", "REAL"},          {"double precision", "FLOAT"},
        {"double", "FLOAT"},         {"float8", "FLOAT"},
        {"float", "FLOAT"},          {"boolean", "BIT"},
        {"bool", "BIT"},             {"date", "DATE"},
        {"timestamp", "DATETIME2"},  {"timestamp without time zone", "DATETIME2"},
        {"datetime", "DATETIME2"},   {"timestamp with time zone", "DATETIMEOFFSET"},
        {"timestamptz", "DATETIMEOFFSET"}, {"time", "TIME"},
        {"time without time zone", "TIME"}, {"money", "MONEY"},
        {"text", "NVARCHAR(MAX)"},   {"clob", "NVARCHAR(MAX)"},
        {"blob", "VARBINARY(MAX)"},  {"bytea", "VARBINARY(MAX)"},
    };
    const QSet<QString> texts{"character varying", "varchar", "char varying", "nvarchar", "char", "character",
                              "bpchar", "nchar"};
    const QSet<QString> numbers{"numeric", "decimal"};
    if (plain.contains(type)) return plain.value(type);
    if (texts.contains(type)) {
        const bool fixed = type == QLatin1String("char") || type == QLatin1String("character") ||
                           type == QLatin1String("bpchar") || type == QLatin1String("nchar");
        // Without a length MySQL's CHAR is a text of any length: no length is cut.
        if (length.isEmpty()) return QStringLiteral("NVARCHAR(MAX)");
        if (length.toLongLong() > 4000) return QStringLiteral("NVARCHAR(MAX)");
        return (fixed ? QStringLiteral("NCHAR(") : QStringLiteral("NVARCHAR(")) + length + u')';
    }
    if (numbers.contains(type))
        return length.isEmpty() ? QStringLiteral("DECIMAL(38, 10)") : QStringLiteral("DECIMAL(") + length + u')';
    return QString();
}

TsqlQuery tsqlViewQuery(const QString& query, SqlDialect source) { return Translator(query, source).run(); }

}  // namespace qz7::sqltext
