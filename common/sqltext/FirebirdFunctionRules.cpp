/*
 * Holds the Firebird spelling of the SQL Server and Access functions a converted query may call. A
 * call is matched by name and argument count through findFunctionRule; renderPattern then puts its
 * argument texts into the placeholders. A line with a null pattern marks a call that must be
 * refused, and its last text is the reason given.
 */
#include "FunctionRuleTables.h"

namespace qz7::sqltext {

const QVector<FunctionRule>& firebirdFunctionRules() {
    // A function with optional arguments has either one line per count, as MID does, or one line
    // with {*}, as CHARINDEX does, because POSITION takes its arguments in the same order. INSTR
    // has the searched text first, so its pattern swaps the two. REPLICATE works through the
    // length LPAD fills: for REPLICATE('ab', 3) it is 3 * 2 = 6 characters, and the parentheses
    // around {2} keep a count such as n + 1 whole.
    static const QVector<FunctionRule> rules{
        {"ISNULL", 2, 2, "COALESCE({1}, {2})"},
        {"NZ", 1, 1, "COALESCE({1}, 0)"},
        {"NZ", 2, 2, "COALESCE({1}, {2})"},
        {"IIF", 3, 3, "CASE WHEN {1} THEN {2} ELSE {3} END"},
        {"GETDATE", 0, 0, "CURRENT_TIMESTAMP"},
        {"NOW", 0, 0, "CURRENT_TIMESTAMP"},
        {"SYSDATETIME", 0, 0, "CURRENT_TIMESTAMP"},
        {"GETUTCDATE", 0, 0, nullptr, "Firebird 3 keeps no time zone to tell UTC by"},
        {"SYSUTCDATETIME", 0, 0, nullptr, "Firebird 3 keeps no time zone to tell UTC by"},
        {"DATE", 0, 0, "CURRENT_DATE"},
        {"TIME", 0, 0, "CURRENT_TIME"},
        // SQL Server's LEN does not count trailing blanks.
        {"LEN", 1, 1, "CHAR_LENGTH(TRIM(TRAILING FROM {1}))"},
        {"SUBSTRING", 3, 3, "SUBSTRING({1} FROM {2} FOR {3})"},
        {"MID", 3, 3, "SUBSTRING({1} FROM {2} FOR {3})"},
        {"MID", 2, 2, "SUBSTRING({1} FROM {2})"},
        {"LEFT", 2, 2, "LEFT({1}, {2})"},
        {"RIGHT", 2, 2, "RIGHT({1}, {2})"},
        {"CHARINDEX", 2, 3, "POSITION({*})"},
        {"INSTR", 2, 2, "POSITION({2}, {1})"},
        {"UCASE", 1, 1, "UPPER({1})"},
        {"LCASE", 1, 1, "LOWER({1})"},
        {"LTRIM", 1, 1, "TRIM(LEADING FROM {1})"},
        {"RTRIM", 1, 1, "TRIM(TRAILING FROM {1})"},
        {"TRIM", 1, 1, "TRIM({1})"},
        {"NCHAR", 1, 1, "ASCII_CHAR({1})"},
        {"CHAR", 1, 1, "ASCII_CHAR({1})"},
        {"SPACE", 1, 1, "LPAD('', {1})"},
        {"REPLICATE", 2, 2, "LPAD('', ({2}) * CHAR_LENGTH({1}), {1})"},
        {"YEAR", 1, 1, "EXTRACT(YEAR FROM {1})"},
        {"MONTH", 1, 1, "EXTRACT(MONTH FROM {1})"},
        {"DAY", 1, 1, "EXTRACT(DAY FROM {1})"},
        {"ROUND", 1, 2, "ROUND({*})"},
        {"CEILING", 1, 1, "CEILING({1})"},
        {"SQUARE", 1, 1, "POWER({1}, 2)"},
        {"LOG", 1, 1, "LN({1})"},
        {"LOG10", 1, 1, "LOG10({1})"},
        {"NEWID", 0, 0, "UUID_TO_CHAR(GEN_UUID())"},
        {"DB_NAME", 0, 0, "RDB$GET_CONTEXT('SYSTEM', 'DB_NAME')"},
        {"USER_NAME", 0, 0, "CURRENT_USER"},
        {"SUSER_NAME", 0, 0, "CURRENT_USER"},
        {"SUSER_SNAME", 0, 0, "CURRENT_USER"},
        {"HOST_NAME", 0, 0, "RDB$GET_CONTEXT('SYSTEM', 'CLIENT_HOST')"},
        {"APP_NAME", 0, 0, nullptr, "Firebird 3 does not know the client's program name"},
    };
    return rules;
}

}  // namespace qz7::sqltext
