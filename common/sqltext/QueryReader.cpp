/*
 * Reads the text of one SQL query in a given dialect into a tree by recursive descent, with
 * operator precedence deciding how expressions nest. The text is cut into tokens once, and a
 * cursor then walks the tokens that are not blank. Reading methods choose their path by looking
 * ahead, take tokens through one shared step and return the index of the node they built, so
 * children are stored before the node that holds them. A node's items are tokens or other nodes in
 * text order, and parts that need no understanding are kept token by token as opaque nodes.
 * Whatever cannot be read throws, and the outermost step turns that into a tree with a reason and
 * no root.
 */
#include "QueryReader.h"

#include <QSet>

namespace qz7::sqltext {

namespace {

// Deeper nesting than this is refused rather than read, so no text can exhaust the stack.
constexpr int kMaxNesting = 300;

// Thrown from any depth of the reading and caught only in Reader::run(), which copies the reason
// into the tree.
struct ReadStop {
    QString reason;
};

// Words that end an expression or a list: they never stand as a name or an alias.
const QSet<QString>& clauseWords() {
    // Kept in upper case because isWordIn() upper-cases the token before looking it up. Without
    // WHERE here, "FROM t WHERE x = 1" would read WHERE as an alias of t. A word of this list can
    // still name a function when "(" follows, as in LEFT(a, 3); wordPrimary() sees to that.
    static const QSet<QString> words{
        "SELECT", "FROM",   "WHERE",  "GROUP",  "HAVING", "ORDER",   "LIMIT", "OFFSET", "FETCH", "UNION",
        "EXCEPT", "INTERSECT", "MINUS", "INTO", "WINDOW", "ON",      "JOIN",  "INNER",  "LEFT",  "RIGHT",
        "FULL",   "CROSS",  "OUTER",  "NATURAL", "USING", "AND",     "OR",    "NOT",    "WHEN",  "THEN",
        "ELSE",   "END",    "ASC",    "DESC",   "AS",     "BY",      "APPLY", "PIVOT",  "IS",    "IN",
        "LIKE",   "BETWEEN", "ESCAPE", "XOR",   "EQV",    "IMP",     "MOD",   "DIV",    "ALIKE", "ILIKE",
        "GLOB",   "COLLATE", "DISTINCT", "DISTINCTROW", "NULLS", "ROWS", "ROW", "ONLY", "WITH", "SKIP",
        "CASE",   "TOP",    "PERCENT", "TIES", "OVER", "FILTER", "WITHIN"};
    return words;
}

// Matches only tokens of kind Word, so a token of kind Name passes as a name even if its text
// equals a keyword.
bool isWordIn(const Token& token, const QSet<QString>& words) {
    return token.is(TokenKind::Word) && words.contains(token.text.toUpper());
}

// Serves for one text only, since run() moves the tree out. Methods that begin with an unchecked
// take() rely on the caller having looked at the current token first.
class Reader {
public:
    Reader(const QString& text, SqlDialect dialect) {
        tree_.dialect = dialect;
        tree_.tokens = tokenize(text, dialect);
        // Blank tokens stay in tree_.tokens and are only left out of solid_, so a node's range
        // from first to last token still spans the blanks between its parts.
        for (int i = 0; i < tree_.tokens.size(); ++i)
            if (!tree_.tokens[i].isBlank()) solid_ << i;
        // peek() hands this token out past the end. Its kind is neither Word, Name nor Symbol, so
        // lookahead needs no bounds check of its own.
        end_.kind = TokenKind::Space;
    }

    QueryTree run() {
        try {
            refuseAccessKinds();
            tree_.root = statement();
        } catch (const ReadStop& stop) {
            tree_.reason = stop.reason;
            // Nodes finished before the stop remain in tree_.nodes, so root, not the number of
            // nodes, tells whether the reading succeeded.
            tree_.root = -1;
        }
        return std::move(tree_);
    }

private:
    SqlDialect dialect() const { return tree_.dialect; }
    bool access() const { return dialect() == SqlDialect::Access; }

    const Token& peek(int ahead = 0) const {
        const int at = pos_ + ahead;
        return at < solid_.size() ? tree_.tokens[solid_[at]] : end_;
    }
    bool atEnd() const { return pos_ >= solid_.size(); }
    bool word(const char* w, int ahead = 0) const { return peek(ahead).isWord(w); }
    bool symbol(const char* s, int ahead = 0) const { return peek(ahead).isSymbol(s); }
    // Whether the next token follows the current one with nothing between.
    bool touching() const { return pos_ + 1 < solid_.size() && solid_[pos_ + 1] == solid_[pos_] + 1; }

    [[noreturn]] void stop(const QString& reason) const { throw ReadStop{reason}; }
    // The position in the message is one more than the token's, so a token at position 0 is
    // reported as character 1.
    [[noreturn]] void unexpected() const {
        if (atEnd()) stop(QStringLiteral("the query ends too early"));
        stop(QStringLiteral("it cannot be read at '%1' (character %2)").arg(peek().text).arg(peek().position + 1));
    }

