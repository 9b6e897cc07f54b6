#include "SqliteTableText.h"

#include <algorithm>
#include <vector>

#include "SqliteSqlText.h"
#include "db/Error.h"

namespace qz7::catalogue {

namespace {

enum class ClauseKind { Kept, Primary, Unique, Foreign };

struct Range {
    int start;
    int end;
};

// Reads the definitions of one CREATE TABLE statement. SQLite accepted the text when the table
// was made, so the reader follows its grammar without checking it again.
class TableTextReader {
public:
    explicit TableTextReader(const QString& sql) : tokens_(sqlTokens(sql)) {}

    // Index of the token after "CREATE TABLE" and of the '(' that opens the definitions.
    void locate() {
        for (size_t i = 0; i < tokens_.size(); ++i) {
            if (tokens_[i].depth == 0 && isSymbol(tokens_[i], '(')) {
                open_ = i;
                break;
            }
            if (nameStart_ == 0 && isKeyword(tokens_[i], "TABLE")) nameStart_ = i + 1;
        }
        if (nameStart_ == 0 || open_ == 0 || open_ <= nameStart_)
            throw db::Error(
                db::errc::kNotSupported,
                QStringLiteral("The table definition cannot be rebuilt: it is no CREATE "
                               "TABLE statement with a column list."),
                QStringLiteral("SQLite"));
        close_ = groupEnd(open_);
    }

    // Ranges of the text to leave out for the given clauses.
    std::vector<Range> removals(KeyClauses without) {
        std::vector<Range> ranges;
        size_t start = open_ + 1;
        for (size_t i = start; i <= close_; ++i) {
            if (i < close_ && !(tokens_[i].depth == 1 && isSymbol(tokens_[i], ','))) continue;
            if (i > start) definition(start, i, without, ranges);
            start = i + 1;
        }
        if (without.primaryAndUnique) withoutRowidOption(ranges);
        return ranges;
    }

    bool withoutRowid() const { return findWithoutRowid() >= 0; }

    Range name() const { return {tokens_[nameStart_].start, tokens_[open_].start}; }

private:
    // The index of the ')' that closes the group opened at open.
    size_t groupEnd(size_t open) const {
        const int depth = tokens_[open].depth;
        for (size_t i = open + 1; i < tokens_.size(); ++i)
            if (tokens_[i].depth == depth && isSymbol(tokens_[i], ')')) return i;
        return tokens_.size() - 1;
    }

    bool keywordAt(size_t i, size_t end, const char* keyword) const {
        return i < end && isKeyword(tokens_[i], keyword);
    }

    static bool isTableConstraint(const SqlToken& t) {
        return isKeyword(t, "CONSTRAINT") || isKeyword(t, "PRIMARY") || isKeyword(t, "UNIQUE") ||
               isKeyword(t, "CHECK") || isKeyword(t, "FOREIGN");
    }

    static bool startsColumnConstraint(const SqlToken& t) {
        for (const char* word : {"CONSTRAINT", "PRIMARY", "NOT", "NULL", "UNIQUE", "CHECK",
                                 "DEFAULT", "COLLATE", "REFERENCES", "GENERATED", "AS"})
            if (isKeyword(t, word)) return true;
        return false;
    }

    // From the token before a removed clause, so no blank is left behind.
    Range spanBack(size_t first, size_t last) const {
        return {tokens_[first - 1].end, tokens_[last].end};
    }

    // One definition between the commas at [begin, end): a column or a table constraint.
    void definition(size_t begin, size_t end, KeyClauses without, std::vector<Range>& ranges) {
        if (isTableConstraint(tokens_[begin])) {
            size_t kindAt = begin;
            if (isKeyword(tokens_[begin], "CONSTRAINT")) kindAt = begin + 2;
            const ClauseKind kind =
                kindAt < end ? tableConstraintKind(tokens_[kindAt]) : ClauseKind::Kept;
            // A table constraint always follows a column, so a comma stands before it.
            if (removed(kind, without)) ranges.push_back(spanBack(begin - 1, end - 1));
            return;
        }
        size_t i = begin + 1;  // past the column name
        while (i < end && !startsColumnConstraint(tokens_[i])) i = skipGroup(i) + 1;  // the type
        while (i < end) {
            const size_t first = i;
            if (isKeyword(tokens_[i], "CONSTRAINT")) i += 2;
            if (i >= end) break;
            ClauseKind kind = ClauseKind::Kept;
            const size_t last = columnConstraint(i, end, kind);
            if (removed(kind, without)) ranges.push_back(spanBack(first, last));
            i = last + 1;
        }
    }

    static ClauseKind tableConstraintKind(const SqlToken& t) {
        if (isKeyword(t, "PRIMARY")) return ClauseKind::Primary;
        if (isKeyword(t, "UNIQUE")) return ClauseKind::Unique;
        if (isKeyword(t, "FOREIGN")) return ClauseKind::Foreign;
        return ClauseKind::Kept;
    }

    static bool removed(ClauseKind kind, KeyClauses without) {
        switch (kind) {
            case ClauseKind::Foreign:
                return without.foreign;
            case ClauseKind::Primary:
            case ClauseKind::Unique:
                return without.primaryAndUnique;
            case ClauseKind::Kept:
                break;
        }
        return false;
    }

    size_t skipGroup(size_t i) const { return isSymbol(tokens_[i], '(') ? groupEnd(i) : i; }

