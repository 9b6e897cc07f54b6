/*
 * Writes a query tree as T-SQL text, or gives the reason it cannot be written. It is one recursive
 * walk from the root: write() picks a handler by node kind, and the handler either copies its
 * items token by token or builds a new form from its children's text. What stands before a token
 * is its lead; a rewritten node puts its own lead in front and takes its operands without theirs.
 * A failure does not stop the walk: the first reason is kept, and run() drops the text at the end
 * if there is one.
 */
#include "TsqlWriter.h"

#include <QHash>

#include "AccessDateLiteral.h"
#include "AccessFormat.h"
#include "LikePattern.h"
#include "Quoting.h"
#include "SelectList.h"
#include "TsqlViewQuery.h"

namespace qz7::sqltext {

namespace {

QString bracketed(const QString& name) { return delimitedName(name, u'['); }

// Access interval letters of DatePart, DateAdd and DateDiff as T-SQL date parts.
QString accessIntervalPart(const QString& interval) {
    static const QHash<QString, QString> parts{
        {"yyyy", "year"}, {"q", "quarter"}, {"m", "month"}, {"y", "dayofyear"}, {"d", "day"},
        {"w", "weekday"}, {"ww", "week"},  {"h", "hour"},  {"n", "minute"},    {"s", "second"}};
    // An unknown letter gives an empty string, which the caller takes as a refusal. Minutes are
    // "n" because "m" is the month.
    return parts.value(interval.toLower());
}

// Operators of the source written another way in T-SQL: a pattern over {1} and {2}, or (no
// pattern) the reason T-SQL cannot keep the meaning.
struct OperatorRule {
    SqlDialect source;
    // Compared without regard to case; an operator of several words arrives with single blanks
    // between them.
    const char* op;
    const char* pattern;
    // A rule without a pattern has to set this. binary() passes it on unchecked, and an empty
    // reason would count as success in run().
    const char* reason = nullptr;
};

// The dialect belongs to the key because the same sign differs in meaning: ^ is a power in Access
// and PostgreSQL but a bitwise XOR in T-SQL, and || is a logical OR in MySQL. Null means there is
// no rule, and the operator is then copied.
const OperatorRule* operatorRule(SqlDialect source, const QString& op) {
    static const OperatorRule rules[] = {
        {SqlDialect::Access, "^", "POWER({1}, {2})"},
        {SqlDialect::Access, "MOD", "{1} % {2}"},
        {SqlDialect::Access, "\\", nullptr, "T-SQL has no integer division of rounded operands (\\)"},
        {SqlDialect::Access, "XOR", nullptr, "T-SQL has no logical XOR"},
        {SqlDialect::Access, "EQV", nullptr, "T-SQL has no logical EQV"},
        {SqlDialect::Access, "IMP", nullptr, "T-SQL has no logical IMP"},
        {SqlDialect::MySql, "||", "{1} OR {2}"},
        {SqlDialect::MySql, "MOD", "{1} % {2}"},
        {SqlDialect::MySql, "DIV", nullptr, "T-SQL has no integer division DIV"},
        {SqlDialect::PostgreSql, "^", "POWER({1}, {2})"},
    };
    for (const OperatorRule& rule : rules)
        if (rule.source == source && op.compare(QLatin1String(rule.op), Qt::CaseInsensitive) == 0) return &rule;
    return nullptr;
}

// MySQL is left out on purpose of its ||, which the rules above write as OR.
bool concatenates(SqlDialect source, const QString& op) {
    if (source == SqlDialect::Access) return op == QLatin1String("&");
    return op == QLatin1String("||") &&
           (source == SqlDialect::Sqlite || source == SqlDialect::PostgreSql || source == SqlDialect::Firebird);
}

// Serves one tree and one run, since the reason and the inserted texts are not reset. It holds the
// tree by reference, so the tree has to outlive it.
class TsqlWriter {
public:
    explicit TsqlWriter(const QueryTree& tree) : tree_(tree), source_(tree.dialect) {}