    // The one place where pos_ moves. Because each token passes through here, a text or name that
    // is not closed is refused wherever it stands. The result is an index into tree_.tokens, not
    // into solid_.
    int take() {
        if (atEnd()) unexpected();
        const Token& token = peek();
        if ((token.is(TokenKind::String) || token.is(TokenKind::Name)) && !token.closed)
            stop(token.is(TokenKind::String) ? QStringLiteral("a text is never closed")
                                             : QStringLiteral("a name is never closed"));
        return solid_[pos_++];
    }
    // Tests before taking, so on failure the cursor still stands on the offending token and the
    // message names it.
    int expectSymbol(const char* s) {
        if (!symbol(s)) unexpected();
        return take();
    }
    int expectWord(const char* w) {
        if (!word(w)) unexpected();
        return take();
    }

    // Items must be in text order and child nodes must exist already, since the token range is
    // copied from the first and last item. For "a+1" the nodes are 0 for a, 1 for the literal and
    // 2 for the sum, whose range runs from token 0 to token 2. An empty list of items gives the
    // range 0 to 0.
    int addNode(NodeKind kind, QVector<TreeItem> items) {
        TreeNode node;
        node.kind = kind;
        const auto firstOf = [&](const TreeItem& item) {
            return item.node ? tree_.nodes[item.index].firstToken : item.index;
        };
        const auto lastOf = [&](const TreeItem& item) {
            return item.node ? tree_.nodes[item.index].lastToken : item.index;
        };
        node.firstToken = items.isEmpty() ? 0 : firstOf(items.first());
        node.lastToken = items.isEmpty() ? 0 : lastOf(items.last());
        node.items = std::move(items);
        tree_.nodes << node;
        return static_cast<int>(tree_.nodes.size()) - 1;
    }

    // Held as a local by the methods through which the recursion passes: query(), source(),
    // expression() and primary(). A pair of parentheses in an expression costs two levels, one for
    // expression() and one for primary(): in SELECT ((1)) the literal is read at level 7. If the
    // constructor throws, the destructor does not run and depth_ stays raised, which does not
    // matter because the reading ends there.
    struct Depth {
        explicit Depth(int& depth) : depth_(depth) {
            if (++depth_ > kMaxNesting) throw ReadStop{QStringLiteral("it nests deeper than %1 levels").arg(kMaxNesting)};
        }
        ~Depth() { --depth_; }
        int& depth_;
    };

    // ---- statements and queries ----

    void refuseAccessKinds() {
        // Has to run before statement(), where branch() would refuse the same texts with the less
        // telling reason that they are no SELECT query.
        if (!access()) return;
        if (word("TRANSFORM")) stop(QStringLiteral("it is an Access crosstab query (TRANSFORM ... PIVOT)"));
        if (word("PARAMETERS")) stop(QStringLiteral("it is a parameter query (PARAMETERS)"));
    }

    // Builds the root. Several closing semicolons are accepted, but any token after them is
    // refused, so a second statement is not silently dropped.
    int statement() {
        QVector<TreeItem> items{{query(), true}};
        // Access's WITH OWNERACCESS OPTION is about the file's permissions, not the rows.
        if (access() && word("WITH") && word("OWNERACCESS", 1) && word("OPTION", 2))
            for (int i = 0; i < 3; ++i) items.append({take(), false});
        while (symbol(";")) items.append({take(), false});
        if (!atEnd()) unexpected();
        return addNode(NodeKind::Statement, items);
    }

    // ORDER BY and the row limit are read here and not in select(), so after a UNION they belong
    // to the combined result and not to its last branch.
    int query() {
        Depth depth(depth_);
        QVector<TreeItem> items{{setExpression(), true}};
        if (word("ORDER") && word("BY", 1)) items.append({orderBy(), true});
        if (startsLimit()) items.append({limit(), true});
        return addNode(NodeKind::Query, items);
    }

    bool startsSetOperator() const {
        return word("UNION") || word("EXCEPT") || word("INTERSECT") || word("MINUS");
    }

    // Each further operator takes all that was read so far as its left side: a UNION b EXCEPT c
    // becomes (a UNION b) EXCEPT c.
    int setExpression() {
        int left = branch();
        while (startsSetOperator()) {
            QVector<TreeItem> items{{left, true}, {take(), false}};
            if (word("ALL") || word("DISTINCT")) items.append({take(), false});
            items.append({branch(), true});
            left = addNode(NodeKind::SetOperation, items);
        }
        return left;
    }

    // A branch in parentheses may carry its own ORDER BY and limit, because subquery() reads a
    // whole query() between them.
    int branch() {
        if (symbol("(")) return subquery();
        if (word("SELECT")) return select();
        if (word("WITH")) stop(QStringLiteral("it starts with common table expressions (WITH)"));
        if (atEnd()) stop(QStringLiteral("it is empty"));
        stop(QStringLiteral("it is no SELECT query"));
    }

