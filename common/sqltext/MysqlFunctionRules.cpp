/*
 * Holds the MySQL and MariaDB spelling of the SQL Server and Access functions a converted query
 * may call. The lines are searched by name and argument count, so a call with a count that no line
 * covers finds no rule here. Lines with a null pattern refuse the call with a reason of their own.
 */
#include "FunctionRuleTables.h"

namespace qz7::sqltext {

const QVector<FunctionRule>& mysqlFunctionRules() {
    // LOCATE takes the sought text first, then the searched text and an optional start, the same
    // order as CHARINDEX, so {*} passes 2 or 3 arguments through. INSTR keeps Access's order,
    // searched text first. CHAR needs USING utf8mb4, since without it MySQL returns a binary
    // string. NOW(6) and UTC_TIMESTAMP(6) keep microseconds, which the plain forms drop.
    static const QVector<FunctionRule> rules{
        {"ISNULL", 2, 2, "COALESCE({1}, {2})"},
        {"NZ", 1, 1, "COALESCE({1}, 0)"},
        {"NZ", 2, 2, "COALESCE({1}, {2})"},
        {"IIF", 3, 3, "CASE WHEN {1} THEN {2} ELSE {3} END"},
        {"GETDATE", 0, 0, "NOW()"},
        {"NOW", 0, 0, "NOW()"},
        {"SYSDATETIME", 0, 0, "NOW(6)"},
        {"GETUTCDATE", 0, 0, "UTC_TIMESTAMP()"},
        {"SYSUTCDATETIME", 0, 0, "UTC_TIMESTAMP(6)"},
        {"DATE", 0, 0, "CURRENT_DATE"},
        {"TIME", 0, 0, "CURRENT_TIME"},
        // SQL Server's LEN does not count trailing blanks.
        {"LEN", 1, 1, "CHAR_LENGTH(RTRIM({1}))"},
        {"SUBSTRING", 3, 3, "SUBSTRING({1}, {2}, {3})"},
        {"MID", 3, 3, "SUBSTRING({1}, {2}, {3})"},
        {"MID", 2, 2, "SUBSTRING({1}, {2})"},
        {"LEFT", 2, 2, "LEFT({1}, {2})"},
        {"RIGHT", 2, 2, "RIGHT({1}, {2})"},
        {"CHARINDEX", 2, 3, "LOCATE({*})"},
        {"INSTR", 2, 2, "INSTR({1}, {2})"},
        {"UCASE", 1, 1, "UPPER({1})"},
        {"LCASE", 1, 1, "LOWER({1})"},
        {"LTRIM", 1, 1, "LTRIM({1})"},
        {"RTRIM", 1, 1, "RTRIM({1})"},
        {"TRIM", 1, 1, "TRIM({1})"},
        {"NCHAR", 1, 1, "CHAR({1} USING utf8mb4)"},
        {"CHAR", 1, 1, "CHAR({1} USING utf8mb4)"},
        {"SPACE", 1, 1, "SPACE({1})"},
        {"REPLICATE", 2, 2, "REPEAT({1}, {2})"},
        {"YEAR", 1, 1, "YEAR({1})"},
        {"MONTH", 1, 1, "MONTH({1})"},
        {"DAY", 1, 1, "DAYOFMONTH({1})"},
        {"ROUND", 1, 2, "ROUND({*})"},
        {"CEILING", 1, 1, "CEILING({1})"},
        {"SQUARE", 1, 1, "POWER({1}, 2)"},
        {"LOG", 1, 1, "LN({1})"},
        {"LOG10", 1, 1, "LOG10({1})"},
        {"NEWID", 0, 0, "UUID()"},
        {"DB_NAME", 0, 0, "DATABASE()"},
        {"USER_NAME", 0, 0, "CURRENT_USER()"},
        {"SUSER_NAME", 0, 0, "USER()"},
        {"SUSER_SNAME", 0, 0, "USER()"},
        {"HOST_NAME", 0, 0, nullptr, "MariaDB/MySQL does not know the client's host name"},
        {"APP_NAME", 0, 0, nullptr, "MariaDB/MySQL does not know the client's program name"},
    };
    return rules;
}

}  // namespace qz7::sqltext
