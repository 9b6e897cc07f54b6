/*
 * Rewrites a SQL Server query, held as tokens, in the SQL of PostgreSQL, MySQL or Firebird.
 * preparedTsqlTokens first drops or replaces some spellings that are particular to SQL Server and
 * Access; QueryWriter::write then walks a token range, turns chains of + that join texts into the
 * target's concatenation, and gives the other tokens to writeToken. That one calls write again for
 * parentheses and arguments, so nested queries follow the same path. A construct that is refused
 * throws Untranslatable, which nothing here catches. Column aliases come out only if
 * nameDuplicateColumns ran before write.
 */
#include "QueryConversion.h"

#include <QStringList>

#include "AccessDateLiteral.h"
#include "FunctionRuleTables.h"
#include "Quoting.h"
#include "SelectList.h"
#include "TargetNames.h"
#include "TargetTypes.h"
#include "TsqlKeywords.h"

namespace qz7::sqltext {

namespace {

// Functions that every target spells and reads as SQL Server does.
const char* const kSameEverywhere[] = {
    "COUNT", "SUM", "AVG", "MIN", "MAX", "UPPER", "LOWER", "ABS", "FLOOR", "POWER",
    "SQRT", "EXP", "SIGN", "REPLACE", "COALESCE", "NULLIF",
};

// Reserved words of SQL Server that are functions when a "(" follows them.
const char* const kReservedFunctions[] = {"LEFT", "RIGHT", "COALESCE", "NULLIF", "CONVERT", "TRY_CONVERT"};

// Functions whose result is a text: a "+" next to one joins texts.
const char* const kTextFunctions[] = {
    "CONCAT", "LEFT", "RIGHT", "SUBSTRING", "MID", "UPPER", "LOWER", "UCASE", "LCASE", "LTRIM",
    "RTRIM", "TRIM", "REPLACE", "NCHAR", "CHAR", "SPACE", "REPLICATE", "STR", "FORMAT", "DATENAME",
};

// Words that stand for a value without parentheses.
struct WordRule {
    const char* word;
    const char* postgres;
    const char* mysql;
    const char* firebird;
};

// Looked up only for words written without parentheses; a keyword missing from this list is
// written as it stands.
const WordRule kWordRules[] = {
    {"CURRENT_USER", "CURRENT_USER", "CURRENT_USER", "CURRENT_USER"},
    {"SESSION_USER", "SESSION_USER", "SESSION_USER()", "CURRENT_USER"},
    {"SYSTEM_USER", "SESSION_USER", "SYSTEM_USER()", "CURRENT_USER"},
    {"USER", "CURRENT_USER", "USER()", "USER"},
};

// SQL Server's date parts and their abbreviations, by the name the targets use.
struct DatePart {
    const char* name;
    // Blank-separated upper-case words, compared whole: y is DAYOFYEAR and yy is YEAR, mi is
    // MINUTE and mm is MONTH.
    const char* spellings;
};

const DatePart kDateParts[] = {
    {"YEAR", "YEAR YY YYYY"},     {"QUARTER", "QUARTER QQ Q"},  {"MONTH", "MONTH MM M"},
    {"DAYOFYEAR", "DAYOFYEAR DY Y"}, {"DAY", "DAY DD D"},       {"WEEK", "WEEK WK WW"},
    {"WEEKDAY", "WEEKDAY DW W"},  {"HOUR", "HOUR HH"},          {"MINUTE", "MINUTE MI N"},
    {"SECOND", "SECOND SS S"},    {"MILLISECOND", "MILLISECOND MS"},
};

bool inList(const QString& word, const char* const* list, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i)
        if (word.compare(QLatin1String(list[i]), Qt::CaseInsensitive) == 0) return true;
    return false;
}

template <std::size_t N>
bool inList(const QString& word, const char* const (&list)[N]) {
    return inList(word, list, N);
}

QString datePartName(const QString& spelled) {
    const QString upper = spelled.toUpper();
    for (const DatePart& part : kDateParts)
        if (QString::fromLatin1(part.spellings).split(u' ').contains(upper)) return QLatin1String(part.name);
    throw Untranslatable{QStringLiteral("unknown date part %1").arg(spelled)};
}

// An Access date #m/d/yyyy# (with an optional time) as ISO text; nothing when it is no date.
std::optional<QString> isoDate(const QString& text) {
    const std::optional<AccessDate> date = readAccessDate(text.trimmed());
    if (!date) return std::nullopt;
    // The month comes first, so #3/5/2020# gives 2020-03-05 and #3/5/2020 2:30 PM# gives
    // 2020-03-05 14:30:00.
    return date->value.toString(date->hasTime ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : QStringLiteral("yyyy-MM-dd"));
}

Token stringToken(const QString& value, int position) {
    Token token;
    token.kind = TokenKind::String;
    token.value = value;
    token.text = textLiteral(value);
    token.position = position;
    token.delimiter = u'\'';
    return token;
}

// The index of the "#" that closes an Access date opened at `open`, on the same line; -1 when none.
int dateClose(const Tokens& tokens, int open) {
    // Stops at the first token a date cannot hold, so the # of a name such as #temp is not paired
    // with a later one.
    for (int i = open + 1; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.isSymbol("#")) return i;
        if (t.is(TokenKind::Space) && (t.text.contains(u'\n') || t.text.contains(u'\r'))) return -1;
        if (!t.is(TokenKind::Number) && !t.is(TokenKind::Space) && !t.isSymbol("/") && !t.isSymbol(":") &&
            !t.isWord("AM") && !t.isWord("PM"))
            return -1;
    }
    return -1;
}

}  // namespace

