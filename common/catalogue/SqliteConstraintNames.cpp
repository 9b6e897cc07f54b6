#include "SqliteConstraintNames.h"

#include "SqliteSqlText.h"

namespace qz7::catalogue {

namespace {

// Walks the definitions inside the outer parentheses of CREATE TABLE. "CONSTRAINT x" names the
// constraint that follows it within the same column or table-constraint definition.
class ConstraintReader {
public:
    explicit ConstraintReader(std::vector<SqlToken> tokens) : tokens_(std::move(tokens)) {}

    ConstraintNames read() {
        size_t i = 0;
        while (i < tokens_.size() && !(tokens_[i].depth == 0 && isSymbol(tokens_[i], '('))) ++i;
        bool definitionStart = true;
        for (++i; i < tokens_.size() && tokens_[i].depth >= 1; ++i) {
            const SqlToken& token = tokens_[i];
            if (token.depth != 1) continue;
            if (isSymbol(token, ',')) {
                startDefinition();
                definitionStart = true;
                continue;
            }
            if (definitionStart && !isTableConstraintStart(token)) {
                column_ = tokenName(token);  // a column definition begins with its name
            } else {
                i = constraintWord(i);
            }
            definitionStart = false;
        }
        return names_;
    }

private:
    static bool isTableConstraintStart(const SqlToken& t) {
        return isKeyword(t, "CONSTRAINT") || isKeyword(t, "PRIMARY") || isKeyword(t, "UNIQUE") ||
               isKeyword(t, "CHECK") || isKeyword(t, "FOREIGN");
    }

    static bool startsOtherConstraint(const SqlToken& t) {
        return isKeyword(t, "NOT") || isKeyword(t, "NULL") || isKeyword(t, "CHECK") ||
               isKeyword(t, "DEFAULT") || isKeyword(t, "COLLATE") || isKeyword(t, "GENERATED") ||
               isKeyword(t, "AS");
    }

    void startDefinition() {
        column_.clear();
        pending_.clear();
        inForeignKey_ = false;
    }

    // Handles one word of a definition; returns the index of the last token it consumed.
    size_t constraintWord(size_t i) {
        const SqlToken& t = tokens_[i];
        if (isKeyword(t, "CONSTRAINT") && i + 1 < tokens_.size()) {
            pending_ = tokenName(tokens_[i + 1]);
            return i + 1;
        }
        if (isKeyword(t, "PRIMARY")) {
            if (names_.primaryKey.isEmpty()) names_.primaryKey = pending_;
        } else if (isKeyword(t, "UNIQUE")) {
            return unique(i);
        } else if (isKeyword(t, "FOREIGN")) {
            names_.foreignKeys << pending_;
            inForeignKey_ = true;
        } else if (isKeyword(t, "REFERENCES")) {
            if (!inForeignKey_) names_.foreignKeys << pending_;
            inForeignKey_ = false;
        } else if (!startsOtherConstraint(t)) {
            return i;
        }
        pending_.clear();
        return i;
    }

    // UNIQUE on a column covers that column; a table constraint lists its columns in parentheses.
    size_t unique(size_t i) {
        UniqueConstraint constraint{pending_, {}};
        pending_.clear();
        if (!column_.isEmpty()) {
            constraint.columns << column_;
            names_.uniques << constraint;
            return i;
        }
        size_t j = i + 1;
        if (j < tokens_.size() && isSymbol(tokens_[j], '(')) {
            bool itemStart = true;
            for (++j; j < tokens_.size() && tokens_[j].depth >= 2; ++j) {
                if (tokens_[j].depth != 2) continue;
                if (itemStart) constraint.columns << tokenName(tokens_[j]);
                itemStart = isSymbol(tokens_[j], ',');
            }
        }
        names_.uniques << constraint;
        return j;
    }

    std::vector<SqlToken> tokens_;
    ConstraintNames names_;
    QString column_;   // the column whose definition is being read; empty in a table constraint
    QString pending_;  // the CONSTRAINT name waiting for its constraint
    bool inForeignKey_ = false;
};

}  // namespace

ConstraintNames sqliteConstraintNames(const QString& createTableSql) {
    // Only a CONSTRAINT clause names a constraint; most tables have none, and reading the tokens
    // of every statement is a good part of reading a large catalogue.
    if (!createTableSql.contains(QLatin1String("constraint"), Qt::CaseInsensitive)) return {};
    return ConstraintReader(sqlTokens(createTableSql)).read();
}

}  // namespace qz7::catalogue