    TsqlQuery run() {
        if (!tree_.read()) return {QString(), tree_.reason};
        const QString text = write(tree_.root) + tree_.trail();
        // Looked at only after the walk, because a node at whatever depth may have failed. The
        // text written so far is dropped then.
        if (!reason_.isEmpty()) return {QString(), reason_};
        return {text, QString()};
    }

private:
    const TreeNode& node(int n) const { return tree_.node(n); }
    const Token& token(int index) const { return tree_.tokens[index]; }
    QString lead(int n) const { return tree_.leadOf(node(n).firstToken); }

    // Keeps the first reason and ignores later ones, so the message names the first obstacle met
    // in the walk.
    void fail(const QString& reason) {
        if (reason_.isEmpty()) reason_ = reason;
    }

    // Two pieces written side by side must not open a comment: a- -b, not a--b.
    static void append(QString& out, const QString& piece) {
        // A slash followed by a star is parted in the same way, as the two would open a block
        // comment. Only the seam is checked: the last character written against the first of the
        // new piece.
        if (!out.isEmpty() && !piece.isEmpty() &&
            ((out.endsWith(u'-') && piece.startsWith(u'-')) || (out.endsWith(u'/') && piece.startsWith(u'*'))))
            out += u' ';
        out += piece;
    }

    // The node's text without the blanks before it.
    QString bare(int n) {
        // The lead is cut from the finished text, so a handler has to start its result with its
        // own lead. Otherwise the text comes back whole, and blanks would turn up inside forms
        // such as CONCAT(a, b).
        const QString text = write(n);
        const QString before = lead(n);
        return text.startsWith(before) ? text.mid(before.size()) : text;
    }

    // A select met here, for example one not directly under a query node, gets no added TOP;
    // query() calls select() itself to pass one. Kinds without a case are copied in order, with
    // their tokens and children still translated.
    QString write(int n) {
        switch (node(n).kind) {
        case NodeKind::Statement: return statement(n);
        case NodeKind::Query: return query(n);
        case NodeKind::Select: return select(n, QString());
        case NodeKind::Top: return top(n);
        case NodeKind::Call: return call(n);
        case NodeKind::Binary: return binary(n);
        case NodeKind::Like: return like(n);
        case NodeKind::Cast: return cast(n);
        case NodeKind::Literal: return literal(n);
        case NodeKind::Boolean: return booleanValue(n);
        case NodeKind::Parameter: return parameter(n);
        case NodeKind::Interval: return refuse(n, QStringLiteral("T-SQL has no INTERVAL values"));
        case NodeKind::IsTest: return isTest(n);
        case NodeKind::Join: return join(n);
        default: return items(n);
        }
    }

    // The node as written, each token in T-SQL's spelling.
    QString items(int n, int from = 0) {
        QString out;
        const QVector<TreeItem>& list = node(n).items;
        for (int i = from; i < list.size(); ++i) append(out, item(list[i]));
        return out;
    }

    QString item(const TreeItem& item) { return item.node ? write(item.index) : tokenWithLead(item.index); }

    // The inserted text is empty except behind tokens that select() has marked, so it has to be
    // marked before the token is written.
    QString tokenWithLead(int index) { return tree_.leadOf(index) + tokenText(index) + inserts_.value(index); }

    // Lets a handler fail and return in one statement. The lead it gives back is a filler, as
    // run() drops the whole text once a reason is set.
    QString refuse(int n, const QString& reason) {
        fail(reason);
        return lead(n);
    }

    QString tokenText(int index) {
        const Token& t = token(index);
        switch (t.kind) {
        case TokenKind::Word:
            // SQL Server 2012 has no CURRENT_DATE. CURRENT_TIMESTAMP exists there and stays as
            // written.
            if (t.isWord("CURRENT_DATE") && source_ != SqlDialect::SqlServer)
                return QStringLiteral("CAST(GETDATE() AS DATE)");
            return t.text;
        case TokenKind::Name:
            return t.delimiter == u'[' ? t.text : bracketed(t.value);
        case TokenKind::String:
            // A MySQL text may hold backslash escapes, which T-SQL would read as plain characters,
            // so it is written anew from its value. The same goes for texts in other quotes, such
            // as Access's "...".
            if (t.delimiter == u'\'' && source_ != SqlDialect::MySql) return t.text;
            return textLiteral(t.value);
        case TokenKind::Date:
            return dateLiteral(t);
        case TokenKind::Symbol:
            if (source_ == SqlDialect::Access && t.isSymbol("!")) return QStringLiteral(".");
            return t.text;
        default:
            return t.text;
        }
    }