struct QueryWriter::Chain {
    int begin = 0;
    int end = -1;                // one past the last unit; -1 when no operand starts at begin
    QVector<int> operators;      // indexes of the arithmetic operators between the units
};

Tokens preparedTsqlTokens(const QString& sql) {
    const Tokens tokens = tokenize(sql, SqlDialect::SqlServer);
    Tokens out;
    for (int i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        // N marks a Unicode literal only when the quote follows at once; an N with a blank behind
        // it may be a name. The mark is dropped and the String token after it stays.
        const bool nextTouches = i + 1 < tokens.size() && tokens[i + 1].position == t.position + t.text.size();
        if (t.isWord("N") && nextTouches && tokens[i + 1].is(TokenKind::String)) continue;
        // Without this step dbo.Orders.Total would count as three parts in nameOfPart and be
        // refused. The dot must be the very next token, with no blank between.
        if ((t.isWord("dbo") || (t.is(TokenKind::Name) && t.value.compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0)) &&
            i + 1 < tokens.size() && tokens[i + 1].isSymbol(".")) {
            ++i;
            continue;
        }
        if (t.isWord("DISTINCTROW")) {
            Token distinct = t;
            distinct.text = distinct.value = QStringLiteral("DISTINCT");
            out << distinct;
            continue;
        }
        if (t.isSymbol("#")) {
            // Without a closing # the loop does not run and iso stays empty, so the # is kept as a
            // token and writeToken refuses it later.
            const int close = dateClose(tokens, i);
            QString text;
            for (int k = i + 1; k < close; ++k) text += tokens[k].text;
            const std::optional<QString> iso = close > 0 ? isoDate(text) : std::nullopt;
            if (iso) {
                out << stringToken(*iso, t.position);
                i = close;
                continue;
            }
        }
        out << t;
    }
    return out;
}

QString targetTextLiteral(const QString& text, ScriptTarget target) {
    QString inner = text;
    // MySQL reads a backslash in a literal as an escape unless its SQL mode turns that off: C:\new
    // would hold a line feed if the backslash were not doubled.
    if (target == ScriptTarget::MySql) inner.replace(u'\\', QLatin1String("\\\\"));
    return textLiteral(inner);
}

QueryWriter::QueryWriter(const Tokens& tokens, ScriptTarget target, const ScriptTables& tables)
    : tokens_(tokens), target_(target), tables_(tables) {}

// Only undelimited words can be keywords, so a delimited Order is still a name. TRUE, FALSE and
// TIES are added to the reserved words so that they are not delimited as column names.
bool QueryWriter::isKeyword(const Token& token) const {
    if (!token.is(TokenKind::Word)) return false;
    return isTsqlReservedWord(token.text) || token.isWord("TRUE") || token.isWord("FALSE") || token.isWord("TIES");
}

// A keyword before a parenthesis, as in IN (1, 2) or AND (a = b), is no call unless
// kReservedFunctions names it. The closing parenthesis must lie inside the range too.
bool QueryWriter::startsCall(int index, int end) const {
    const Token& t = tokens_[index];
    if (!t.is(TokenKind::Word) && !t.is(TokenKind::Name)) return false;
    if (isKeyword(t) && !inList(t.text, kReservedFunctions)) return false;
    const std::optional<Call> call = callAt(tokens_, index);
    return call && call->close < end;
}

