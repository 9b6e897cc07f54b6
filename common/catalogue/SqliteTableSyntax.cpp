#include "SqliteTableSyntax.h"

#include <algorithm>

#include "db/Error.h"

namespace qz7::catalogue {

namespace {

using Kind = SqliteClauseKind;

class TableSyntaxReader {
public:
    explicit TableSyntaxReader(const QString& sql) { syntax_.tokens = sqlTokens(sql); }

    SqliteTableSyntax read() {
        locate();
        size_t start = syntax_.open + 1;
        for (size_t i = start; i <= syntax_.close; ++i) {
            if (i < syntax_.close && !(token(i).depth == 1 && isSymbol(token(i), ','))) continue;
            if (i > start) syntax_.definitions.push_back(definition(start, i));
            start = i + 1;
        }
        syntax_.withoutRowid = findWithoutRowid();
        return std::move(syntax_);
    }

private:
    const SqlToken& token(size_t i) const { return syntax_.tokens[i]; }

    // The token after "CREATE TABLE" and the '(' that opens the definitions.
    void locate() {
        const std::vector<SqlToken>& tokens = syntax_.tokens;
        for (size_t i = 0; i < tokens.size(); ++i) {
            if (tokens[i].depth == 0 && isSymbol(tokens[i], '(')) {
                syntax_.open = i;
                break;
            }
            if (syntax_.nameStart == 0 && isKeyword(tokens[i], "TABLE")) syntax_.nameStart = i + 1;
        }
        if (syntax_.nameStart == 0 || syntax_.open == 0 || syntax_.open <= syntax_.nameStart)
            throw db::Error(
                db::errc::kNotSupported,
                QStringLiteral("The table definition cannot be rebuilt: it is no CREATE "
                               "TABLE statement with a column list."),
                QStringLiteral("SQLite"));
        syntax_.close = groupEnd(syntax_.open);
    }

    // The index of the ')' that closes the group opened at open.
    size_t groupEnd(size_t open) const {
        const int depth = token(open).depth;
        for (size_t i = open + 1; i < syntax_.tokens.size(); ++i)
            if (token(i).depth == depth && isSymbol(token(i), ')')) return i;
        return syntax_.tokens.size() - 1;
    }

    size_t skipGroup(size_t i) const { return isSymbol(token(i), '(') ? groupEnd(i) : i; }

    bool keywordAt(size_t i, size_t end, const char* keyword) const {
        return i < end && isKeyword(token(i), keyword);
    }

    bool symbolAt(size_t i, size_t end, char symbol) const {
        return i < end && isSymbol(token(i), symbol);
    }

    static bool isTableConstraint(const SqlToken& t) {
        return isKeyword(t, "CONSTRAINT") || isKeyword(t, "PRIMARY") || isKeyword(t, "UNIQUE") ||
               isKeyword(t, "CHECK") || isKeyword(t, "FOREIGN");
    }

    // The words that end a column's type: SQLite reads any other word there as part of it.
    static bool startsColumnConstraint(const SqlToken& t) {
        for (const char* word : {"CONSTRAINT", "PRIMARY", "NOT", "NULL", "UNIQUE", "CHECK",
                                 "DEFAULT", "COLLATE", "REFERENCES", "GENERATED", "AS",
                                 "DEFERRABLE"})
            if (isKeyword(t, word)) return true;
        return false;
    }

    SqliteDefinition definition(size_t begin, size_t end) {
        SqliteDefinition d;
        d.begin = begin;
        d.end = end;
        size_t i = begin;
        if (!isTableConstraint(token(begin))) {
            d.column = true;
            i = begin + 1;  // past the column name
            while (i < end && !startsColumnConstraint(token(i))) i = skipGroup(i) + 1;
            i = std::min(i, end);
            d.typeEnd = i;
        }
        while (i < end) {
            d.clauses.push_back(clause(i, end, d.column));
            i = d.clauses.back().last + 1;
        }
        return d;
    }

    SqliteClause clause(size_t i, size_t end, bool column) const {
        const size_t first = i;
        if (isKeyword(token(i), "CONSTRAINT")) {
            if (i + 2 >= end) return {Kind::Named, first, first, end - 1};
            i += 2;
        }
        SqliteClause c{Kind::Unknown, first, i, i};
        c.last = column ? columnConstraint(i, end, c.kind) : tableConstraint(i, end, c.kind);
        return c;
    }

    // "ON CONFLICT action" after a clause; returns the last token of the clause.
    size_t conflictClause(size_t last, size_t end) const {
        if (keywordAt(last + 1, end, "ON") && keywordAt(last + 2, end, "CONFLICT")) return last + 3;
        return last;
    }

