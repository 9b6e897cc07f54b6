#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include "FunctionCalls.h"
#include "SqlTokens.h"

namespace qz7::sqltext {

// A view's query written as T-SQL, or why it cannot be.
struct TsqlQuery {
    QString text;    // the query as T-SQL (the source's text where nothing had to change)
    QString reason;  // why the query cannot be written as T-SQL; empty when it can
    bool translated() const { return reason.isEmpty(); }
};

// The query of a view, read in its source's dialect into the query tree (QueryReader) and written
// as T-SQL for SQL Server 2012 and later (TsqlWriter). Tokens that need no change keep their text,
// so a query written for SQL Server comes out as it went in (less its ";"). What changes:
//   every dialect   ";" left out; "..." and `...` names as [...]; text literals as '...'
//   Access          DISTINCTROW left out; #m/d/y# as 'yyyyMMdd' or 'yyyy-MM-ddTHH:mm:ss';
//                   a & b as CONCAT(a, b) (NULL as empty, as Access has it); Yes/True/No/False
//                   as 1/0; ! as .; Like patterns' * ? # [!..] as % _ [0-9] [^..], a literal
//                   % _ [ in brackets; Format codes one by one as .NET's (Yes/No as CASE);
//                   a ^ b as POWER; IIf, Nz, CCur, CInt, CLng, CStr, CDate, Now(), Date(), Mid,
//                   InStr and the like by the rule table
//   SQLite, PostgreSQL, Firebird   a || b as CONCAT(a, b); x::type as CAST(x AS type);
//                   true/false as 1/0; LIKE patterns with a literal [ or their escapes in brackets
//   SQLite, PostgreSQL, MySQL   LIMIT n as TOP n (over a union: SELECT TOP n * FROM (union));
//                   MySQL IFNULL as ISNULL
//   ORDER BY without TOP   TOP 100 PERCENT after the SELECT; a union's ORDER BY without a limit
//                   is left out, since SQL Server takes no ORDER BY over a union in a view
// Cannot be written: an Access crosstab (TRANSFORM), a parameter query (PARAMETERS, form
// references), a function the rule table does not know, LIMIT with an offset, a type without a
// T-SQL equivalent, a Format code or Like pattern whose meaning T-SQL cannot keep, a text that
// cannot be read as a query.
TsqlQuery tsqlViewQuery(const QString& query, SqlDialect source);

// The rule table from a dialect's functions to T-SQL: a call matched by name and argument count
// is written by its pattern; a rule without pattern says why the call cannot be written.
const QVector<FunctionRule>& tsqlFunctionRules(SqlDialect source);

// Functions of a dialect that T-SQL has under the same name with the same arguments.
const QStringList& tsqlSameFunctions(SqlDialect source);

// A type of a cast in the source dialect ("character varying", "(20)") as T-SQL, or empty when
// T-SQL has no such type.
QString tsqlTypeName(const QString& words, const QString& arguments);

}  // namespace qz7::sqltext