// One past the CASE ... END that starts at `at`, or -1.
int QueryWriter::caseEnd(int at, int end) const {
    // CASE adds one level and END removes one, so in CASE WHEN a THEN CASE ... END END the second
    // END is the match.
    int depth = 0;
    for (int i = at; i < end; ++i) {
        if (tokens_[i].isWord("CASE")) ++depth;
        if (tokens_[i].isWord("END") && --depth == 0) return i + 1;
    }
    return -1;
}

// One past the operand that starts at `at`: a literal, a name (qualified or not), a call, a
// parenthesized expression, a CASE or a signed one of them; -1 when no operand starts there.
int QueryWriter::unitEnd(int at, int end) const {
    if (at >= end) return -1;
    const Token& t = tokens_[at];
    if (t.is(TokenKind::String) || t.is(TokenKind::Number) || t.is(TokenKind::Parameter)) return at + 1;
    if (t.isSymbol("(")) {
        const int close = matchingParenthesis(tokens_, at);
        return close >= 0 && close < end ? close + 1 : -1;
    }
    // A sign belongs to the operand behind it, so -5 is one unit. A sign with nothing behind it in
    // the range gives -1 through the first test of the inner call.
    if (t.isSymbol("-") || t.isSymbol("+")) return unitEnd(nextSolid(tokens_, at + 1), end);
    // CASE, NULL and functions such as LEFT are keywords too, so these tests must come before the
    // one that rejects keywords.
    if (t.isWord("CASE")) return caseEnd(at, end);
    if (t.isWord("NULL")) return at + 1;
    if (startsCall(at, end)) return callAt(tokens_, at)->close + 1;
    if (isKeyword(t) || !(t.is(TokenKind::Word) || t.is(TokenKind::Name))) return -1;
    // last moves only when a dot has a name or * behind it, so o.Total and o.* are taken whole and
    // a trailing dot is left out.
    int last = at;
    for (;;) {
        const int dot = nextSolid(tokens_, last + 1);
        if (dot >= end || !tokens_[dot].isSymbol(".")) break;
        const int part = nextSolid(tokens_, dot + 1);
        if (part >= end || !(tokens_[part].is(TokenKind::Word) || tokens_[part].is(TokenKind::Name) ||
                             tokens_[part].isSymbol("*")))
            break;
        last = part;
    }
    return last + 1;
}

// Collects operand, operator, operand as far as they go, without regard to precedence. An operator
// with no operand behind it is not taken: the chain ends before it.
QueryWriter::Chain QueryWriter::chainAt(int at, int end) const {
    Chain chain;
    chain.begin = at;
    int unit = unitEnd(at, end);
    if (unit < 0) return chain;
    chain.end = unit;
    for (;;) {
        const int op = nextSolid(tokens_, chain.end);
        if (op >= end) break;
        const Token& t = tokens_[op];
        if (!(t.isSymbol("+") || t.isSymbol("-") || t.isSymbol("*") || t.isSymbol("/") || t.isSymbol("%"))) break;
        const int next = unitEnd(nextSolid(tokens_, op + 1), end);
        if (next < 0) break;
        chain.operators << op;
        chain.end = next;
    }
    return chain;
}

