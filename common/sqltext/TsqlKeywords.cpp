/*
 * Tells whether a word is a reserved keyword of Transact-SQL. The keywords stand upper case in a
 * table fixed at compile time, and the build itself checks their order, so a lookup needs no
 * setup. A lookup upper-cases the name, copies it to a byte string and searches the table for an
 * equal entry. Nothing is changed between calls, so they can come in whatever order.
 */
#include "TsqlKeywords.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

namespace qz7::sqltext {

namespace {

// The reserved keywords of Transact-SQL, sorted for a binary search. A name equal to one of them,
// in any letter case, has to be delimited.
constexpr std::string_view kReservedWords[] = {
    "ADD", "ALL", "ALTER", "AND", "ANY", "AS", "ASC", "AUTHORIZATION", "BACKUP", "BEGIN",
    "BETWEEN", "BREAK", "BROWSE", "BULK", "BY", "CASCADE", "CASE", "CHECK", "CHECKPOINT",
    "CLOSE", "CLUSTERED", "COALESCE", "COLLATE", "COLUMN", "COMMIT", "COMPUTE", "CONSTRAINT",
    "CONTAINS", "CONTAINSTABLE", "CONTINUE", "CONVERT", "CREATE", "CROSS", "CURRENT",
    "CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP", "CURRENT_USER", "CURSOR", "DATABASE",
    "DBCC", "DEALLOCATE", "DECLARE", "DEFAULT", "DELETE", "DENY", "DESC", "DISK", "DISTINCT",
    "DISTRIBUTED", "DOUBLE", "DROP", "DUMP", "ELSE", "END", "ERRLVL", "ESCAPE", "EXCEPT", "EXEC",
    "EXECUTE", "EXISTS", "EXIT", "EXTERNAL", "FETCH", "FILE", "FILLFACTOR", "FOR", "FOREIGN",
    "FREETEXT", "FREETEXTTABLE", "FROM", "FULL", "FUNCTION", "GOTO", "GRANT", "GROUP", "HAVING",
    "HOLDLOCK", "IDENTITY", "IDENTITYCOL", "IDENTITY_INSERT", "IF", "IN", "INDEX", "INNER",
    "INSERT", "INTERSECT", "INTO", "IS", "JOIN", "KEY", "KILL", "LEFT", "LIKE", "LINENO", "LOAD",
    "MERGE", "NATIONAL", "NOCHECK", "NONCLUSTERED", "NOT", "NULL", "NULLIF", "OF", "OFF",
    "OFFSETS", "ON", "OPEN", "OPENDATASOURCE", "OPENQUERY", "OPENROWSET", "OPENXML", "OPTION",
    "OR", "ORDER", "OUTER", "OVER", "PERCENT", "PIVOT", "PLAN", "PRECISION", "PRIMARY", "PRINT",
    "PROC", "PROCEDURE", "PUBLIC", "RAISERROR", "READ", "READTEXT", "RECONFIGURE", "REFERENCES",
    "REPLICATION", "RESTORE", "RESTRICT", "RETURN", "REVERT", "REVOKE", "RIGHT", "ROLLBACK",
    "ROWCOUNT", "ROWGUIDCOL", "RULE", "SAVE", "SCHEMA", "SECURITYAUDIT", "SELECT",
    "SEMANTICKEYPHRASETABLE", "SEMANTICSIMILARITYDETAILSTABLE", "SEMANTICSIMILARITYTABLE",
    "SESSION_USER", "SET", "SETUSER", "SHUTDOWN", "SOME", "STATISTICS", "SYSTEM_USER", "TABLE",
    "TABLESAMPLE", "TEXTSIZE", "THEN", "TO", "TOP", "TRAN", "TRANSACTION", "TRIGGER", "TRUNCATE",
    "TRY_CONVERT", "TSEQUAL", "UNION", "UNIQUE", "UNPIVOT", "UPDATE", "UPDATETEXT", "USE", "USER",
    "VALUES", "VARYING", "VIEW", "WAITFOR", "WHEN", "WHERE", "WHILE", "WITH", "WRITETEXT",
};

// Compares neighbours with a strict less-than, so a swapped pair and a word entered twice both
// give false. The order is by character code, the one the search below uses: '_' comes after the
// capital letters, which puts IDENTITYCOL before IDENTITY_INSERT.
constexpr bool sortedWithoutDuplicates() {
    for (std::size_t i = 1; i < std::size(kReservedWords); ++i)
        if (!(kReservedWords[i - 1] < kReservedWords[i])) return false;
    return true;
}
// A word added in the wrong place stops the build here; otherwise the search could miss words that
// are in the table.
static_assert(sortedWithoutDuplicates(), "the binary search needs the reserved words sorted");

}  // namespace

// An empty name runs through the loop untouched and equals no entry, so it is not reserved.
bool isTsqlReservedWord(const QString& name) {
    // Every reserved word is plain ASCII, so a name with any other character is none of them.
    const QString upper = name.toUpper();
    std::string ascii;
    ascii.reserve(static_cast<std::size_t>(upper.size()));
    for (const QChar c : upper) {
        // Leaving here also keeps the cast below exact, since a code up to 0x7f fits in one char.
        if (c.unicode() > 0x7f) return false;
        ascii.push_back(static_cast<char>(c.unicode()));
    }
    // Whole words are compared, so SELECTED does not match SELECT. The view points into `ascii`,
    // which lives until the search is done.
    return std::binary_search(std::begin(kReservedWords), std::end(kReservedWords),
                              std::string_view(ascii));
}

}  // namespace qz7::sqltext
