#pragma once

#include <QString>

#include "ScriptTarget.h"

namespace qz7::sqltext {

// The longest name the target takes: PostgreSQL 63 bytes of UTF-8, MariaDB/MySQL 64 characters,
// Firebird 3 31 bytes (the servers of this toolset's tests; Firebird 4 would take 63 characters).
bool fitsTarget(const QString& name, ScriptTarget target);

// The name as the target stores it: unchanged when it fits, else cut to the limit with "_" and
// eight hex digits of a digest of the whole name, so that every statement that names it, in any
// section or run, arrives at the same name and two long names that share a beginning stay apart.
QString targetName(const QString& name, ScriptTarget target);

// targetName delimited the target's way, keeping letter case: "Order Details" for PostgreSQL and
// Firebird, `Order Details` for MariaDB/MySQL, with the delimiter doubled inside.
QString quotedName(const QString& name, ScriptTarget target);

}  // namespace qz7::sqltext