// Whether the operand [begin, end) is a text: a literal, a text function, a cast to a text, a
// column every table of the script holds as text, or such a thing in parentheses.
bool QueryWriter::isText(int begin, int end) const {
    begin = nextSolid(tokens_, begin);
    end = previousSolid(tokens_, end) + 1;
    // The range has to be exactly one operand: in Price * 2 the first unit ends early, so the
    // product is not a text.
    if (begin >= end || unitEnd(begin, end) != end) return false;
    const Token& t = tokens_[begin];
    if (t.is(TokenKind::String)) return true;
    if (t.isSymbol("(")) {
        const int close = end - 1;
        // A subquery gives no chain and a comparison leaves tokens after it, so the parentheses
        // count as text only when one chain fills them. The recursion goes one level inward each
        // time and so ends.
        const Chain inner = chainAt(nextSolid(tokens_, begin + 1), close);
        if (inner.end != previousSolid(tokens_, close) + 1) return false;
        return inner.operators.isEmpty() ? isText(inner.begin, inner.end) : !textTerms(inner).isEmpty();
    }
    if (startsCall(begin, end)) {
        const Call call = *callAt(tokens_, begin);
        const QString name = t.is(TokenKind::Name) ? t.value : t.text;
        if (inList(name, kTextFunctions)) return true;
        if (call.arguments.isEmpty()) return false;
        if (name.compare(QLatin1String("CAST"), Qt::CaseInsensitive) == 0) {
            // Searched from the back because the expression may hold a CAST of its own: in
            // CAST(CAST(x AS int) AS varchar(10)) the last AS is the outer one.
            for (int i = call.arguments[0].end - 1; i > call.arguments[0].begin; --i) {
                if (!tokens_[i].isWord("AS")) continue;
                const QString type = tokens_[nextSolid(tokens_, i + 1)].text.toUpper();
                return type.contains(QLatin1String("CHAR")) || type.endsWith(QLatin1String("TEXT"));
            }
            return false;
        }
        if (name.compare(QLatin1String("CONVERT"), Qt::CaseInsensitive) == 0) {
            const QString type = tokens_[call.arguments[0].begin].text.toUpper();
            return type.contains(QLatin1String("CHAR")) || type.endsWith(QLatin1String("TEXT"));
        }
        // Judged by one argument only: the first here, and the value for true in IIF below.
        if (inList(name, {"ISNULL", "COALESCE", "NZ"}))
            return isText(call.arguments[0].begin, call.arguments[0].end);
        if (name.compare(QLatin1String("IIF"), Qt::CaseInsensitive) == 0 && call.arguments.size() == 3)
            return isText(call.arguments[1].begin, call.arguments[1].end);
        return false;
    }
    if (t.is(TokenKind::Word) || t.is(TokenKind::Name)) {
        const Token& last = tokens_[end - 1];
        return tables_.isTextColumn(last.is(TokenKind::Name) ? last.value : last.text);
    }
    return false;
}

// The bounds of the terms of a chain whose "+" joins texts: the token before each term and, last,
// the chain's end. Empty unless the chain has a "+", no "-" and a text among its terms.
QVector<int> QueryWriter::textTerms(const Chain& chain) const {
    if (chain.end < 0) return {};
    // In SELECT A+B*2+'x' the chain covers tokens 2 to 8 and the cuts are 0, 3, 7 and 9, which
    // give the terms A, B*2 and 'x'. A term begins one past its cut, and *, / and % stay inside
    // their term.
    QVector<int> cuts{previousSolid(tokens_, chain.begin)};
    for (const int op : chain.operators) {
        // A minus cannot be part of joining texts, so a chain with one stays arithmetic as a
        // whole.
        if (tokens_[op].isSymbol("-")) return {};
        if (tokens_[op].isSymbol("+")) cuts << op;
    }
    cuts << chain.end;
    if (cuts.size() < 3) return {};
    // One text among the terms is enough: in 'No. ' + Code the other term need not be known as a
    // text.
    for (int k = 0; k + 1 < cuts.size(); ++k)
        if (isText(cuts[k] + 1, cuts[k + 1])) return cuts;
    return {};
}

// A chain can start where an operand can: at the range's start or after a comma, an opening
// parenthesis, a comparison or a keyword.
bool QueryWriter::mayStartChain(int at, int begin) const {
    // After an operator, a dot or a closing parenthesis the token continues something already
    // begun; END and NULL are keywords that finish an operand, so they rule a start out as well.
    const int before = previousSolid(tokens_, at);
    if (before < begin) return true;
    const Token& t = tokens_[before];
    if (t.is(TokenKind::Symbol))
        return !(t.isSymbol(")") || t.isSymbol(".") || t.isSymbol("+") || t.isSymbol("-") || t.isSymbol("*") ||
                 t.isSymbol("/") || t.isSymbol("%"));
    return isKeyword(t) && !t.isWord("END") && !t.isWord("NULL");
}

