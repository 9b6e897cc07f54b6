#pragma once

#include <QString>
#include <optional>

namespace qz7::db {

// The statements a Jet file answers without an SQL engine: every row of one table, or none of
// them to learn its columns.
//   SELECT * FROM name | [name] | "name" | `name`  [WHERE 1=0 | WHERE 1 = 0]  [;]
// Keywords and blanks are matched loosely; anything else is no such statement.
struct JetSelect {
    QString table;
    bool noRows = false;  // the WHERE 1=0 form
};

std::optional<JetSelect> parseJetSelect(const QString& sql);

}  // namespace qz7::db