    QString dateLiteral(const Token& t) {
        const std::optional<AccessDate> date = readAccessDate(t.value);
        if (!date) {
            fail(QStringLiteral("the date %1 cannot be read").arg(t.text));
            return t.text;
        }
        // SQL Server reads both forms alike under every language and DATEFORMAT setting.
        // #12/31/2020# becomes '20201231', and #3/4/2021 5:06:07 PM# becomes
        // '2021-03-04T17:06:07'.
        const QString format = date->hasTime ? QStringLiteral("yyyy-MM-ddTHH:mm:ss") : QStringLiteral("yyyyMMdd");
        return u'\'' + date->value.toString(format) + u'\'';
    }

    // ---- queries ----

    // The ";" and Access's WITH OWNERACCESS OPTION go; what stands before them stays.
    QString statement(int n) {
        QString out;
        for (const TreeItem& i : node(n).items) {
            // Other tokens directly under the statement are left out together with their lead;
            // child nodes are written.
            if (i.node) append(out, write(i.index));
            else if (token(i.index).isSymbol(";")) out += tree_.leadOf(i.index);
        }
        return out;
    }

    // Looks at direct children only, so a TOP inside a subquery is not taken for the select's own.
    // Gives -1 when there is none.
    int childOfKind(int n, NodeKind kind) const {
        for (int c : tree_.children(n))
            if (node(c).kind == kind) return c;
        return -1;
    }

    // The row count of a LIMIT as T-SQL's TOP takes it, or empty when there is none.
    QString rowCount(int limit) {
        // An empty result means no limit or a failure; in the second case the reason is already
        // set and the query is refused anyway.
        if (limit < 0) return QString();
        if (childOfKind(limit, NodeKind::RowOffset) >= 0) {
            fail(QStringLiteral("its LIMIT has an offset"));
            return QString();
        }
        const int count = childOfKind(limit, NodeKind::RowCount);
        if (count < 0) return QString();
        const int value = tree_.child(count, 0);
        // TOP without parentheses takes a plain number, so LIMIT 10 passes while an expression or
        // a parameter is refused.
        if (node(value).kind != NodeKind::Literal || !token(node(value).firstToken).is(TokenKind::Number)) {
            fail(QStringLiteral("its LIMIT is no plain row count"));
            return QString();
        }
        return token(node(value).firstToken).text;
    }

    // SQL Server takes ORDER BY in a view only with TOP. A LIMIT becomes TOP on the select it
    // limits; over a union that is a select of the whole union.
    QString query(int n) {
        // The first child is the body: a single select, or a union of several.
        const int body = tree_.child(n, 0);
        const int orderBy = childOfKind(n, NodeKind::OrderBy);
        const int limit = childOfKind(n, NodeKind::Limit);
        const QString count = rowCount(limit);
        const QString order = orderBy >= 0 ? write(orderBy) : QString();
        if (node(body).kind == NodeKind::Select) {
            const bool hasTop = childOfKind(body, NodeKind::Top) >= 0;
            if (hasTop && !count.isEmpty()) fail(QStringLiteral("it has both TOP and LIMIT"));
            QString top;
            if (!count.isEmpty()) top = QStringLiteral(" TOP ") + count;
            else if (orderBy >= 0 && !hasTop) top = QStringLiteral(" TOP 100 PERCENT");
            return select(body, top) + order;
        }
        if (count.isEmpty()) return write(body);  // no place for an order over a union in a view
        // For a union of A and B with ORDER BY x LIMIT 5 this gives SELECT TOP 5 * FROM (A UNION
        // B) AS [q] ORDER BY x. The alias is needed because T-SQL takes no derived table without a
        // name.
        return lead(body) + QStringLiteral("SELECT TOP ") + count + QStringLiteral(" * FROM (") + bare(body) +
               QStringLiteral(") AS [q]") + order;
    }

