/*
 * Holds the PostgreSQL spelling of the SQL Server and Access functions a converted query may call.
 * Each line gives a name, the range of argument counts it covers and either a pattern for
 * renderPattern or a null pattern with the reason the call is refused. Where the form depends on
 * the count, as for CHARINDEX and ROUND, separate lines with ranges that do not overlap make the
 * choice.
 */
#include "FunctionRuleTables.h"

namespace qz7::sqltext {

const QVector<FunctionRule>& postgresFunctionRules() {
    // STRPOS takes the searched text first and the sought text second: CHARINDEX('b', 'abc')
    // becomes STRPOS('abc', 'b'), which is 2, while INSTR already has that order. One-argument LOG
    // is base 10 in PostgreSQL, so LOG maps to LN and LOG10 to LOG. The EXTRACT forms are cast
    // because EXTRACT does not return an integer, as YEAR, MONTH and DAY do.
    static const QVector<FunctionRule> rules{
        {"ISNULL", 2, 2, "COALESCE({1}, {2})"},
        {"NZ", 1, 1, "COALESCE({1}, 0)"},
        {"NZ", 2, 2, "COALESCE({1}, {2})"},
        {"IIF", 3, 3, "CASE WHEN {1} THEN {2} ELSE {3} END"},
        {"GETDATE", 0, 0, "LOCALTIMESTAMP"},
        {"NOW", 0, 0, "LOCALTIMESTAMP"},
        {"SYSDATETIME", 0, 0, "LOCALTIMESTAMP"},
        {"GETUTCDATE", 0, 0, "(CURRENT_TIMESTAMP AT TIME ZONE 'UTC')"},
        {"SYSUTCDATETIME", 0, 0, "(CURRENT_TIMESTAMP AT TIME ZONE 'UTC')"},
        {"DATE", 0, 0, "CURRENT_DATE"},
        {"TIME", 0, 0, "LOCALTIME"},
        // SQL Server's LEN does not count trailing blanks.
        {"LEN", 1, 1, "LENGTH(RTRIM({1}))"},
        {"SUBSTRING", 3, 3, "SUBSTRING({1} FROM {2} FOR {3})"},
        {"MID", 3, 3, "SUBSTRING({1} FROM {2} FOR {3})"},
        {"MID", 2, 2, "SUBSTRING({1} FROM {2})"},
        {"LEFT", 2, 2, "LEFT({1}, {2})"},
        {"RIGHT", 2, 2, "RIGHT({1}, {2})"},
        {"CHARINDEX", 2, 2, "STRPOS({2}, {1})"},
        {"CHARINDEX", 3, 3, nullptr, "PostgreSQL's STRPOS takes no start position"},
        {"INSTR", 2, 2, "STRPOS({1}, {2})"},
        {"UCASE", 1, 1, "UPPER({1})"},
        {"LCASE", 1, 1, "LOWER({1})"},
        {"LTRIM", 1, 1, "LTRIM({1})"},
        {"RTRIM", 1, 1, "RTRIM({1})"},
        {"TRIM", 1, 1, "TRIM({1})"},
        {"NCHAR", 1, 1, "CHR({1})"},
        {"CHAR", 1, 1, "CHR({1})"},
        {"SPACE", 1, 1, "REPEAT(' ', {1})"},
        {"REPLICATE", 2, 2, "REPEAT({1}, {2})"},
        {"YEAR", 1, 1, "CAST(EXTRACT(YEAR FROM {1}) AS INTEGER)"},
        {"MONTH", 1, 1, "CAST(EXTRACT(MONTH FROM {1}) AS INTEGER)"},
        {"DAY", 1, 1, "CAST(EXTRACT(DAY FROM {1}) AS INTEGER)"},
        // PostgreSQL rounds to decimals only numerics, not double precision.
        {"ROUND", 2, 2, "ROUND(CAST({1} AS NUMERIC), {2})"},
        {"ROUND", 1, 1, "ROUND({1})"},
        {"CEILING", 1, 1, "CEILING({1})"},
        {"SQUARE", 1, 1, "POWER({1}, 2)"},
        {"LOG", 1, 1, "LN({1})"},
        {"LOG10", 1, 1, "LOG({1})"},
        {"NEWID", 0, 0, "gen_random_uuid()"},
        {"DB_NAME", 0, 0, "current_database()"},
        {"USER_NAME", 0, 0, "CURRENT_USER"},
        {"SUSER_NAME", 0, 0, "SESSION_USER"},
        {"SUSER_SNAME", 0, 0, "SESSION_USER"},
        {"HOST_NAME", 0, 0, nullptr, "PostgreSQL does not know the client's host name"},
        {"APP_NAME", 0, 0, "current_setting('application_name')"},
    };
    return rules;
}

}  // namespace qz7::sqltext
