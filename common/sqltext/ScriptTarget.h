#pragma once

#include <QString>
#include <optional>

namespace qz7::sqltext {

// The databases the publisher's SQL Server scripts are rewritten for.
enum class ScriptTarget { PostgreSql, MySql, Firebird };

// The target of a kind of the publisher's kind list: PROTGESSQL, MYSQL, FIREBIRD and INTERBASE
// (letter case aside); nothing for every other kind.
std::optional<ScriptTarget> scriptTarget(const QString& kind);

// "PostgreSQL", "MariaDB/MySQL", "Firebird": how comments and reasons name the target.
QString targetTitle(ScriptTarget target);

}  // namespace qz7::sqltext
