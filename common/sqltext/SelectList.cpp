#include "SelectList.h"

#include <QVector>

namespace qz7::sqltext {

namespace {

bool isName(const Token& token) { return token.is(TokenKind::Word) || token.is(TokenKind::Name); }
QString nameOf(const Token& token) { return token.is(TokenKind::Name) ? token.value : token.text; }

struct Item {
    int last = 0;
    QString name;       // the name the column comes out under
    QString qualified;  // Table.Column of an unaliased qualified name, else empty
};

// A bare word that is a value, not a column: Access's Yes/No and the others' TRUE/FALSE/NULL.
bool isValueWord(const Token& token) {
    for (const char* word : {"YES", "NO", "TRUE", "FALSE", "NULL"})
        if (token.isWord(word)) return true;
    return false;
}

// The name a select item comes out under: its alias, its column's name, or none for an
// expression without alias (whose name the server makes up).
QString outputName(const Tokens& tokens, int first, int last) {
    const int before = previousSolid(tokens, last);
    const bool aliased = before >= first && tokens[before].isWord("AS");
    const bool qualified = before > first && (tokens[before].isSymbol(".") || tokens[before].isSymbol("!"));
    const bool bare = first == last && !isValueWord(tokens[last]);
    return isName(tokens[last]) && (aliased || qualified || bare) ? nameOf(tokens[last]) : QString();
}

// One select item from its first to its last solid token.
Item itemOf(const Tokens& tokens, int first, int last) {
    Item item{last, outputName(tokens, first, last), QString()};
    const int dot = previousSolid(tokens, last);
    const int table = previousSolid(tokens, dot);
    if (table == first && isName(tokens[first]) && isName(tokens[last]) &&
        (tokens[dot].isSymbol(".") || tokens[dot].isSymbol("!")))
        item.qualified = nameOf(tokens[first]) + u'.' + item.name;
    return item;
}

QVector<Item> selectItems(const Tokens& tokens, int begin, int end) {
    QVector<Item> items;
    const int select = nextSolid(tokens, begin);
    if (select >= end || !tokens[select].isWord("SELECT")) return items;
    int from = select + 1;
    int depth = 0;
    for (int i = select + 1; i <= end; ++i) {
        const bool atEnd =
            i == end || (depth == 0 && (tokens[i].isSymbol(",") || tokens[i].isWord("FROM")));
        if (i < end && tokens[i].isSymbol("(")) ++depth;
        if (i < end && tokens[i].isSymbol(")")) --depth;
        if (!atEnd) continue;
        const int first = nextSolid(tokens, from);
        const int last = previousSolid(tokens, i);
        if (first <= last) items << itemOf(tokens, first, last);
        if (i == end || tokens[i].isWord("FROM")) break;
        from = i + 1;
    }
    return items;
}

}  // namespace

QHash<int, QString> repeatedColumnNames(const Tokens& tokens, int begin, int end) {
    const QVector<Item> items = selectItems(tokens, begin, end);
    QHash<QString, int> uses;
    for (const Item& item : items)
        if (!item.name.isEmpty()) ++uses[item.name.toUpper()];
    QHash<int, QString> names;
    for (const Item& item : items)
        if (!item.qualified.isEmpty() && uses.value(item.name.toUpper()) > 1)
            names.insert(item.last, item.qualified);
    return names;
}

}  // namespace qz7::sqltext