    // A select, with `top` written after SELECT and its DISTINCT or ALL. Access's DISTINCTROW is
    // SQL Server's plain SELECT.
    QString select(int n, const QString& top) {
        if (tree_.children(n).isEmpty()) return items(n);
        const TreeNode& s = node(n);
        // The columns of a view need distinct names, so a repeated one gets an alias behind its
        // token. The map is keyed by token index and has to be filled before the loop below writes
        // those tokens. The end of the range is exclusive, hence the + 1.
        const QHash<int, QString> repeated = repeatedColumnNames(tree_.tokens, s.firstToken, s.lastToken + 1);
        for (auto it = repeated.cbegin(); it != repeated.cend(); ++it)
            inserts_[it.key()] = QStringLiteral(" AS ") + bracketed(it.value());
        QString out;
        bool topWritten = false;
        for (const TreeItem& i : s.items) {
            if (!i.node && token(i.index).isWord("DISTINCTROW")) continue;
            if (!i.node && token(i.index).isWord("ON")) fail(QStringLiteral("T-SQL has no DISTINCT ON"));
            // DISTINCT and ALL are tokens of the select itself, so the first child node marks the
            // place behind them: SELECT DISTINCT TOP 10 a, the order T-SQL demands.
            if (i.node && !topWritten) {
                out += top;
                topWritten = true;
            }
            append(out, item(i));
        }
        return out;
    }

    // Firebird's FIRST n is TOP n; its SKIP has no place in a view.
    QString top(int n) {
        const Token& first = token(node(n).firstToken);
        // TOP written as such is copied; only the node that starts with FIRST is rebuilt.
        if (!first.isWord("FIRST")) return items(n);
        if (tree_.child(n, 1) >= 0) fail(QStringLiteral("its FIRST ... SKIP has an offset"));
        // write() rather than bare(), because the count's lead is the blank after TOP: FIRST 10
        // becomes TOP 10.
        return lead(n) + QStringLiteral("TOP") + write(tree_.child(n, 0));
    }

    QString join(int n) {
        // Only the join's own words are checked here. A join nested in it is checked when items()
        // writes that node.
        for (const TreeItem& i : node(n).items) {
            if (i.node) continue;
            if (token(i.index).isWord("USING")) fail(QStringLiteral("T-SQL has no JOIN ... USING"));
            if (token(i.index).isWord("NATURAL")) fail(QStringLiteral("T-SQL has no NATURAL JOIN"));
        }
        return items(n);
    }

    // ---- expressions ----

    QString literal(int n) {
        const TreeNode& l = node(n);
        if (l.items.size() == 1 || source_ == SqlDialect::SqlServer) return items(n);
        const Token& text = token(l.lastToken);  // N'..', E'..', _utf8mb4'..'
        // N marks a Unicode text in T-SQL too and is kept. Other prefixes have no meaning there
        // and go, so _utf8mb4'abc' becomes 'abc'; the value is already free of their escapes.
        return lead(n) + (token(l.firstToken).isWord("N") ? QStringLiteral("N") : QString()) + textLiteral(text.value);
    }

    QString booleanValue(int n) {
        if (source_ == SqlDialect::SqlServer) return items(n);
        const QString word = token(node(n).firstToken).text.toUpper();
        // T-SQL has no literals for true and false, so BIT's numbers stand in. Words other than
        // YES and TRUE give 0.
        return lead(n) + (word == QLatin1String("YES") || word == QLatin1String("TRUE") ? QStringLiteral("1")
                                                                                        : QStringLiteral("0"));
    }

    QString parameter(int n) {
        // A view in SQL Server cannot take parameters, so there would be nothing to supply the
        // value.
        if (source_ != SqlDialect::SqlServer)
            fail(QStringLiteral("it takes the parameter %1").arg(token(node(n).firstToken).text));
        return items(n);
    }