    // One column constraint starting at i; returns its last token and sets its kind.
    size_t columnConstraint(size_t i, size_t end, Kind& kind) const {
        const SqlToken& t = token(i);
        if (isKeyword(t, "PRIMARY")) {
            kind = Kind::PrimaryKey;
            size_t last = i + 1;  // KEY
            if (keywordAt(last + 1, end, "ASC") || keywordAt(last + 1, end, "DESC")) ++last;
            last = conflictClause(last, end);
            if (keywordAt(last + 1, end, "AUTOINCREMENT")) ++last;
            return std::min(last, end - 1);
        }
        if (isKeyword(t, "UNIQUE")) {
            kind = Kind::Unique;
            return conflictClause(i, end);
        }
        if (isKeyword(t, "REFERENCES")) {
            kind = Kind::ForeignKey;
            return foreignKeyClause(i, end);
        }
        if (isKeyword(t, "NOT") && keywordAt(i + 1, end, "NULL")) {
            kind = Kind::NotNull;
            return conflictClause(i + 1, end);
        }
        if (isKeyword(t, "NOT") && keywordAt(i + 1, end, "DEFERRABLE")) {
            kind = Kind::Deferral;
            return deferral(i + 1, end);
        }
        if (isKeyword(t, "DEFERRABLE")) {
            kind = Kind::Deferral;
            return deferral(i, end);
        }
        if (isKeyword(t, "NULL")) {
            kind = Kind::Null;
            return conflictClause(i, end);
        }
        if (isKeyword(t, "CHECK")) {
            kind = Kind::Check;
            return i + 1 < end ? skipGroup(i + 1) : i;
        }
        if (isKeyword(t, "COLLATE")) {
            kind = Kind::Collate;
            return std::min(i + 1, end - 1);
        }
        if (isKeyword(t, "DEFAULT")) {
            kind = Kind::Default;
            return defaultValue(i, end);
        }
        if (isKeyword(t, "GENERATED") || isKeyword(t, "AS")) return generated(i, end, kind);
        return i;
    }

    // One table constraint starting at i; returns its last token and sets its kind. What it
    // does not know takes the rest of the definition.
    size_t tableConstraint(size_t i, size_t end, Kind& kind) const {
        const SqlToken& t = token(i);
        size_t group = 0;  // the '(' of the column list or the check
        if (isKeyword(t, "PRIMARY") && keywordAt(i + 1, end, "KEY") && symbolAt(i + 2, end, '(')) {
            kind = Kind::PrimaryKey;
            group = i + 2;
        } else if (isKeyword(t, "UNIQUE") && symbolAt(i + 1, end, '(')) {
            kind = Kind::Unique;
            group = i + 1;
        } else if (isKeyword(t, "CHECK") && symbolAt(i + 1, end, '(')) {
            kind = Kind::Check;
            group = i + 1;
        } else if (isKeyword(t, "FOREIGN") && keywordAt(i + 1, end, "KEY") &&
                   symbolAt(i + 2, end, '(') && keywordAt(groupEnd(i + 2) + 1, end, "REFERENCES")) {
            kind = Kind::ForeignKey;
            return foreignKeyClause(groupEnd(i + 2) + 1, end);
        } else {
            kind = Kind::Unknown;
            return end - 1;
        }
        return std::min(conflictClause(groupEnd(group), end), end - 1);
    }

    // DEFAULT followed by a literal (signed or not, a blob x'..' included), a name or a
    // parenthesised expression.
    size_t defaultValue(size_t i, size_t end) const {
        size_t last = i + 1;
        if (last >= end) return i;
        if (isSymbol(token(last), '-') || isSymbol(token(last), '+')) ++last;
        if (last >= end) return end - 1;
        if (last + 1 < end && token(last).kind == SqlToken::Kind::Word &&
            token(last).text.compare(QLatin1String("x"), Qt::CaseInsensitive) == 0 &&
            token(last + 1).kind == SqlToken::Kind::String && token(last + 1).start == token(last).end)
            return last + 1;
        return skipGroup(last);
    }

    // GENERATED ALWAYS AS (...) or AS (...), then STORED or VIRTUAL; any other use of the two
    // words is left unknown.
    size_t generated(size_t i, size_t end, Kind& kind) const {
        const bool known = isKeyword(token(i), "GENERATED")
                               ? keywordAt(i + 1, end, "ALWAYS") && keywordAt(i + 2, end, "AS") &&
                                     symbolAt(i + 3, end, '(')
                               : symbolAt(i + 1, end, '(');
        kind = known ? Kind::Generated : Kind::Unknown;
        while (i < end && !isSymbol(token(i), '(')) ++i;
        if (i >= end) return end - 1;
        size_t last = groupEnd(i);
        if (keywordAt(last + 1, end, "STORED") || keywordAt(last + 1, end, "VIRTUAL")) ++last;
        return last;
    }

    // [NOT] DEFERRABLE [INITIALLY DEFERRED|IMMEDIATE], from DEFERRABLE.
    size_t deferral(size_t i, size_t end) const {
        return keywordAt(i + 1, end, "INITIALLY") && i + 2 < end ? i + 2 : i;
    }

    // REFERENCES table [(columns)] followed by ON DELETE/UPDATE actions, MATCH names and the
    // deferral clauses; a NOT that is not followed by DEFERRABLE starts the next constraint.
    size_t foreignKeyClause(size_t i, size_t end) const {
        size_t last = std::min(i + 1, end - 1);  // the table
        if (last + 1 < end && isSymbol(token(last + 1), '(')) last = groupEnd(last + 1);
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
        for (size_t i = syntax_.close + 1; i + 1 < syntax_.tokens.size(); ++i)
            if (isKeyword(token(i), "WITHOUT") && isKeyword(token(i + 1), "ROWID"))
                return static_cast<int>(i);
        return -1;
    }

    SqliteTableSyntax syntax_;
};

}  // namespace

SqliteTableSyntax sqliteTableSyntax(const QString& createTableSql) {
    return TableSyntaxReader(createTableSql).read();
}

}  // namespace qz7::catalogue