QString QueryWriter::write(int begin, int end) const {
    QString out;
    std::optional<QString> limit;
    int chainChecked = begin;  // no chain starts before this index
    int afterSelect = -1;      // the first token after a SELECT head, where an operand starts
    int i = begin;
    while (i < end) {
        const Token& t = tokens_[i];
        if (t.isBlank()) {
            out += t.text;
            ++i;
            continue;
        }
        if (i >= chainChecked && (i == afterSelect || mayStartChain(i, begin))) {
            const Chain chain = chainAt(i, end);
            chainChecked = qMax(chain.end, i + 1);
            const QVector<int> cuts = textTerms(chain);
            const bool joinsTexts = !cuts.isEmpty();
            if (joinsTexts) {
                QStringList parts;
                // Each term is written by a write of its own. None of this chain's + signs is left
                // in it, so the same chain cannot come up again and the recursion ends.
                for (int k = 0; k + 1 < cuts.size(); ++k) {
                    const int from = nextSolid(tokens_, cuts[k] + 1);
                    parts << write(from, previousSolid(tokens_, cuts[k + 1]) + 1);
                }
                out += writeConcat(parts);
                i = chain.end;
                continue;
            }
        }
        const bool select = t.isWord("SELECT");
        out += writeToken(i, begin, end, limit);
        // After TOP 10 the token before the first column is a number, which mayStartChain would
        // refuse, so the index is remembered here.
        if (select) afterSelect = nextSolid(tokens_, i);
    }
    if (limit) {
        // LIMIT goes before the trailing blanks: SELECT TOP 1 x FROM t with a line break behind it
        // becomes SELECT x FROM t LIMIT 1 and then the break. Each write has its own limit, so a
        // subquery's stays inside its parentheses.
        int keep = out.size();
        while (keep > 0 && out.at(keep - 1).isSpace()) --keep;
        out = out.left(keep) + QStringLiteral(" LIMIT ") + *limit + out.mid(keep);
    }
    return out;
}

// Writes the solid token at i (with what belongs to it) and moves i past it.
QString QueryWriter::writeToken(int& i, int begin, int end, std::optional<QString>& limit) const {
    const Token& t = tokens_[i];
    if (t.isSymbol("(")) {
        const int close = matchingParenthesis(tokens_, i);
        if (close < 0 || close >= end) throw Untranslatable{QStringLiteral("a \"(\" is not closed")};
        const QString inner = write(i + 1, close);
        i = close + 1;
        return u'(' + inner + u')';
    }
    if (t.isWord("SELECT")) return writeSelect(i, end, limit);
    // LIMIT at the end would cut the combined result instead of the query that had the TOP.
    if (limit && (t.isWord("UNION") || t.isWord("EXCEPT") || t.isWord("INTERSECT")))
        throw Untranslatable{QStringLiteral("TOP in a query joined to another by %1").arg(t.text.toUpper())};
    if (startsCall(i, end)) {
        const int close = callAt(tokens_, i)->close;
        const QString call = writeCall(i, end);
        i = close + 1;
        return call;
    }
    ++i;
    switch (t.kind) {
    case TokenKind::Word:
        if (isKeyword(t)) return writeWord(t);
        return nameOfPart(i - 1, begin) + aliases_.value(i - 1);
    case TokenKind::Name:
        if (nextSolid(tokens_, i) < end && tokens_[nextSolid(tokens_, i)].isSymbol("("))
            throw Untranslatable{QStringLiteral("the function %1 is the database's own").arg(t.text)};
        return nameOfPart(i - 1, begin) + aliases_.value(i - 1);
    case TokenKind::String: {
        // SQL Server takes a text as a column alias: SELECT x AS 'Total'.
        const int before = previousSolid(tokens_, i - 1);
        if (before >= begin && tokens_[before].isWord("AS")) return quotedName(t.value, target_);
        // Built from value, not from the token's own text, so the quoting follows the target's
        // rules.
        return targetTextLiteral(t.value, target_);
    }
    case TokenKind::Parameter:
        throw Untranslatable{QStringLiteral("the parameter %1").arg(t.text)};
    case TokenKind::Date:
        throw Untranslatable{QStringLiteral("the date #%1#").arg(t.value)};
    case TokenKind::Symbol:
        if (t.isSymbol("#")) throw Untranslatable{QStringLiteral("a \"#\" that starts no date")};
        if (t.isSymbol("%") && target_ == ScriptTarget::Firebird)
            throw Untranslatable{QStringLiteral("Firebird has no % operator")};
        return t.text;
    default:
        return t.text;
    }
}

// A name as the target delimits it. A third part (Forms.Orders.OrderID) names something outside
// the database: an Access form, or a table of another database.
QString QueryWriter::nameOfPart(int index, int begin) const {
    const Token& t = tokens_[index];
    // Counts the parts to the left of this one, so the refusal comes when the third part is
    // reached; o.OrderID counts two and passes. preparedTsqlTokens has already taken away a
    // leading dbo.
    int before = previousSolid(tokens_, index);
    int parts = 1;
    while (before > begin && tokens_[before].isSymbol(".")) {
        const int part = previousSolid(tokens_, before);
        if (part < begin || !(tokens_[part].is(TokenKind::Word) || tokens_[part].is(TokenKind::Name))) break;
        ++parts;
        before = previousSolid(tokens_, part);
    }
    if (parts >= 3) throw Untranslatable{QStringLiteral("the name of three parts ending in %1, which names something outside the database").arg(t.text)};
    return quotedName(t.is(TokenKind::Name) ? t.value : t.text, target_);
}