    int subquery() {
        QVector<TreeItem> items{{take(), false}};
        items.append({query(), true});
        items.append({expectSymbol(")"), false});
        return addNode(NodeKind::Subquery, items);
    }

    // The clauses are tried once each in their fixed order. One that stands out of order stays
    // unread and is refused by whoever continues: statement() at the outer level, or the expected
    // ")" of a subquery.
    int select() {
        QVector<TreeItem> items{{take(), false}};
        // Has to be tested before plain DISTINCT. Otherwise ON followed by "(" would pass for a
        // function call, and "DISTINCT ON (a) b" would read as a call ON(a) with the alias b.
        if (word("DISTINCT") && word("ON", 1)) {
            items.append({take(), false});
            items.append({take(), false});
            items.append({opaqueParentheses(), true});
        } else if (word("DISTINCT") || word("DISTINCTROW") || word("ALL")) {
            items.append({take(), false});
        }
        // FIRST counts rows only on Firebird; in Access, for instance, First(x) is an aggregate
        // function and has to reach the select list.
        if (word("TOP") || (dialect() == SqlDialect::Firebird && word("FIRST"))) items.append({top(), true});
        items.append({selectList(), true});
        if (word("INTO")) stop(QStringLiteral("it writes into a table (SELECT ... INTO)"));
        if (word("FROM")) items.append({from(), true});
        if (word("WHERE")) items.append({clause(NodeKind::Where, 1), true});
        if (word("GROUP") && word("BY", 1)) items.append({groupBy(), true});
        if (word("HAVING")) items.append({clause(NodeKind::Having, 1), true});
        if (word("WINDOW")) stop(QStringLiteral("it names windows (WINDOW)"));
        return addNode(NodeKind::Select, items);
    }

    // The counts are read with primary(), not expression(). In "TOP 5 * FROM t" an expression
    // would take the star as a multiplication and then fail at FROM; primary() stops after the 5.
    int top() {
        QVector<TreeItem> items{{take(), false}, {primary(), true}};
        if (word("PERCENT")) items.append({take(), false});
        if (word("WITH") && word("TIES", 1)) {
            items.append({take(), false});
            items.append({take(), false});
        }
        if (word("SKIP")) {
            items.append({take(), false});
            items.append({primary(), true});
        }
        return addNode(NodeKind::Top, items);
    }

    int selectList() {
        QVector<TreeItem> items{{selectItem(), true}};
        while (symbol(",")) {
            items.append({take(), false});
            items.append({selectItem(), true});
        }
        return addNode(NodeKind::SelectList, items);
    }

    int selectItem() {
        QVector<TreeItem> items{{symbol("*") ? star() : expression(0), true}};
        alias(items);
        return addNode(NodeKind::SelectItem, items);
    }

    // Adds to the caller's items, so the alias falls within the range of the caller's node. After
    // AS any word is accepted, even a clause word, and so is a text. Without AS only a Name or a
    // word outside clauseWords() counts, so in "SELECT a FROM t" FROM does not become the alias of
    // a.
    void alias(QVector<TreeItem>& items) {
        if (word("AS")) {
            items.append({take(), false});
            if (!peek().is(TokenKind::Word) && !peek().is(TokenKind::Name) && !peek().is(TokenKind::String))
                unexpected();
            items.append({take(), false});
            return;
        }
        const Token& next = peek();
        if (next.is(TokenKind::Name) || (next.is(TokenKind::Word) && !isWordIn(next, clauseWords())))
            items.append({take(), false});
    }

    // A clause of a keyword (or two) and one expression.
    int clause(NodeKind kind, int words) {
        QVector<TreeItem> items;
        for (int i = 0; i < words; ++i) items.append({take(), false});
        items.append({expression(0), true});
        return addNode(kind, items);
    }

    int groupBy() {
        QVector<TreeItem> items{{take(), false}, {take(), false}, {expression(0), true}};
        while (symbol(",")) {
            items.append({take(), false});
            items.append({expression(0), true});
        }
        // WITH is taken only together with ROLLUP, which leaves Access's WITH OWNERACCESS OPTION
        // for statement().
        if (word("WITH") && word("ROLLUP", 1)) {
            items.append({take(), false});
            items.append({take(), false});
        }
        return addNode(NodeKind::GroupBy, items);
    }

    int orderBy() {
        QVector<TreeItem> items{{take(), false}, {take(), false}, {orderItem(), true}};
        while (symbol(",")) {
            items.append({take(), false});
            items.append({orderItem(), true});
        }
        return addNode(NodeKind::OrderBy, items);
    }