    // "ON CONFLICT action" after a clause; returns the last token of the clause.
    size_t conflictClause(size_t last, size_t end) const {
        if (keywordAt(last + 1, end, "ON") && keywordAt(last + 2, end, "CONFLICT")) return last + 3;
        return last;
    }

    // One column constraint starting at i; returns its last token and sets its kind.
    size_t columnConstraint(size_t i, size_t end, ClauseKind& kind) const {
        const SqlToken& t = tokens_[i];
        if (isKeyword(t, "PRIMARY")) {
            kind = ClauseKind::Primary;
            size_t last = i + 1;  // KEY
            if (keywordAt(last + 1, end, "ASC") || keywordAt(last + 1, end, "DESC")) ++last;
            last = conflictClause(last, end);
            if (keywordAt(last + 1, end, "AUTOINCREMENT")) ++last;
            return last;
        }
        if (isKeyword(t, "UNIQUE")) {
            kind = ClauseKind::Unique;
            return conflictClause(i, end);
        }
        if (isKeyword(t, "REFERENCES")) {
            kind = ClauseKind::Foreign;
            return foreignKeyClause(i, end);
        }
        if (isKeyword(t, "NOT")) return conflictClause(i + 1, end);
        if (isKeyword(t, "NULL")) return conflictClause(i, end);
        if (isKeyword(t, "CHECK")) return i + 1 < end ? skipGroup(i + 1) : i;
        if (isKeyword(t, "COLLATE")) return std::min(i + 1, end - 1);
        if (isKeyword(t, "DEFAULT")) return defaultValue(i, end);
        if (isKeyword(t, "GENERATED") || isKeyword(t, "AS")) return generated(i, end);
        return i;
    }

    size_t defaultValue(size_t i, size_t end) const {
        size_t last = i + 1;
        if (last >= end) return i;
        if (isSymbol(tokens_[last], '-') || isSymbol(tokens_[last], '+')) ++last;
        return last < end ? skipGroup(last) : end - 1;
    }

    size_t generated(size_t i, size_t end) const {
        while (i < end && !isSymbol(tokens_[i], '(')) ++i;  // GENERATED ALWAYS AS
        if (i >= end) return end - 1;
        size_t last = groupEnd(i);
        if (keywordAt(last + 1, end, "STORED") || keywordAt(last + 1, end, "VIRTUAL")) ++last;
        return last;
    }

    // REFERENCES table [(columns)] followed by ON DELETE/UPDATE actions, MATCH names and the
    // deferral clauses; a NOT that is not followed by DEFERRABLE starts the next constraint.
    size_t foreignKeyClause(size_t i, size_t end) const {
        size_t last = std::min(i + 1, end - 1);  // the table
        if (last + 1 < end && isSymbol(tokens_[last + 1], '(')) last = groupEnd(last + 1);
        for (;;) {
            const size_t next = last + 1;
            if (keywordAt(next, end, "ON")) {
                last = next + 2;  // ON DELETE|UPDATE word
                if (keywordAt(next + 2, end, "SET") || keywordAt(next + 2, end, "NO")) ++last;
            } else if (keywordAt(next, end, "MATCH")) {
                last = next + 1;
            } else if (keywordAt(next, end, "NOT") && keywordAt(next + 1, end, "DEFERRABLE")) {
                last = next + 1;
            } else if (keywordAt(next, end, "DEFERRABLE")) {
                last = next;
            } else if (keywordAt(next, end, "INITIALLY")) {
                last = next + 1;
            } else {
                return std::min(last, end - 1);
            }
        }
    }

    // The token index of WITHOUT in the options after the definitions, or -1.
    int findWithoutRowid() const {
        for (size_t i = close_ + 1; i + 1 < tokens_.size(); ++i)
            if (isKeyword(tokens_[i], "WITHOUT") && isKeyword(tokens_[i + 1], "ROWID"))
                return static_cast<int>(i);
        return -1;
    }

    // "WITHOUT ROWID" with the comma that joins it to another option (", STRICT").
    void withoutRowidOption(std::vector<Range>& ranges) const {
        const int at = findWithoutRowid();
        if (at < 0) return;
        const auto i = static_cast<size_t>(at);
        if (isSymbol(tokens_[i - 1], ','))  // "STRICT, WITHOUT ROWID"
            ranges.push_back(spanBack(i - 1, i + 1));
        else if (i + 3 < tokens_.size() &&
                 isSymbol(tokens_[i + 2], ','))  // "WITHOUT ROWID, STRICT"
            ranges.push_back({tokens_[i].start, tokens_[i + 3].start});
        else
            ranges.push_back(spanBack(i, i + 1));
    }

    std::vector<SqlToken> tokens_;
    size_t nameStart_ = 0;
    size_t open_ = 0;
    size_t close_ = 0;
};

}  // namespace

QString sqliteCreateTableText(const QString& createTableSql, const QString& newName,
                              KeyClauses without) {
    TableTextReader reader(createTableSql);
    reader.locate();
    std::vector<Range> ranges = reader.removals(without);
    std::sort(ranges.begin(), ranges.end(),
              [](const Range& a, const Range& b) { return a.start > b.start; });
    QString text = createTableSql;
    for (const Range& range : ranges) text.remove(range.start, range.end - range.start);
    const Range name = reader.name();
    return text.replace(name.start, name.end - name.start, newName + u' ');
}

bool sqliteWithoutRowid(const QString& createTableSql) {
    TableTextReader reader(createTableSql);
    reader.locate();
    return reader.withoutRowid();
}

}  // namespace qz7::catalogue