    QString isTest(int n) {
        const Token& last = token(node(n).lastToken);
        // IS NULL and IS NOT NULL end in NULL and have no second operand, so they pass. IS TRUE
        // fails on its last word, and a test with a second operand fails on that operand.
        if (tree_.child(n, 1) >= 0 || !last.isWord("NULL"))
            fail(QStringLiteral("T-SQL has no IS %1").arg(last.text.toUpper()));
        return items(n);
    }

    // The operator's tokens between a binary node's operands, as one text.
    QString operatorOf(int n) const {
        QStringList words;
        for (const TreeItem& i : node(n).items)
            if (!i.node) words << token(i.index).text;
        return words.join(u' ');
    }

    // Concatenation is tried before the rules, since it gathers a whole chain and not just two
    // operands. An operator with no rule is copied, with its operands translated.
    QString binary(int n) {
        if (source_ == SqlDialect::SqlServer) return items(n);
        const QString op = operatorOf(n);
        if (concatenates(source_, op)) return concatenation(n, op);
        const OperatorRule* rule = operatorRule(source_, op);
        if (!rule) return items(n);
        if (!rule->pattern) return refuse(n, QString::fromUtf8(rule->reason));
        // The operands go in without their leads because the pattern brings its own blanks: 2 ^ 3
        // becomes POWER(2, 3).
        return lead(n) + renderPattern(rule->pattern, {bare(tree_.child(n, 0)), bare(tree_.child(n, 1))});
    }

    // a & b & c as CONCAT(a, b, c): NULL as empty, as Access has it.
    QString concatenation(int n, const QString& op) {
        QVector<int> operands;
        collectOperands(n, op, operands);
        QStringList texts;
        for (int operand : operands) texts << bare(operand);
        return lead(n) + QStringLiteral("CONCAT(") + texts.join(QStringLiteral(", ")) + u')';
    }

    void collectOperands(int n, const QString& op, QVector<int>& operands) const {
        for (int c : tree_.children(n)) {
            // Goes down only into nodes with the same operator, which keeps the operands in source
            // order. In a & b + 1 & c the sum binds tighter, so the operands are a, b + 1 and c.
            if (node(c).kind == NodeKind::Binary && operatorOf(c) == op) collectOperands(c, op, operands);
            else operands << c;
        }
    }

    // LIKE with the source's wildcards written as T-SQL's.
    QString like(int n) {
        if (source_ == SqlDialect::SqlServer) return items(n);
        const int subject = tree_.child(n, 0);
        const int patternNode = tree_.child(n, 1);
        const int escapeNode = tree_.child(n, 2);
        QString out = write(subject);
        QString op;  // NOT LIKE, ALIKE, ... with the blanks before each word
        const QVector<TreeItem>& list = node(n).items;
        // Item 0 is the subject, and the words run up to the next node, the pattern.
        for (int i = 1; i < list.size() && !list[i].node; ++i)
            op += tree_.leadOf(list[i].index) + token(list[i].index).text.toUpper();
        // Access's ALIKE uses the standard wildcards % and _, so only a plain LIKE, with or
        // without NOT, is read with Access's own.
        const bool accessLike = source_ == SqlDialect::Access && op.trimmed().section(u' ', -1) == QLatin1String("LIKE");
        if (op.contains(QLatin1String("GLOB")) || op.contains(QLatin1String("SIMILAR")))
            return refuse(n, QStringLiteral("T-SQL has no %1 patterns").arg(op.trimmed()));
        // T-SQL's LIKE takes its case sensitivity from the collation, so it has no separate word
        // for ILIKE.
        op.replace(QLatin1String("ALIKE"), QLatin1String("LIKE")).replace(QLatin1String("ILIKE"), QLatin1String("LIKE"));
        const std::optional<QString> text = plainText(patternNode);
        const std::optional<QString> escape = escapeNode >= 0 ? plainText(escapeNode) : std::optional<QString>();
        // A pattern that is no literal cannot be converted here. The standard % and _ mean the
        // same in T-SQL, so it is copied there, while Access's * and ? would be taken as plain
        // characters.
        if (!text || (escapeNode >= 0 && (!escape || escape->size() != 1))) {
            if (accessLike) return refuse(n, QStringLiteral("its Like pattern is computed, and T-SQL reads wildcards differently"));
            return items(n);
        }
        // PostgreSQL and MySQL treat a backslash as the escape even without an ESCAPE clause:
        // '50\%' matches the text 50%. For the others the null character stands for no escape.
        const QChar defaultEscape =
            source_ == SqlDialect::PostgreSql || source_ == SqlDialect::MySql ? QChar(u'\\') : QChar();
        const LikePattern pattern = accessLike ? readAccessLike(*text)
                                               : readStandardLike(*text, escape ? escape->at(0) : defaultEscape);
        if (!pattern.reason.isEmpty()) return refuse(n, pattern.reason);
        // The ESCAPE clause is not written again, as the pattern has been read with it and is
        // spelled anew for T-SQL.
        return out + op + tree_.leadOf(node(patternNode).firstToken) + textLiteral(tsqlLikePattern(pattern));
    }

