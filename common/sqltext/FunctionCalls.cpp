/*
 * Finds function calls in a token list and rewrites them by rule. callAt locates a call and the
 * bounds of its arguments, findFunctionRule picks a rule by name and argument count, and
 * renderPattern puts the argument texts into the rule's pattern. Positions are token indexes, so
 * they hold only for the list they were taken from.
 */
#include "FunctionCalls.h"

namespace qz7::sqltext {

int matchingParenthesis(const Tokens& tokens, int open) {
    int depth = 0;
    for (int i = open; i < tokens.size(); ++i) {
        if (tokens[i].isSymbol("(")) ++depth;
        if (tokens[i].isSymbol(")") && --depth == 0) return i;
    }
    return -1;
}

std::optional<Call> callAt(const Tokens& tokens, int index) {
    if (index < 0 || index >= tokens.size()) return std::nullopt;
    if (!tokens[index].is(TokenKind::Word) && !tokens[index].is(TokenKind::Name)) return std::nullopt;
    const int open = nextSolid(tokens, index + 1);
    if (open >= tokens.size() || !tokens[open].isSymbol("(")) return std::nullopt;
    const int close = matchingParenthesis(tokens, open);
    if (close < 0) return std::nullopt;

    Call call{index, open, close, {}};
    int depth = 0;
    int begin = open + 1;
    // Name() has no argument, but a comma makes empty places count: F(a, ) has two arguments, the
    // second an empty range with begin equal to end.
    const auto addArgument = [&](int end) {
        const int first = nextSolid(tokens, begin);
        const int last = previousSolid(tokens, end);
        if (first <= last) call.arguments.append({first, last + 1});
        else if (!call.arguments.isEmpty() || end < close) call.arguments.append({first, first});
    };
    for (int i = open + 1; i < close; ++i) {
        if (tokens[i].isSymbol("(")) ++depth;
        if (tokens[i].isSymbol(")")) --depth;
        if (depth == 0 && tokens[i].isSymbol(",")) {
            addArgument(i);
            begin = i + 1;
        }
    }
    addArgument(close);
    return call;
}

const FunctionRule* findFunctionRule(const QVector<FunctionRule>& rules, const QString& name,
                                     int count) {
    // The first fitting line wins. The pointer leads into the given table, so that table must
    // outlive it.
    for (const FunctionRule& rule : rules) {
        if (name.compare(QLatin1String(rule.name), Qt::CaseInsensitive) == 0 &&
            count >= rule.minArguments && count <= rule.maxArguments)
            return &rule;
    }
    return nullptr;
}

QString renderPattern(const char* pattern, const QStringList& arguments) {
    const QString text = QString::fromUtf8(pattern);
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == u'{' && i + 2 < text.size() && text[i + 2] == u'}') {
            const QChar which = text[i + 1];
            if (which == u'*') {
                out += arguments.join(QStringLiteral(", "));
                i += 2;
                continue;
            }
            if (which.isDigit() && which != u'0') {
                const int n = which.digitValue();
                // A placeholder beyond the arguments given vanishes. The inserted text is not
                // scanned again, so a {1} inside an argument stays as it is.
                out += n <= arguments.size() ? arguments[n - 1] : QString();
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace qz7::sqltext
