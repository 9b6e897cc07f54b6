#pragma once

#include <QString>
#include <QVector>

#include "SqlTokens.h"

namespace qz7::sqltext {

// What a node of a query tree stands for. Each kind lists its items in the order written; items
// are tokens (as written) and child nodes.
enum class NodeKind {
    Statement,      // Query [WITH OWNERACCESS OPTION] [";"...]
    Query,          // body (Select, SetOperation or Subquery) [OrderBy] [Limit]
    Select,         // SELECT [DISTINCT | DISTINCTROW | ALL] [Top] SelectList [From] [Where] [GroupBy] [Having]
    SetOperation,   // branch UNION [ALL] | EXCEPT | INTERSECT | MINUS branch; a branch is a Select or Subquery
    Top,            // TOP count [PERCENT] [WITH TIES], or Firebird's FIRST count [SKIP offset]
    SelectList,     // SelectItem {"," SelectItem}
    SelectItem,     // expression [[AS] alias]
    From,           // FROM source {"," source}
    Join,           // source [NATURAL] [INNER | LEFT [OUTER] | ...] JOIN source [ON expression | USING (...)]
    TableSource,    // NameRef, Call or Subquery, [[AS] alias]; or "(" source ")"
    Where,          // WHERE expression
    GroupBy,        // GROUP BY expression {"," expression} [WITH ROLLUP]
    Having,         // HAVING expression
    OrderBy,        // ORDER BY OrderItem {"," OrderItem}
    OrderItem,      // expression [ASC | DESC] [NULLS FIRST | LAST]
    Limit,          // RowCount and RowOffset in the source's words: LIMIT, OFFSET, FETCH, ROWS
    RowCount,       // the words before the count, then the count
    RowOffset,      // the words before the offset, then the offset
    // expressions
    Literal,        // a text, number or Access date; a text may have its prefix (N'..', E'..')
    Boolean,        // TRUE / FALSE, and Access's Yes / No
    Null,           // NULL
    NameRef,        // name {("." | "!") name} [".*"]
    Star,           // *
    Parameter,      // ?, :name, @name
    Unary,          // ("-" | "+" | "~" | NOT) operand
    Binary,         // left operator right; the operator may be words: AND, OR, MOD, ...
    Like,           // left [NOT] LIKE | ALIKE | ILIKE | GLOB pattern [ESCAPE escape]
    Between,        // left [NOT] BETWEEN low AND high
    In,             // left [NOT] IN (Subquery | List)
    IsTest,         // left IS [NOT] NULL | TRUE | FALSE | DISTINCT FROM right
    Call,           // NameRef "(" [DISTINCT | ALL] argument {"," argument} ")" [OVER Opaque]
    Cast,           // CAST "(" expression AS TypeName ")", or PostgreSQL's expression :: TypeName
    TypeName,       // a type as written: words and their "(...)"
    Case,           // CASE [operand] WHEN .. THEN .. {WHEN .. THEN ..} [ELSE ..] END
    Parenthesized,  // "(" expression ")"
    List,           // "(" expression "," expression ... ")"
    Subquery,       // "(" Query ")"
    Quantified,     // EXISTS | ANY | ALL | SOME Subquery
    Interval,       // INTERVAL value [unit]
    Opaque,         // tokens kept as written: a window, the words of EXTRACT(year FROM d), ...
};

// A node's item: a token's index in QueryTree::tokens, or a child node.
struct TreeItem {
    int index = 0;
    bool node = false;
};

struct TreeNode {
    NodeKind kind = NodeKind::Opaque;
    QVector<TreeItem> items;
    int firstToken = 0;  // index of the node's first and last solid token
    int lastToken = 0;
};

// A query read into a tree. Blanks and comments are kept in `tokens`, so a writer can give each
// token the layout it had: the text between two solid tokens belongs to the second.
struct QueryTree {
    SqlDialect dialect = SqlDialect::SqlServer;
    Tokens tokens;            // every token of the text, blanks included
    QVector<TreeNode> nodes;  // nodes[root] is the Statement
    int root = -1;
    QString reason;           // why the text could not be read; empty when it was

    bool read() const { return reason.isEmpty(); }
    const TreeNode& node(int index) const { return nodes[index]; }
    // The node's n-th child node, or -1.
    int child(int node, int n) const;
    // The children of a node, in order.
    QVector<int> children(int node) const;
    // The blanks and comments written before the solid token at `index`.
    QString leadOf(int index) const;
    // The text after the last solid token.
    QString trail() const;
    // The node's first solid token (for a node: its own first token).
    const Token& firstTokenOf(int node) const { return tokens[nodes[node].firstToken]; }
};

}  // namespace qz7::sqltext