void QueryWriter::nameDuplicateColumns(int begin, int end) {
    // The keys are token indexes in tokens_, and writeToken adds the alias right after the token
    // at that index. Entries join those of earlier calls; a call after write does not change text
    // already returned.
    const QHash<int, QString> names = repeatedColumnNames(tokens_, begin, end);
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        aliases_.insert(it.key(), QStringLiteral(" AS ") + quotedName(it.value(), target_));
}

QString QueryWriter::writeWord(const Token& token) const {
    for (const WordRule& rule : kWordRules) {
        if (!token.isWord(rule.word)) continue;
        switch (target_) {
        case ScriptTarget::PostgreSql: return QLatin1String(rule.postgres);
        case ScriptTarget::MySql: return QLatin1String(rule.mysql);
        case ScriptTarget::Firebird: return QLatin1String(rule.firebird);
        }
    }
    return token.text;
}

// SELECT [DISTINCT | ALL] [TOP n [PERCENT] [WITH TIES]]: the count goes to the end of the query
// as LIMIT, or right after SELECT as FIRST on Firebird; TOP 100 PERCENT limits nothing.
QString QueryWriter::writeSelect(int& i, int end, std::optional<QString>& limit) const {
    const QString select = tokens_[i].text;
    int at = nextSolid(tokens_, i + 1);
    QString quantifier;
    if (at < end && (tokens_[at].isWord("DISTINCT") || tokens_[at].isWord("ALL"))) {
        quantifier = tokens_[at].text;
        at = nextSolid(tokens_, at + 1);
    }
    if (at >= end || !tokens_[at].isWord("TOP")) {
        // Only SELECT is passed here: a DISTINCT or ALL behind it is still unwritten, and write
        // takes it as an ordinary keyword.
        ++i;
        return select;
    }
    int after = nextSolid(tokens_, at + 1);
    QString count;
    if (after < end && tokens_[after].isSymbol("(")) {
        const int close = matchingParenthesis(tokens_, after);
        if (close < 0 || close >= end) throw Untranslatable{QStringLiteral("TOP ( is not closed")};
        count = write(after + 1, close).trimmed();
        after = close + 1;
    } else if (after < end && tokens_[after].is(TokenKind::Number)) {
        count = tokens_[after].text;
        after += 1;
    } else {
        throw Untranslatable{QStringLiteral("TOP without a count")};
    }
    // next looks ahead over blanks while after stays behind the last token used, so the blank
    // before the first column is kept in the output.
    int next = nextSolid(tokens_, after);
    bool percent = false;
    if (next < end && tokens_[next].isWord("PERCENT")) {
        percent = true;
        after = next + 1;
        next = nextSolid(tokens_, after);
    }
    if (next < end && tokens_[next].isWord("WITH")) throw Untranslatable{QStringLiteral("TOP ... WITH TIES")};
    if (percent && count != QLatin1String("100"))
        throw Untranslatable{QStringLiteral("TOP %1 PERCENT").arg(count)};
    QString head = select;
    // SELECT DISTINCT TOP 5 a becomes SELECT FIRST 5 DISTINCT a on Firebird, where FIRST has to
    // precede DISTINCT; elsewhere the head is SELECT DISTINCT and write adds LIMIT 5.
    if (!percent && target_ == ScriptTarget::Firebird) head += QStringLiteral(" FIRST ") + count;
    else if (!percent) limit = count;
    if (!quantifier.isEmpty()) head += u' ' + quantifier;
    i = after;
    return head;
}

QString QueryWriter::writeConcat(const QStringList& parts) const {
    // In MySQL's default mode || is a logical OR. CONCAT gives null when a part is null, as SQL
    // Server's + does by default.
    if (target_ == ScriptTarget::MySql) return QStringLiteral("CONCAT(") + parts.join(QStringLiteral(", ")) + u')';
    return parts.join(QStringLiteral(" || "));
}