    int orderItem() {
        QVector<TreeItem> items{{expression(0), true}};
        if (word("ASC") || word("DESC")) items.append({take(), false});
        if (word("NULLS") && (word("FIRST", 1) || word("LAST", 1))) {
            items.append({take(), false});
            items.append({take(), false});
        }
        return addNode(NodeKind::OrderItem, items);
    }

    bool startsLimit() const {
        return word("LIMIT") || word("OFFSET") || word("FETCH") ||
               (dialect() == SqlDialect::Firebird && word("ROWS"));
    }

    // LIMIT n [OFFSET m], LIMIT m, n, OFFSET m ROWS FETCH NEXT n ROWS ONLY, Firebird's ROWS n.
    int limit() {
        // Whatever the spelling, an offset ends up in a RowOffset node and a count in a RowCount
        // node. "LIMIT 20, 10" and "LIMIT 10 OFFSET 20" both give an offset of 20 and a count of
        // 10, only in a different order. The loop accepts the parts in either order, such as
        // OFFSET before FETCH.
        QVector<TreeItem> items;
        while (startsLimit()) {
            if (word("LIMIT")) {
                const int limitWord = take();
                // LIMIT ALL sets no bound, so it leaves two plain tokens and no RowCount node.
                const int first = word("ALL") ? take() : -1;
                const int value = first >= 0 ? -1 : expression(0);
                // With a comma the first number is the offset. LIMIT then stays an item of the
                // Limit node itself, since the word does not belong to the offset alone.
                if (first < 0 && symbol(",")) {
                    items.append({limitWord, false});
                    items.append({addNode(NodeKind::RowOffset, {{value, true}}), true});
                    items.append({take(), false});
                    items.append({addNode(NodeKind::RowCount, {{expression(0), true}}), true});
                } else if (first >= 0) {
                    items.append({limitWord, false});
                    items.append({first, false});
                } else {
                    items.append({addNode(NodeKind::RowCount, {{limitWord, false}, {value, true}}), true});
                }
            } else if (word("OFFSET")) {
                QVector<TreeItem> offset{{take(), false}, {expression(0), true}};
                // The word must be consumed here: on Firebird a ROWS left over would make
                // startsLimit() begin a new row count.
                if (word("ROW") || word("ROWS")) offset.append({take(), false});
                items.append({addNode(NodeKind::RowOffset, offset), true});
            } else if (word("FETCH")) {
                QVector<TreeItem> count{{take(), false}};
                if (word("FIRST") || word("NEXT")) count.append({take(), false});
                count.append({expression(0), true});
                for (const char* w : {"ROW", "ROWS", "ONLY"})
                    if (word(w)) count.append({take(), false});
                items.append({addNode(NodeKind::RowCount, count), true});
            } else {
                items.append({addNode(NodeKind::RowCount, {{take(), false}, {expression(0), true}}), true});
                // In Firebird's "ROWS 11 TO 20" the first number is the first row wanted and not a
                // count, so the RowCount node just added would be wrong.
                if (word("TO")) stop(QStringLiteral("its ROWS ... TO has an offset"));
            }
        }
        return addNode(NodeKind::Limit, items);
    }

    // ---- sources ----

    int from() {
        QVector<TreeItem> items{{take(), false}, {source(), true}};
        while (symbol(",")) {
            items.append({take(), false});
            items.append({source(), true});
        }
        return addNode(NodeKind::From, items);
    }

    // True only if JOIN or APPLY is really reached through join words; source() depends on that,
    // as it takes tokens until it meets one of the two. Four tokens are enough for the longest
    // form, NATURAL LEFT OUTER JOIN.
    bool startsJoin() const {
        for (int ahead = 0; ahead < 4; ++ahead) {
            const Token& token = peek(ahead);
            if (token.isWord("JOIN") || token.isWord("APPLY")) return true;
            static const QSet<QString> joinWords{"NATURAL", "INNER", "LEFT", "RIGHT", "FULL", "CROSS", "OUTER"};
            if (!isWordIn(token, joinWords)) return false;
        }
        return false;
    }

    // Joins nest to the left: "a JOIN b ON x JOIN c ON y" becomes a join of (a JOIN b) with c. The
    // condition is optional, as CROSS JOIN and NATURAL JOIN have none.
    int source() {
        Depth depth(depth_);
        int left = sourcePrimary();
        while (startsJoin()) {
            QVector<TreeItem> items{{left, true}};
            while (!word("JOIN") && !word("APPLY")) items.append({take(), false});
            items.append({take(), false});
            items.append({sourcePrimary(), true});
            if (word("ON")) {
                items.append({take(), false});
                items.append({expression(0), true});
            } else if (word("USING")) {
                items.append({take(), false});
                items.append({opaqueParentheses(), true});
            }
            left = addNode(NodeKind::Join, items);
        }
        return left;
    }

