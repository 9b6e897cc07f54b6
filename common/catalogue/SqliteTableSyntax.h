#pragma once

#include <QString>
#include <vector>

#include "SqliteSqlText.h"

namespace qz7::catalogue {

// The kinds of clause in the definitions of a CREATE TABLE statement.
enum class SqliteClauseKind {
    PrimaryKey,
    Unique,
    ForeignKey,  // REFERENCES on a column, FOREIGN KEY ... REFERENCES as a table constraint
    Check,
    NotNull,
    Null,
    Default,
    Collate,
    Generated,  // GENERATED ALWAYS AS (...) or AS (...)
    Deferral,   // [NOT] DEFERRABLE [INITIALLY ...] standing on its own
    Named,      // CONSTRAINT name with no constraint after it
    Unknown,    // a word this reader does not know: newer syntax, or a misreading
};

// One constraint of a column or of the table, tokens [first, last]. A CONSTRAINT name stands at
// first + 1 when first < keyword.
struct SqliteClause {
    SqliteClauseKind kind;
    size_t first;
    size_t keyword;
    size_t last;
};

// One definition between the commas: a column (its name at begin, its type tokens from begin + 1
// to typeEnd) with its constraints, or one or more table constraints.
struct SqliteDefinition {
    bool column = false;
    size_t begin = 0;
    size_t end = 0;  // the ',' or ')' after it
    size_t typeEnd = 0;
    std::vector<SqliteClause> clauses;
};

// A CREATE TABLE statement as sqlite_master keeps it, read by SQLite's grammar: SQLite accepted
// the text when the table was made, so the reader follows the grammar without checking it again.
struct SqliteTableSyntax {
    std::vector<SqlToken> tokens;  // without blanks and comments
    size_t nameStart = 0;          // the table name's first token
    size_t open = 0;               // the '(' that opens the definitions
    size_t close = 0;              // the ')' that closes them
    std::vector<SqliteDefinition> definitions;
    int withoutRowid = -1;  // the token index of WITHOUT ROWID's WITHOUT among the options, or -1
};

// Throws db::Error when the text is not a CREATE TABLE statement with a definition list.
SqliteTableSyntax sqliteTableSyntax(const QString& createTableSql);

}  // namespace qz7::catalogue