QString QueryWriter::writeCast(const QString& expression, int typeBegin, int typeEnd) const {
    int typeStop = 0;
    const std::optional<TsqlType> type = readTsqlType(tokens_, typeBegin, &typeStop);
    // typeStop is one past the type; unless the range ends there too, something was left unread
    // behind the type and the cast is refused.
    if (!type || previousSolid(tokens_, typeEnd) + 1 != typeStop)
        throw Untranslatable{QStringLiteral("a cast to a type this conversion does not know")};
    const std::optional<QString> written = castType(*type, target_);
    if (!written) throw Untranslatable{QStringLiteral("a cast to %1").arg(type->text())};
    return QStringLiteral("CAST(") + expression + QStringLiteral(" AS ") + *written + u')';
}

// a holds the arguments behind the date part: the date for DATEPART, number and date for DATEADD,
// start and end for DATEDIFF.
QString QueryWriter::writeDatePart(const QString& function, const QStringList& a, const QString& part) const {
    const auto unsupported = [&] {
        return Untranslatable{QStringLiteral("%1 with %2 on %3").arg(function, part, targetTitle(target_))};
    };
    if (function == QLatin1String("DATEPART")) {
        // SQL Server counts Sunday as 1 under its default US setting. DOW and Firebird's WEEKDAY
        // count it as 0, hence the + 1, while DAYOFWEEK already starts at 1.
        if (part == QLatin1String("WEEKDAY")) {
            if (target_ == ScriptTarget::PostgreSql) return QStringLiteral("CAST(EXTRACT(DOW FROM %1) + 1 AS INTEGER)").arg(a[0]);
            if (target_ == ScriptTarget::MySql) return QStringLiteral("DAYOFWEEK(%1)").arg(a[0]);
            return QStringLiteral("(EXTRACT(WEEKDAY FROM %1) + 1)").arg(a[0]);
        }
        QString unit = part;
        if (part == QLatin1String("DAYOFYEAR"))
            unit = target_ == ScriptTarget::PostgreSql ? QStringLiteral("DOY") : target_ == ScriptTarget::Firebird ? QStringLiteral("YEARDAY") : QString();
        if (unit.isEmpty() || (target_ == ScriptTarget::Firebird && part == QLatin1String("QUARTER"))) throw unsupported();
        if (target_ == ScriptTarget::PostgreSql) return QStringLiteral("CAST(EXTRACT(%1 FROM %2) AS INTEGER)").arg(unit, a[0]);
        return QStringLiteral("EXTRACT(%1 FROM %2)").arg(unit, a[0]);
    }
    if (function == QLatin1String("DATEADD")) {
        if (target_ == ScriptTarget::MySql) return QStringLiteral("TIMESTAMPADD(%1, %2, %3)").arg(part, a[0], a[1]);
        if (target_ == ScriptTarget::Firebird) return QStringLiteral("DATEADD(%1, %2, %3)").arg(part, a[0], a[1]);
        // PostgreSQL's interval text knows no quarter: DATEADD(quarter, 2, d) becomes (d + (2) *
        // INTERVAL '3 month'), six months. The inner parentheses keep a number such as n + 1
        // whole.
        if (part == QLatin1String("QUARTER")) return QStringLiteral("(%1 + (%2) * INTERVAL '3 month')").arg(a[1], a[0]);
        if (part == QLatin1String("WEEKDAY") || part == QLatin1String("DAYOFYEAR"))
            return QStringLiteral("(%1 + (%2) * INTERVAL '1 day')").arg(a[1], a[0]);
        return QStringLiteral("(%1 + (%2) * INTERVAL '1 %3')").arg(a[1], a[0], part.toLower());
    }
    // DATEDIFF
    if (target_ == ScriptTarget::MySql) return QStringLiteral("TIMESTAMPDIFF(%1, %2, %3)").arg(part, a[0], a[1]);
    if (target_ == ScriptTarget::Firebird) return QStringLiteral("DATEDIFF(%1, %2, %3)").arg(part, a[0], a[1]);
    // Subtracting dates gives whole days, and the casts drop the time first, so 23:00 to 01:00 the
    // next day counts 1, as SQL Server's DATEDIFF does.
    if (part == QLatin1String("DAY")) return QStringLiteral("(CAST(%2 AS DATE) - CAST(%1 AS DATE))").arg(a[0], a[1]);
    if (part == QLatin1String("YEAR"))
        return QStringLiteral("CAST(EXTRACT(YEAR FROM %2) - EXTRACT(YEAR FROM %1) AS INTEGER)").arg(a[0], a[1]);
    // Counts month changes, not full months: from 2023-11-30 to 2024-02-01 is 1 * 12 + 2 - 11 = 3.
    if (part == QLatin1String("MONTH"))
        return QStringLiteral("CAST((EXTRACT(YEAR FROM %2) - EXTRACT(YEAR FROM %1)) * 12 + EXTRACT(MONTH FROM %2) - "
                              "EXTRACT(MONTH FROM %1) AS INTEGER)")
            .arg(a[0], a[1]);
    throw unsupported();
}