    // Wraps a table, a table function, a subquery or a join in parentheses in one TableSource
    // node, so that an alias and table hints are found in the same place for each of them.
    int sourcePrimary() {
        QVector<TreeItem> items;
        if (symbol("(") && (word("SELECT", 1) || word("WITH", 1) || symbol("(", 1))) {
            items.append({subqueryOrSource(), true});
        } else if (symbol("(")) {
            items.append({take(), false});
            items.append({source(), true});
            items.append({expectSymbol(")"), false});
        } else if (peek().is(TokenKind::Word) || peek().is(TokenKind::Name)) {
            // Stricter than wordPrimary(): a clause word is refused here even when "(" follows it.
            if (isWordIn(peek(), clauseWords())) unexpected();
            items.append({nameOrCall(), true});
        } else {
            unexpected();
        }
        alias(items);
        // The "(" is required so that WITH OWNERACCESS OPTION after the last table is not taken
        // for hints.
        if (word("WITH") && symbol("(", 1)) {  // table hints
            items.append({take(), false});
            items.append({opaqueParentheses(), true});
        }
        return addNode(NodeKind::TableSource, items);
    }

    // "((" opens either a query in parentheses or a join in parentheses: a query's "(" is
    // followed, after more "(", by SELECT.
    int subqueryOrSource() {
        // Counts the opening parentheses: for "((SELECT" it ends at 2, where SELECT is found. The
        // bound keeps the scan short on a long run of "("; such a text is refused by Depth in any
        // case.
        int ahead = 0;
        while (symbol("(", ahead) && ahead <= kMaxNesting) ++ahead;
        if (word("SELECT", ahead) || word("WITH", ahead)) return subquery();
        QVector<TreeItem> items{{take(), false}, {source(), true}, {expectSymbol(")"), false}};
        return addNode(NodeKind::TableSource, items);
    }

    // ---- expressions ----

    struct Infix {
        // A higher number binds tighter, and -1 means that the current token is no operator, which
        // ends the loop in expression(). The levels are 1 for OR, 2 for AND, 4 for comparisons and
        // tests, 5 for joining texts, 6 for sums, 7 for products, 9 for powers and 10 for "::" and
        // COLLATE. prefix() uses 8 for signs, between products and powers.
        int precedence = -1;
        NodeKind kind = NodeKind::Binary;
        int words = 1;  // tokens the operator takes
    };

    // Only looks and takes nothing. A leading NOT is counted as part of the operator, so NOT LIKE
    // has 2 words and NOT SIMILAR TO has 3.
    Infix infix() const {
        const Token& t = peek();
        const bool notBefore = t.isWord("NOT");
        const Token& op = notBefore ? peek(1) : t;
        const int words = notBefore ? 2 : 1;
        if (op.isWord("LIKE") || (access() && op.isWord("ALIKE")) ||
            (dialect() == SqlDialect::PostgreSql && op.isWord("ILIKE")) ||
            (dialect() == SqlDialect::Sqlite && op.isWord("GLOB")))
            return {4, NodeKind::Like, words};
        if (op.isWord("SIMILAR") && peek(words).isWord("TO")) return {4, NodeKind::Like, words + 1};
        if (op.isWord("BETWEEN")) return {4, NodeKind::Between, words};
        if (op.isWord("IN") && peek(words).isSymbol("(")) return {4, NodeKind::In, words};
        // A NOT that precedes none of the operators above is no infix operator. From here on the
        // tests look at the current token alone.
        if (notBefore) return {};
        if (t.isWord("OR") || (access() && (t.isWord("XOR") || t.isWord("EQV") || t.isWord("IMP")))) return {1};
        // MySQL reads "||" as OR by default, so this must come before the general "||" below,
        // which joins texts.
        if (dialect() == SqlDialect::MySql && t.isSymbol("||")) return {1};
        if (t.isWord("AND")) return {2};
        if (t.isWord("IS")) return {4, NodeKind::IsTest};
        for (const char* s : {"=", "<>", "!=", "<", ">", "<=", ">="})
            if (t.isSymbol(s)) return {4};
        // In Access "&" joins texts and binds looser than "+": "a & b + c" is a & (b + c).
        // Elsewhere it is a bit operator on the level of sums.
        if (access() && t.isSymbol("&")) return {5};
        if (t.isSymbol("||")) return {5};
        if (t.isSymbol("+") || t.isSymbol("-")) return {6};
        // PostgreSQL's "^" is left out because it means a power there; like Access's it falls
        // through to level 9, so "2 * 3 ^ 2" reads as 2 * (3 ^ 2).
        if (!access() && (t.isSymbol("&") || t.isSymbol("|") || (t.isSymbol("^") && dialect() != SqlDialect::PostgreSql)))
            return {6};
        if (t.isSymbol("*") || t.isSymbol("/") || t.isSymbol("%") || t.isWord("MOD") ||
            (access() && t.isSymbol("\\")) || (dialect() == SqlDialect::MySql && t.isWord("DIV")))
            return {7};
        if (t.isSymbol("^")) return {9};
        // The kind Cast tells expression() to call postfix(), also for COLLATE, since what follows
        // is a type or a name and not an operand.
        if (t.isSymbol("::") || t.isWord("COLLATE")) return {10, NodeKind::Cast};
        return {};
    }

