#pragma once

#include <QVector>

#include "FunctionCalls.h"
#include "ScriptTarget.h"

namespace qz7::sqltext {

// How the functions of SQL Server queries (and the Access ones a query may still hold: IIf,
// Now, Date, Nz, Mid, InStr, UCase, LCase) are written on each target. Functions that every
// target spells as SQL Server does (COUNT, SUM, UPPER, COALESCE, ...) need no line; CAST,
// CONVERT, CONCAT and the date-part functions are written by the query conversion itself.
const QVector<FunctionRule>& postgresFunctionRules();
const QVector<FunctionRule>& mysqlFunctionRules();
const QVector<FunctionRule>& firebirdFunctionRules();

const QVector<FunctionRule>& functionRules(ScriptTarget target);

}  // namespace qz7::sqltext
