/*
 * Picks the function rule table for a target dialect; a value outside the three cases falls
 * through to the PostgreSQL table.
 */
#include "FunctionRuleTables.h"

namespace qz7::sqltext {

const QVector<FunctionRule>& functionRules(ScriptTarget target) {
    switch (target) {
        case ScriptTarget::PostgreSql:
            return postgresFunctionRules();
        case ScriptTarget::MySql:
            return mysqlFunctionRules();
        case ScriptTarget::Firebird:
            return firebirdFunctionRules();
    }
    return postgresFunctionRules();
}

}  // namespace qz7::sqltext
