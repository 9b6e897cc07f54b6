#include "SqliteTableText.h"

#include <algorithm>
#include <vector>

#include "SqliteTableSyntax.h"

namespace qz7::catalogue {

namespace {

struct Range {
    int start;
    int end;
};

bool removed(SqliteClauseKind kind, KeyClauses without) {
    switch (kind) {
        case SqliteClauseKind::ForeignKey:
            return without.foreign;
        case SqliteClauseKind::PrimaryKey:
        case SqliteClauseKind::Unique:
            return without.primaryAndUnique;
        default:
            break;
    }
    return false;
}

// From the token before a removed clause, so no blank is left behind.
Range spanBack(const SqliteTableSyntax& syntax, size_t first, size_t last) {
    return {syntax.tokens[first - 1].end, syntax.tokens[last].end};
}

// "WITHOUT ROWID" with the comma that joins it to another option (", STRICT").
void withoutRowidOption(const SqliteTableSyntax& syntax, std::vector<Range>& ranges) {
    if (syntax.withoutRowid < 0) return;
    const auto i = static_cast<size_t>(syntax.withoutRowid);
    const std::vector<SqlToken>& tokens = syntax.tokens;
    if (isSymbol(tokens[i - 1], ','))  // "STRICT, WITHOUT ROWID"
        ranges.push_back(spanBack(syntax, i - 1, i + 1));
    else if (i + 3 < tokens.size() && isSymbol(tokens[i + 2], ','))  // "WITHOUT ROWID, STRICT"
        ranges.push_back({tokens[i].start, tokens[i + 3].start});
    else
        ranges.push_back(spanBack(syntax, i, i + 1));
}

// Ranges of the text to leave out for the given clauses. A table constraint that stands alone
// between its commas goes with the comma before it (a table constraint always follows a column).
std::vector<Range> removals(const SqliteTableSyntax& syntax, KeyClauses without) {
    std::vector<Range> ranges;
    for (const SqliteDefinition& definition : syntax.definitions) {
        const bool alone = !definition.column && definition.clauses.size() == 1;
        for (const SqliteClause& clause : definition.clauses) {
            if (!removed(clause.kind, without)) continue;
            ranges.push_back(alone ? spanBack(syntax, definition.begin - 1, definition.end - 1)
                                   : spanBack(syntax, clause.first, clause.last));
        }
    }
    if (without.primaryAndUnique) withoutRowidOption(syntax, ranges);
    return ranges;
}

}  // namespace

QString sqliteCreateTableText(const QString& createTableSql, const QString& newName,
                              KeyClauses without) {
    const SqliteTableSyntax syntax = sqliteTableSyntax(createTableSql);
    std::vector<Range> ranges = removals(syntax, without);
    std::sort(ranges.begin(), ranges.end(),
              [](const Range& a, const Range& b) { return a.start > b.start; });
    QString text = createTableSql;
    for (const Range& range : ranges) text.remove(range.start, range.end - range.start);
    const int nameStart = syntax.tokens[syntax.nameStart].start;
    const int nameEnd = syntax.tokens[syntax.open].start;
    return text.replace(nameStart, nameEnd - nameStart, newName + u' ');
}

bool sqliteWithoutRowid(const QString& createTableSql) {
    return sqliteTableSyntax(createTableSql).withoutRowid >= 0;
}

}  // namespace qz7::catalogue