    // Takes only operators of at least the given level and leaves looser ones to its caller. For
    // "a + b * c" the right side of "+" is read with minimum 7, so it takes "* c" as well; for "a
    // * b + c" the right side of "*" is read with minimum 8 and stops at "+", which this loop then
    // applies to the finished product.
    int expression(int minimum) {
        Depth depth(depth_);
        int left = prefix();
        for (Infix op = infix(); op.precedence >= 0 && op.precedence >= minimum; op = infix()) {
            // postfix() takes the operator itself, and the loop goes on with its result, so
            // "a::int::text" becomes a cast of a cast.
            if (op.kind == NodeKind::Cast) {
                left = postfix(left);
                continue;
            }
            QVector<TreeItem> items{{left, true}};
            for (int i = 0; i < op.words; ++i) items.append({take(), false});
            operands(op, items);
            left = addNode(op.kind, items);
        }
        return left;
    }

    // The operands after an operator's words.
    void operands(const Infix& op, QVector<TreeItem>& items) {
        switch (op.kind) {
        // Level 5 keeps the bounds from swallowing AND, which has level 2. In "x BETWEEN 1 AND 5
        // AND y" the first AND is expected here, and the second is left for the loop in
        // expression().
        case NodeKind::Between:
            items.append({expression(5), true});
            items.append({expectWord("AND"), false});
            items.append({expression(5), true});
            return;
        case NodeKind::Like:
            items.append({expression(5), true});
            if (word("ESCAPE")) {
                items.append({take(), false});
                items.append({expression(5), true});
            }
            return;
        // The "(" was already checked in infix(). The node depends on the content: a Subquery for
        // a SELECT, a List for (1, 2), but Parenthesized for a single value such as (1).
        case NodeKind::In:
            items.append({primary(), true});
            return;
        case NodeKind::IsTest:
            if (word("NOT")) items.append({take(), false});
            if (word("DISTINCT") && word("FROM", 1)) {
                items.append({take(), false});
                items.append({take(), false});
                items.append({expression(5), true});
                return;
            }
            // After IS and an optional NOT only these words or DISTINCT FROM are accepted; any
            // other value is refused.
            for (const char* w : {"NULL", "TRUE", "FALSE", "UNKNOWN"})
                if (word(w)) return items.append({take(), false});
            unexpected();
        default:
            // One level higher than the operator itself, which makes equal operators group to the
            // left: in "a - b - c" the right side stops before the second "-", giving (a - b) - c.
            items.append({expression(op.precedence + 1), true});
        }
    }

    // x::type and x COLLATE name.
    int postfix(int left) {
        // COLLATE gives a Binary node with its name as a plain token, and only "::" gives a Cast.
        // That Cast has three items (value, "::", type), while the one from cast() has six, so
        // code that reads Cast nodes must tell the two shapes apart.
        QVector<TreeItem> items{{left, true}};
        if (word("COLLATE")) {
            items.append({take(), false});
            items.append({take(), false});
            return addNode(NodeKind::Binary, items);
        }
        items.append({take(), false});
        items.append({typeName(false), true});
        return addNode(NodeKind::Cast, items);
    }

    // A type: its words and its "(...)". Within CAST(... AS type) it runs to the closing ")".
    int typeName(bool toClose) {
        // After "::" nothing marks the end of the type, so only these words may extend it:
        // "x::timestamp with time zone" is taken whole, while in "x::int n" the n is left to be
        // the alias.
        static const QSet<QString> continuing{"VARYING", "PRECISION", "WITH", "WITHOUT", "TIME", "ZONE",
                                              "UNSIGNED", "SIGNED", "INTEGER", "CHARACTER", "SET"};
        QVector<TreeItem> items;
        if (!peek().is(TokenKind::Word) && !peek().is(TokenKind::Name)) unexpected();
        items.append({take(), false});
        while (true) {
            // Tested before the words, so a size such as (10,2) becomes one Opaque node also when
            // everything up to the closing ")" is taken.
            if (symbol("(")) {
                items.append({opaqueParentheses(), true});
            } else if (symbol("[") && symbol("]", 1)) {
                items.append({take(), false});
                items.append({take(), false});
            } else if (isWordIn(peek(), continuing) || (toClose && !symbol(")") && !atEnd())) {
                items.append({take(), false});
            } else {
                break;
            }
        }
        return addNode(NodeKind::TypeName, items);
    }

