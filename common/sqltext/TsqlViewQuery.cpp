/*
 * Turns a view's query from its source dialect into T-SQL and holds the tables of what differs
 * between the dialects. The query is read into a tree, which writeTsql writes; a SQL Server query
 * the reader cannot take is copied token by token instead. While it writes, the writer comes back
 * here: a call is looked up first in the function rules and then in the list of same-named
 * functions, and a cast asks for its type's T-SQL name. The tables are function-local statics,
 * built on first use and shared unchanged after that.
 */
#include "TsqlViewQuery.h"

#include <QHash>
#include <QSet>

#include "QueryReader.h"
#include "Quoting.h"
#include "TsqlWriter.h"

namespace qz7::sqltext {

// The numbers in a rule are the smallest and largest argument count it takes, and {1}, {2} stand
// for the arguments in source order. A pattern may reorder them: Access's InStr(1, s, 'x') becomes
// CHARINDEX('x', s, 1). The reference returned is to a static table, so callers may keep it.
const QVector<FunctionRule>& tsqlFunctionRules(SqlDialect source) {
    // One name can have a row per argument count: Nz(x) becomes ISNULL(x, 0), Nz(x, 5) becomes
    // ISNULL(x, 5). ROUND stands inside the integer casts because T-SQL's CAST cuts off a decimal
    // fraction: 2.7 gives 3, not 2. Mid without a length passes the largest INT as length, which
    // reads to the end of the text.
    static const QVector<FunctionRule> access{
        {"IIf", 3, 3, "CASE WHEN {1} THEN {2} ELSE {3} END"},
        {"Nz", 1, 1, "ISNULL({1}, 0)"},
        {"Nz", 2, 2, "ISNULL({1}, {2})"},
        {"CCur", 1, 1, "CAST({1} AS MONEY)"},
        {"CInt", 1, 1, "CAST(ROUND({1}, 0) AS SMALLINT)"},
        {"CLng", 1, 1, "CAST(ROUND({1}, 0) AS INT)"},
        {"CByte", 1, 1, "CAST(ROUND({1}, 0) AS TINYINT)"},
        {"CDbl", 1, 1, "CAST({1} AS FLOAT)"},
        {"CSng", 1, 1, "CAST({1} AS REAL)"},
        {"CBool", 1, 1, "CAST({1} AS BIT)"},
        {"CStr", 1, 1, "CAST({1} AS NVARCHAR(4000))"},
        {"CDate", 1, 1, "CAST({1} AS DATETIME)"},
        {"Format", 1, 1, "CAST({1} AS NVARCHAR(4000))"},
        {"Now", 0, 0, "GETDATE()"},
        {"Date", 0, 0, "CAST(GETDATE() AS DATE)"},
        {"Time", 0, 0, "CAST(GETDATE() AS TIME)"},
        {"Mid", 2, 2, "SUBSTRING({1}, {2}, 2147483647)"},
        {"Mid", 3, 3, "SUBSTRING({1}, {2}, {3})"},
        {"InStr", 2, 2, "CHARINDEX({2}, {1})"},
        {"InStr", 3, 3, "CHARINDEX({3}, {2}, {1})"},
        {"UCase", 1, 1, "UPPER({1})"},
        {"LCase", 1, 1, "LOWER({1})"},
        {"Trim", 1, 1, "LTRIM(RTRIM({1}))"},
        {"Sgn", 1, 1, "SIGN({1})"},
        {"Int", 1, 1, "FLOOR({1})"},
        {"Fix", 1, 1, "CAST({1} AS INT)"},
        {"Sqr", 1, 1, "SQRT({1})"},
        {"Atn", 1, 1, "ATAN({1})"},
        {"Hour", 1, 1, "DATEPART(hour, {1})"},
        {"Minute", 1, 1, "DATEPART(minute, {1})"},
        {"Second", 1, 1, "DATEPART(second, {1})"},
        {"Weekday", 1, 1, "DATEPART(weekday, {1})"},
        {"StDev", 1, 1, "STDEV({1})"},
        {"Var", 1, 1, "VAR({1})"},
        {"First", 1, 1, nullptr, "T-SQL has no aggregate of the first row"},
        {"Last", 1, 1, nullptr, "T-SQL has no aggregate of the last row"},
        {"DLookup", 2, 3, nullptr, "a domain function reads a table of its own at run time"},
        {"DSum", 2, 3, nullptr, "a domain function reads a table of its own at run time"},
        {"DCount", 2, 3, nullptr, "a domain function reads a table of its own at run time"},
        {"Eval", 1, 1, nullptr, "Eval runs text as an expression"},
    };
    // A rule without a pattern, as for GROUP_CONCAT, lets the refusal name the real obstacle;
    // without the row the writer would just report an unknown function.
    static const QVector<FunctionRule> sqlite{
        {"IFNULL", 2, 2, "ISNULL({1}, {2})"},
        {"SUBSTR", 2, 2, "SUBSTRING({1}, {2}, 2147483647)"},
        {"SUBSTR", 3, 3, "SUBSTRING({1}, {2}, {3})"},
        {"LENGTH", 1, 1, "LEN({1})"},
        {"TRIM", 1, 1, "LTRIM(RTRIM({1}))"},
        {"INSTR", 2, 2, "CHARINDEX({2}, {1})"},
        {"GROUP_CONCAT", 1, 2, nullptr, "GROUP_CONCAT has no equivalent before SQL Server 2017"},
    };
    static const QVector<FunctionRule> postgres{
        {"LENGTH", 1, 1, "LEN({1})"},
        {"CHAR_LENGTH", 1, 1, "LEN({1})"},
        {"NOW", 0, 0, "GETDATE()"},
        {"STRPOS", 2, 2, "CHARINDEX({2}, {1})"},
        {"SUBSTR", 2, 2, "SUBSTRING({1}, {2}, 2147483647)"},
        {"SUBSTR", 3, 3, "SUBSTRING({1}, {2}, {3})"},
        {"TRIM", 1, 1, "LTRIM(RTRIM({1}))"},
    };
    // MySQL's LENGTH counts bytes and its CHAR_LENGTH counts characters, so they map to DATALENGTH
    // and LEN, while LENGTH of SQLite and PostgreSQL maps to LEN.
    static const QVector<FunctionRule> mysql{
        {"IFNULL", 2, 2, "ISNULL({1}, {2})"},
        {"IF", 3, 3, "CASE WHEN {1} THEN {2} ELSE {3} END"},
        {"NOW", 0, 0, "GETDATE()"},
        {"CURDATE", 0, 0, "CAST(GETDATE() AS DATE)"},
        {"SUBSTR", 2, 2, "SUBSTRING({1}, {2}, 2147483647)"},
        {"SUBSTR", 3, 3, "SUBSTRING({1}, {2}, {3})"},
        {"CHAR_LENGTH", 1, 1, "LEN({1})"},
        {"LENGTH", 1, 1, "DATALENGTH({1})"},
        {"TRIM", 1, 1, "LTRIM(RTRIM({1}))"},
        {"INSTR", 2, 2, "CHARINDEX({2}, {1})"},
        {"GROUP_CONCAT", 1, 9, nullptr, "GROUP_CONCAT has no equivalent before SQL Server 2017"},
    };
    static const QVector<FunctionRule> firebird{
        {"CHAR_LENGTH", 1, 1, "LEN({1})"},
        {"TRIM", 1, 1, "LTRIM(RTRIM({1}))"},
    };
    static const QVector<FunctionRule> none;
    switch (source) {
    case SqlDialect::Access: return access;
    case SqlDialect::Sqlite: return sqlite;
    case SqlDialect::PostgreSql: return postgres;
    case SqlDialect::MySql: return mysql;
    case SqlDialect::Firebird: return firebird;
    case SqlDialect::SqlServer: return none;
    }
    // Reached by a value outside the cases above. The switch has no default, so a compiler can
    // warn when a dialect is added to the enum but not here.
    return none;
}

// The writer looks here after no rule has matched, ignoring letter case and the argument count. A
// listed call keeps its name while its arguments are still translated, and a DISTINCT inside it
// survives, as in COUNT(DISTINCT x).
const QStringList& tsqlSameFunctions(SqlDialect source) {
    // The statics are initialised in the order they are written, so a list that extends another
    // has to stand below it.
    static const QStringList aggregates{"SUM", "AVG", "COUNT", "MIN", "MAX", "ABS", "ROUND"};
    static const QStringList access = aggregates + QStringList{"Left", "Right", "Len", "LTrim", "RTrim", "Year",
                                                               "Month", "Day", "Space", "Exp", "Log", "Sin",
                                                               "Cos", "Tan"};
    static const QStringList standard =
        aggregates + QStringList{"COALESCE", "NULLIF", "UPPER", "LOWER", "LTRIM", "RTRIM", "REPLACE"};
    static const QStringList postgres = standard + QStringList{"CONCAT", "LEFT", "RIGHT", "SUBSTRING", "FLOOR",
                                                               "CEILING", "SIGN", "SQRT", "POWER"};
    static const QStringList mysql = standard + QStringList{"CONCAT", "LEFT", "RIGHT", "SUBSTRING", "FLOOR",
                                                            "CEILING", "SIGN", "SQRT", "POWER", "YEAR", "MONTH",
                                                            "DAY"};
    static const QStringList firebird = standard + QStringList{"SUBSTRING", "FLOOR", "CEILING", "SIGN", "SQRT",
                                                               "POWER", "LEFT", "RIGHT"};
    static const QStringList none;
    switch (source) {
    case SqlDialect::Access: return access;
    case SqlDialect::Sqlite: return standard;
    case SqlDialect::PostgreSql: return postgres;
    case SqlDialect::MySql: return mysql;
    case SqlDialect::Firebird: return firebird;
    case SqlDialect::SqlServer: return none;
    }
    return none;
}

// Letter case and repeated blanks do not matter: "Character  Varying" with "(20)" gives
// NVARCHAR(20).
QString tsqlTypeName(const QString& words, const QString& arguments) {
    const QString type = words.simplified().toLower();
    // Commas stay, so "(10,2)" becomes "10,2" and the DECIMAL branch can put its own parentheses
    // around it.
    const QString length = QString(arguments).remove(u'(').remove(u')').trimmed();
    static const QHash<QString, QString> plain{
        {"integer", "INT"},          {"int", "INT"},
        {"int4", "INT"},             {"signed", "BIGINT"},
        {"signed integer", "BIGINT"}, {"unsigned", "BIGINT"},
        {"unsigned integer", "BIGINT"}, {"smallint", "SMALLINT"},
        {"int2", "SMALLINT"},        {"bigint", "BIGINT"},
        {"int8", "BIGINT"},          {"real", "REAL"},
        {"float4", "REAL"},          {"double precision", "FLOAT"},
        {"double", "FLOAT"},         {"float8", "FLOAT"},
        {"float", "FLOAT"},          {"boolean", "BIT"},
        {"bool", "BIT"},             {"date", "DATE"},
        {"timestamp", "DATETIME2"},  {"timestamp without time zone", "DATETIME2"},
        {"datetime", "DATETIME2"},   {"timestamp with time zone", "DATETIMEOFFSET"},
        {"timestamptz", "DATETIMEOFFSET"}, {"time", "TIME"},
        {"time without time zone", "TIME"}, {"money", "MONEY"},
        {"text", "NVARCHAR(MAX)"},   {"clob", "NVARCHAR(MAX)"},
        {"blob", "VARBINARY(MAX)"},  {"bytea", "VARBINARY(MAX)"},
    };
    const QSet<QString> texts{"character varying", "varchar", "char varying", "nvarchar", "char", "character",
                              "bpchar", "nchar"};
    const QSet<QString> numbers{"numeric", "decimal"};
    // A type found here loses its arguments: "timestamp" with "(3)" gives plain DATETIME2.
    if (plain.contains(type)) return plain.value(type);
    if (texts.contains(type)) {
        const bool fixed = type == QLatin1String("char") || type == QLatin1String("character") ||
                           type == QLatin1String("bpchar") || type == QLatin1String("nchar");
        // Without a length MySQL's CHAR is a text of any length: no length is cut.
        if (length.isEmpty()) return QStringLiteral("NVARCHAR(MAX)");
        // 4000 is the largest length NVARCHAR(n) and NCHAR(n) accept. Beyond it a fixed-length
        // type becomes a varying one too: char(5000) gives NVARCHAR(MAX), char(4000) gives
        // NCHAR(4000).
        if (length.toLongLong() > 4000) return QStringLiteral("NVARCHAR(MAX)");
        return (fixed ? QStringLiteral("NCHAR(") : QStringLiteral("NVARCHAR(")) + length + u')';
    }
    // A bare DECIMAL in T-SQL means DECIMAL(18, 0) and would drop the fraction. DECIMAL(38, 10)
    // keeps 10 digits after the point and leaves room for 28 before it.
    if (numbers.contains(type))
        return length.isEmpty() ? QStringLiteral("DECIMAL(38, 10)") : QStringLiteral("DECIMAL(") + length + u')';
    // An empty result is the sign for an unknown type, which the writer turns into a refusal.
    return QString();
}

namespace {

// A query written for SQL Server that the tree does not hold (a WITH, a construct the reader does
// not know) is T-SQL already: it goes as written, its "..." names as [...], less its ";".
std::optional<QString> tsqlAsWritten(const Tokens& tokens) {
    // The token texts are joined with nothing between them, so blanks and comments come through
    // only as tokens of this list.
    QString text;
    for (const Token& token : tokens) {
        // With a literal or name left open it is unclear where the query's parts end. Giving
        // nothing back sends the caller on to writeTsql, which reports the reader's reason.
        if (!token.closed && !token.is(TokenKind::Comment)) return std::nullopt;
        if (token.isSymbol(";")) continue;
        text += token.is(TokenKind::Name) && token.delimiter == u'"' ? delimitedName(token.value, u'[') : token.text;
    }
    return text;
}

}  // namespace

// For the other dialects a failed read is final, since their text cannot pass as T-SQL. For SQL
// Server it leads to the plain copy first.
TsqlQuery tsqlViewQuery(const QString& query, SqlDialect source) {
    const QueryTree tree = readQuery(query, source);
    if (!tree.read() && source == SqlDialect::SqlServer) {
        if (const std::optional<QString> text = tsqlAsWritten(tree.tokens)) return {*text, QString()};
    }
    // A tree that was not read may arrive here as well; writeTsql then returns its reason and no
    // text.
    return writeTsql(tree);
}

}  // namespace qz7::sqltext