QString QueryWriter::writeCall(int index, int end) const {
    const Call call = *callAt(tokens_, index);
    const Token& nameToken = tokens_[call.name];
    if (nameToken.is(TokenKind::Name))
        throw Untranslatable{QStringLiteral("the function %1 is the database's own").arg(nameToken.text)};
    const QString name = nameToken.text.toUpper();
    const auto argumentText = [&](int k) { return write(call.arguments[k].begin, call.arguments[k].end).trimmed(); };
    const int count = static_cast<int>(call.arguments.size());

    // AS is no comma, and the one in decimal(10, 2) lies in parentheses, so a CAST has a single
    // argument that is split at its last AS.
    if (name == QLatin1String("CAST") && count == 1) {
        const Call::Range& range = call.arguments[0];
        for (int i = range.end - 1; i > range.begin; --i) {
            if (!tokens_[i].isWord("AS")) continue;
            return writeCast(write(range.begin, previousSolid(tokens_, i) + 1).trimmed(), nextSolid(tokens_, i + 1), range.end);
        }
        throw Untranslatable{QStringLiteral("CAST without AS")};
    }
    if ((name == QLatin1String("CONVERT") || name == QLatin1String("TRY_CONVERT")) && count >= 2) {
        if (count > 2) throw Untranslatable{QStringLiteral("%1 with a style").arg(name)};
        // CONVERT names the type first and the value second, the reverse of CAST.
        return writeCast(argumentText(1), call.arguments[0].begin, call.arguments[0].end);
    }
    if ((name == QLatin1String("DATEADD") || name == QLatin1String("DATEDIFF") || name == QLatin1String("DATEPART")) &&
        count == (name == QLatin1String("DATEPART") ? 2 : 3)) {
        const Call::Range& first = call.arguments[0];
        if (first.end != first.begin + 1) throw Untranslatable{QStringLiteral("%1 without a date part").arg(name)};
        // The part is read from its token and not through write, which would delimit it as a
        // column name.
        const Token& part = tokens_[first.begin];
        QStringList rest;
        for (int k = 1; k < count; ++k) rest << argumentText(k);
        return writeDatePart(name, rest, datePartName(part.is(TokenKind::Name) ? part.value : part.text));
    }

    QStringList arguments;
    for (int k = 0; k < count; ++k) arguments << argumentText(k);
    // PostgreSQL's CONCAT skips nulls by itself, and so does MySQL's CONCAT_WS, where its CONCAT
    // would return null; on Firebird each argument gets its own COALESCE, since || with a null
    // gives null.
    if (name == QLatin1String("CONCAT")) {
        if (target_ == ScriptTarget::PostgreSql) return QStringLiteral("CONCAT(") + arguments.join(QStringLiteral(", ")) + u')';
        // SQL Server's CONCAT reads a null as an empty text.
        if (target_ == ScriptTarget::MySql) return QStringLiteral("CONCAT_WS('', ") + arguments.join(QStringLiteral(", ")) + u')';
        QStringList parts;
        for (const QString& argument : arguments) parts << QStringLiteral("COALESCE(%1, '')").arg(argument);
        return u'(' + parts.join(QStringLiteral(" || ")) + u')';
    }
    // No rule and a rule with a null pattern differ: the first goes on to kSameEverywhere, the
    // second stops with its own reason.
    if (const FunctionRule* rule = findFunctionRule(functionRules(target_), name, count)) {
        if (!rule->pattern) throw Untranslatable{QString::fromUtf8(rule->reason)};
        return renderPattern(rule->pattern, arguments);
    }
    if (inList(name, kSameEverywhere)) return name + u'(' + arguments.join(QStringLiteral(", ")) + u')';
    Q_UNUSED(end);
    throw Untranslatable{QStringLiteral("the function %1 with %2 arguments has no rule for %3")
                             .arg(nameToken.text)
                             .arg(count)
                             .arg(targetTitle(target_))};
}

}  // namespace qz7::sqltext