    // A sign takes only powers along: "-a * b" is (-a) * b, but "-a ^ 2" is -(a ^ 2) where "^" is
    // a power. NOT reads from level 4, so "NOT a = b AND c" is (NOT (a = b)) AND c.
    int prefix() {
        const Token& t = peek();
        if (t.isSymbol("-") || t.isSymbol("+") || t.isSymbol("~"))
            return addNode(NodeKind::Unary, {{take(), false}, {expression(8), true}});
        if (t.isWord("NOT")) return addNode(NodeKind::Unary, {{take(), false}, {expression(4), true}});
        return primary();
    }

    // Reads a single operand and no operator after it. At the end of the text the kind is Space,
    // which leads to the default case and the message that the query ends too early.
    int primary() {
        Depth depth(depth_);
        const Token& t = peek();
        switch (t.kind) {
        case TokenKind::Number:
        case TokenKind::Date:
        case TokenKind::String:
            return addNode(NodeKind::Literal, {{take(), false}});
        case TokenKind::Parameter:
            return addNode(NodeKind::Parameter, {{take(), false}});
        case TokenKind::Name:
            return nameOrCall();
        case TokenKind::Word:
            return wordPrimary();
        case TokenKind::Symbol:
            if (t.isSymbol("(")) return parenthesized();
            if (t.isSymbol("*")) return star();
            [[fallthrough]];
        default:
            unexpected();
        }
    }

    int star() { return addNode(NodeKind::Star, {{take(), false}}); }

    // The order of the tests matters: literals and keywords with a form of their own come first,
    // and what is left is read as a name or a call.
    int wordPrimary() {
        const Token& t = peek();
        const bool call = symbol("(", 1);
        // A prefix counts only if the text follows it directly, as in N'abc'. Both tokens go into
        // one Literal; otherwise N would be read as a column and the text would be left over.
        if (touching() && peek(1).is(TokenKind::String) &&
            (t.isWord("N") || t.isWord("E") || t.isWord("X") || t.isWord("B") || t.text.startsWith(u'_'))) {
            const int prefixWord = take();
            return addNode(NodeKind::Literal, {{prefixWord, false}, {take(), false}});
        }
        if (t.isWord("NULL")) return addNode(NodeKind::Null, {{take(), false}});
        // A word such as TRUE or Access's Yes is still a name when it qualifies another one, as in
        // Yes.id, or when it is called.
        const bool qualifiedNext = symbol(".", 1) || (access() && symbol("!", 1));
        if ((t.isWord("TRUE") || t.isWord("FALSE") || (access() && (t.isWord("YES") || t.isWord("NO")))) && !call &&
            !qualifiedNext)
            return addNode(NodeKind::Boolean, {{take(), false}});
        if (t.isWord("CASE")) return caseExpression();
        if (t.isWord("CAST") && call) return cast();
        if ((t.isWord("EXISTS") || t.isWord("ANY") || t.isWord("SOME") || t.isWord("ALL")) && call)
            return addNode(NodeKind::Quantified, {{take(), false}, {parenthesized(), true}});
        // The value is read at level 8, so a "+" after the interval is not drawn into it. The unit
        // is optional: in "INTERVAL '1 day' FROM t" the clause word FROM is not taken as one.
        if (t.isWord("INTERVAL") && !call) {
            QVector<TreeItem> items{{take(), false}, {expression(8), true}};
            if (peek().is(TokenKind::Word) && !isWordIn(peek(), clauseWords())) items.append({take(), false});
            return addNode(NodeKind::Interval, items);
        }
        // This is what stops "SELECT a, FROM t" at FROM, while LEFT(a, 3) goes on as a call.
        if (isWordIn(t, clauseWords()) && !call) unexpected();
        return nameOrCall();
    }

    int nameOrCall() {
        QVector<TreeItem> items{{take(), false}};
        const Token& first = tree_.tokens[items.first().index];
        // A "." or "!" is taken only if a name or a star follows, and a star ends the name, as in
        // t.*.
        while ((symbol(".") || (access() && symbol("!"))) &&
               (peek(1).is(TokenKind::Word) || peek(1).is(TokenKind::Name) || peek(1).isSymbol("*"))) {
            // Tested inside the loop, so a table or column that is merely called Forms or Reports
            // is still read when nothing qualified follows it.
            if (access() && (first.value.compare(QLatin1String("Forms"), Qt::CaseInsensitive) == 0 ||
                             first.value.compare(QLatin1String("Reports"), Qt::CaseInsensitive) == 0))
                stop(QStringLiteral("it reads a value of an Access form or report ([%1]!...), a parameter")
                         .arg(first.value));
            items.append({take(), false});
            const bool all = symbol("*");
            items.append({take(), false});
            if (all) break;
        }
        // The name becomes a node of its own before it is known to be a call, so a qualified
        // function name such as dbo.f(x) is held whole as the first item of the Call.
        const int name = addNode(NodeKind::NameRef, items);
        if (!symbol("(")) return name;
        return call(name);
    }

