#pragma once

#include <QString>
#include <QVariant>
#include <vector>

namespace qz7::catalogue {

// One token of a CREATE statement as SQLite keeps it in sqlite_master. Comments and blanks are
// dropped; quoted names and strings stay one token each.
struct SqlToken {
    enum class Kind { Word, QuotedName, String, Symbol };
    Kind kind;
    QString text;  // as written, quotes included
    int start;     // offset in the statement
    int end;       // offset just after the token
    int depth;     // parentheses around the token; '(' and ')' carry the depth outside them
};

std::vector<SqlToken> sqlTokens(const QString& sql);

// A bare word compared as a keyword, without regard to case.
bool isKeyword(const SqlToken& token, const char* keyword);
bool isSymbol(const SqlToken& token, char symbol);

// The name a token stands for: quotes removed ("x", [x], `x`, 'x') and doubled quotes undone.
QString tokenName(const SqlToken& token);

// The query of a CREATE VIEW statement: everything after its AS keyword, leading blanks and line
// breaks dropped, the rest exactly as written. Empty when the statement has no AS.
QString viewQueryText(const QString& createViewSql);

// A column default as SQLite reports it (pragma table_info's dflt_value) turned into a value:
// a string literal unquoted, numbers as numbers, TRUE/FALSE as 1/0, NULL or no default as an
// empty text, any other expression (CURRENT_TIMESTAMP, a function call) as its text.
QVariant sqliteDefaultValue(const QVariant& declaredDefault);

}  // namespace qz7::catalogue
