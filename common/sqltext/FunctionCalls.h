#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "SqlTokens.h"

namespace qz7::sqltext {

// A function call in a token list: Name ( argument , argument ... ).
struct Call {
    struct Range {
        int begin = 0;  // first solid token of the argument
        int end = 0;    // one past its last solid token
    };
    int name = 0;        // the Word or Name token that names the function
    int open = 0;        // its "("
    int close = 0;       // the matching ")"
    QVector<Range> arguments;  // split at the commas outside inner parentheses; none for Name()
};

// The call that starts at tokens[index], when that token is a Word or Name followed (blanks
// allowed) by "(" with a matching ")".
std::optional<Call> callAt(const Tokens& tokens, int index);

// The index of the ")" that closes the "(" at `open`, or -1 when it is not closed.
int matchingParenthesis(const Tokens& tokens, int open);

// One line of a rule table for function calls. The pattern's {1} ... {9} stand for the argument
// texts, {*} for all arguments joined by ", "; a null pattern means the call cannot be written in
// the target dialect and `reason` says why.
struct FunctionRule {
    const char* name;     // compared without regard to case
    int minArguments;
    int maxArguments;
    const char* pattern;
    const char* reason = nullptr;
};

// The rule for a call of `name` with `count` arguments, or nullptr.
const FunctionRule* findFunctionRule(const QVector<FunctionRule>& rules, const QString& name,
                                     int count);

// The pattern with its placeholders replaced by the arguments.
QString renderPattern(const char* pattern, const QStringList& arguments);

}  // namespace qz7::sqltext