    // The value of a node that is one text literal.
    std::optional<QString> plainText(int n) const {
        const TreeNode& l = node(n);
        // Checks the last token, so a text with a prefix such as N'...' counts too. Numbers and
        // other literals give nothing.
        if (l.kind != NodeKind::Literal || !token(l.lastToken).is(TokenKind::String)) return std::nullopt;
        return token(l.lastToken).value;
    }

    // CAST(x AS type) and x::type, with the type named as T-SQL names it.
    QString cast(int n) {
        if (source_ == SqlDialect::SqlServer) return items(n);
        const int operand = tree_.child(n, 0);
        const int type = tree_.child(n, 1);
        if (type < 0) return items(n);  // x COLLATE name
        QStringList words;
        QString arguments;
        for (const TreeItem& i : node(type).items) {
            // The child node of a type is its parenthesised part. x::character varying(20) yields
            // the words "character varying" and the arguments "(20)", and so CAST(x AS
            // NVARCHAR(20)).
            if (i.node) arguments = bareTokens(i.index);
            else if (token(i.index).is(TokenKind::Word)) words << token(i.index).value;
        }
        const QString target = tsqlTypeName(words.join(u' '), arguments);
        if (target.isEmpty()) fail(QStringLiteral("T-SQL has no type %1%2").arg(words.join(u' '), arguments));
        return lead(n) + QStringLiteral("CAST(") + bare(operand) + QStringLiteral(" AS ") + target + u')';
    }

    // A node's tokens as written in the source.
    QString bareTokens(int n) const {
        QString out;
        for (int i = node(n).firstToken; i <= node(n).lastToken; ++i) out += token(i).text;
        return out;
    }

    // ---- calls ----

    QVector<int> arguments(int n) const {
        QVector<int> list;
        const QVector<TreeItem>& items = node(n).items;
        // Items 0 and 1 are the name and the opening parenthesis. Commas and DISTINCT are tokens,
        // not nodes, and are passed over; the closing parenthesis ends the list, so nothing behind
        // it is taken as an argument.
        for (int i = 2; i < items.size(); ++i) {
            if (!items[i].node && token(items[i].index).isSymbol(")")) break;
            if (items[i].node) list << items[i].index;
        }
        return list;
    }

    bool hasQuantifier(int n) const {
        // The item after the opening parenthesis is a token when a quantifier stands there, and a
        // node when it is the first argument.
        const TreeItem& third = node(n).items.value(2);
        return !third.node && (token(third.index).isWord("DISTINCT") || token(third.index).isWord("ALL"));
    }

