#include "QuerySources.h"

namespace qz7::sqltext {

namespace {

// Words that end a FROM list at its own depth.
bool endsFromList(const Token& token) {
    for (const char* word : {"WHERE", "GROUP", "ORDER", "HAVING", "UNION", "LIMIT", "SELECT", "EXCEPT", "INTERSECT"})
        if (token.isWord(word)) return true;
    return false;
}

// The name that starts at `at` after any opening parentheses (Access nests its joins), or
// empty when a subquery or nothing named stands there.
QString sourceAt(const Tokens& tokens, int at) {
    int i = nextSolid(tokens, at);
    while (i < tokens.size() && tokens[i].isSymbol("(")) i = nextSolid(tokens, i + 1);
    QString name;
    while (i < tokens.size() && (tokens[i].is(TokenKind::Word) || tokens[i].is(TokenKind::Name))) {
        if (tokens[i].isWord("SELECT")) return QString();
        name = tokens[i].value;
        const int dot = nextSolid(tokens, i + 1);
        if (dot >= tokens.size() || !(tokens[dot].isSymbol(".") || tokens[dot].isSymbol("!"))) break;
        i = nextSolid(tokens, dot + 1);
    }
    return name;
}

}  // namespace

QStringList querySources(const QString& query, SqlDialect dialect) {
    const Tokens tokens = tokenize(query, dialect);
    QStringList names;
    QVector<bool> inFromList{false};  // per parenthesis depth
    const auto read = [&](int after) {
        const QString name = sourceAt(tokens, after);
        if (!name.isEmpty()) names << name;
    };
    for (int i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        if (token.isSymbol("(")) {
            inFromList.append(false);
        } else if (token.isSymbol(")")) {
            if (inFromList.size() > 1) inFromList.removeLast();
        } else if (token.isWord("FROM")) {
            inFromList.last() = true;
            read(i + 1);
        } else if (token.isWord("JOIN")) {
            read(i + 1);
        } else if (token.isSymbol(",") && inFromList.last()) {
            read(i + 1);
        } else if (endsFromList(token)) {
            inFromList.last() = false;
        }
    }
    return names;
}

}  // namespace qz7::sqltext
