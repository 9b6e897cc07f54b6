#pragma once

#include <QStringList>

#include "db/Connection.h"

namespace qz7::test {

// The statements of a script, split at the semicolons that end them: not those in quotes,
// comments or the body of a CREATE TRIGGER (BEGIN ... END).
QStringList sqlScriptStatements(const QString& script);

// Runs every statement of the script on the connection, in order.
void runSqlScript(db::Connection& connection, const QString& script);

}  // namespace qz7::test