    int call(int name) {
        QVector<TreeItem> items{{name, true}, {take(), false}};
        if (!symbol(")")) {
            if (word("DISTINCT") || word("ALL")) items.append({take(), false});
            items.append({argument(), true});
            while (symbol(",")) {
                items.append({take(), false});
                items.append({argument(), true});
            }
        }
        items.append({expectSymbol(")"), false});
        // Each clause is accepted once and in this order. GROUP is there for WITHIN GROUP (...),
        // and "OVER w" without parentheses gives an Opaque node of one token.
        for (const char* w : {"FILTER", "WITHIN", "OVER"}) {
            if (!word(w)) continue;
            items.append({take(), false});
            if (word("GROUP")) items.append({take(), false});
            items.append({symbol("(") ? opaqueParentheses() : addNode(NodeKind::Opaque, {{take(), false}}), true});
        }
        return addNode(NodeKind::Call, items);
    }

    // An argument: an expression, and the words some calls take after it, kept as written
    // (EXTRACT(YEAR FROM d), GROUP_CONCAT(a ORDER BY b SEPARATOR ',')).
    int argument() {
        // For EXTRACT(YEAR FROM d) the word YEAR is read as an expression and "FROM d" is added as
        // tokens. Such an Opaque node therefore starts with a child node, unlike those of
        // opaqueParentheses(), which hold tokens only.
        const int value = symbol("*") ? star() : expression(0);
        if (symbol(",") || symbol(")")) return value;
        QVector<TreeItem> items{{value, true}};
        opaqueUntilListEnd(items);
        return addNode(NodeKind::Opaque, items);
    }

    // Tokens as written up to the "," or ")" that ends the list they stand in.
    void opaqueUntilListEnd(QVector<TreeItem>& items) {
        // Commas within inner parentheses are taken, as in "ORDER BY f(b, c)". A ")" at depth 0
        // returns before it is counted, so depth cannot fall below 0, and the closing token is
        // left for the caller.
        int depth = 0;
        while (!atEnd()) {
            if (depth == 0 && (symbol(",") || symbol(")"))) return;
            if (symbol("(")) ++depth;
            if (symbol(")")) --depth;
            items.append({take(), false});
        }
        stop(QStringLiteral("a parenthesis is never closed"));
    }

    // "(" ... ")" kept as written.
    int opaqueParentheses() {
        // opaqueUntilListEnd() also stops at commas of this level, so they are taken here; "(10,
        // 2)" gives one flat node of five tokens.
        QVector<TreeItem> items{{expectSymbol("("), false}};
        opaqueUntilListEnd(items);
        while (symbol(",")) {
            items.append({take(), false});
            opaqueUntilListEnd(items);
        }
        items.append({expectSymbol(")"), false});
        return addNode(NodeKind::Opaque, items);
    }

    // The comma decides the kind: (1) is Parenthesized and (1, 2) is a List. Empty parentheses are
    // refused, because an expression must follow the "(".
    int parenthesized() {
        if (word("SELECT", 1) || word("WITH", 1)) return subquery();
        QVector<TreeItem> items{{take(), false}, {expression(0), true}};
        const bool list = symbol(",");
        while (symbol(",")) {
            items.append({take(), false});
            items.append({expression(0), true});
        }
        items.append({expectSymbol(")"), false});
        return addNode(list ? NodeKind::List : NodeKind::Parenthesized, items);
    }

    // An operand before the first WHEN is optional, but at least one WHEN is required. WHEN, THEN,
    // ELSE and END are no infix operators, so each part ends at them by itself.
    int caseExpression() {
        QVector<TreeItem> items{{take(), false}};
        if (!word("WHEN")) items.append({expression(0), true});
        if (!word("WHEN")) unexpected();
        while (word("WHEN")) {
            items.append({take(), false});
            items.append({expression(0), true});
            items.append({expectWord("THEN"), false});
            items.append({expression(0), true});
        }
        if (word("ELSE")) {
            items.append({take(), false});
            items.append({expression(0), true});
        }
        items.append({expectWord("END"), false});
        return addNode(NodeKind::Case, items);
    }

    int cast() {
        QVector<TreeItem> items{{take(), false}, {take(), false}, {expression(0), true}};
        items.append({expectWord("AS"), false});
        items.append({typeName(true), true});
        items.append({expectSymbol(")"), false});
        return addNode(NodeKind::Cast, items);
    }

    QueryTree tree_;
    // Indexes into tree_.tokens in rising order. Neighbours that differ by exactly 1 have no blank
    // between them, which is what touching() tests.
    QVector<int> solid_;
    // Counts in solid_, not in tree_.tokens; take() translates between the two.
    int pos_ = 0;
    int depth_ = 0;
    Token end_;
};

}  // namespace

// No ReadStop leaves this call. For a text that cannot be read the tree comes back with root -1
// and the reason set, so callers must check before they follow root.
QueryTree readQuery(const QString& text, SqlDialect dialect) { return Reader(text, dialect).run(); }

}  // namespace qz7::sqltext
