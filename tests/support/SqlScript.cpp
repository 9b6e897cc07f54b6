/*
 * Cuts a script into statements by walking its tokens once and copying the source text between
 * them, without the closing semicolon. Running a script executes the pieces one by one, so an
 * exception from one leaves the rest unrun.
 */
#include "SqlScript.h"

#include "catalogue/SqliteSqlText.h"

namespace qz7::test {

using catalogue::isKeyword;
using catalogue::isSymbol;
using catalogue::SqlToken;

QStringList sqlScriptStatements(const QString& script) {
    QStringList statements;
    const std::vector<SqlToken> tokens = catalogue::sqlTokens(script);
    int start = -1;        // first token of the statement
    bool trigger = false;  // a CREATE TRIGGER, whose body holds semicolons
    int blocks = 0;        // BEGIN and CASE not yet closed by END inside it
    for (size_t i = 0; i < tokens.size(); ++i) {
        const SqlToken& token = tokens[i];
        if (start < 0) {
            start = static_cast<int>(i);
            trigger = false;
            blocks = 0;
        }
        // TRIGGER counts only as the second or third token, as in CREATE TRIGGER or CREATE TEMP
        // TRIGGER.
        if (isKeyword(token, "TRIGGER") && static_cast<int>(i) <= start + 2) trigger = true;
        // CASE is counted because it also closes with END: BEGIN 1, CASE 2, END 1, END 0, and the
        // next semicolon ends the trigger.
        if (trigger && (isKeyword(token, "BEGIN") || isKeyword(token, "CASE"))) ++blocks;
        if (trigger && isKeyword(token, "END")) --blocks;
        if (!isSymbol(token, ';') || blocks > 0) continue;
        const int from = tokens[start].start;
        // A semicolon that is itself the first token has no statement before it and is dropped.
        if (static_cast<int>(i) > start)
            statements << script.mid(from, token.start - from).trimmed();
        start = -1;
    }
    if (start >= 0) statements << script.mid(tokens[start].start).trimmed();
    return statements;
}

void runSqlScript(db::Connection& connection, const QString& script) {
    for (const QString& statement : sqlScriptStatements(script)) connection.execute(statement);
}

}  // namespace qz7::test