    QString call(int n) {
        if (source_ == SqlDialect::SqlServer) return items(n);
        const int nameNode = tree_.child(n, 0);
        const QString name = token(node(nameNode).lastToken).value;
        const QVector<int> args = arguments(n);
        // A name of several parts, such as one with a schema, could share its last part with a
        // built-in function, so it is refused before the tables are asked.
        if (node(nameNode).items.size() > 1)
            return refuse(n, QStringLiteral("T-SQL has no function %1").arg(bareTokens(nameNode)));
        if (std::optional<QString> special = specialCall(n, name, args)) return *special;
        const int count = static_cast<int>(args.size());
        if (const FunctionRule* rule = findFunctionRule(tsqlFunctionRules(source_), name, count)) {
            if (!rule->pattern) return refuse(n, QStringLiteral("%1: %2").arg(name, QString::fromUtf8(rule->reason)));
            // The patterns have no place for a quantifier. Written through one, StDev(DISTINCT x)
            // would lose its DISTINCT and give another result.
            if (hasQuantifier(n)) return refuse(n, QStringLiteral("%1 takes DISTINCT or ALL").arg(name));
            QStringList texts;
            for (int a : args) texts << bare(a);
            return lead(n) + renderPattern(rule->pattern, texts);
        }
        if (tsqlSameFunctions(source_).contains(name, Qt::CaseInsensitive)) return items(n);
        // A function in neither table is refused, not copied, as nothing shows that T-SQL knows it
        // or means the same by it.
        return refuse(n, QStringLiteral("T-SQL has no function %1 with %2 argument(s)").arg(name).arg(count));
    }

    // Access calls whose arguments are rewritten, not only moved: date parts and formats.
    std::optional<QString> specialCall(int n, const QString& name, const QVector<int>& args) {
        // Nothing returned means the call is not special and goes on to the tables; a refusal does
        // return a text, which ends the call there.
        if (source_ != SqlDialect::Access) return std::nullopt;
        const int count = static_cast<int>(args.size());
        const auto is = [&](const char* other) { return name.compare(QLatin1String(other), Qt::CaseInsensitive) == 0; };
        // The optional arguments for the first day and week are not covered: with them the count
        // differs, the call falls through, and as neither Access table lists these names it is
        // refused.
        if ((is("DatePart") && count == 2) || (is("DateAdd") && count == 3) || (is("DateDiff") && count == 3)) {
            // T-SQL takes the date part as a bare word, not as a value, so the interval has to be
            // known now: DateAdd("m", 1, d) becomes DATEADD(month, 1, d).
            const std::optional<QString> interval = plainText(args[0]);
            const QString part = interval ? accessIntervalPart(*interval) : QString();
            if (part.isEmpty()) return refuse(n, QStringLiteral("%1 takes an interval T-SQL cannot name").arg(name));
            QStringList texts{part};
            for (int a = 1; a < count; ++a) texts << bare(args[a]);
            return lead(n) + name.toUpper() + u'(' + texts.join(QStringLiteral(", ")) + u')';
        }
        if (is("Format") && count == 2) return format(n, args);
        return std::nullopt;
    }

    QString format(int n, const QVector<int>& args) {
        const std::optional<QString> access = plainText(args[1]);
        if (!access) return refuse(n, QStringLiteral("Format takes a computed format T-SQL cannot read"));
        const NetFormat net = netFormatOf(*access);
        if (!net.reason.isEmpty()) return refuse(n, net.reason);
        const QString value = bare(args[0]);
        // A format made of two words picks one by whether the value is zero. With no ELSE, a NULL
        // value matches neither branch and stays NULL. Giving arg() the three texts at once fills
        // the places in one pass, so a %2 inside the value itself is not replaced.
        if (net.words())
            return lead(n) + QStringLiteral("CASE WHEN %1 <> 0 THEN %2 WHEN %1 = 0 THEN %3 END")
                                 .arg(value, textLiteral(net.whenTrue), textLiteral(net.whenFalse));
        return lead(n) + QStringLiteral("FORMAT(") + value + QStringLiteral(", ") + textLiteral(net.pattern) + u')';
    }

    const QueryTree& tree_;
    const SqlDialect source_;
    // Keyed by token index; select() fills it and tokenWithLead() reads it.
    QHash<int, QString> inserts_;  // text written after a token: a repeated column's new name
    // Empty as long as nothing has failed.
    QString reason_;
};

}  // namespace

TsqlQuery writeTsql(const QueryTree& tree) { return TsqlWriter(tree).run(); }

}  // namespace qz7::sqltext
