#include "SqliteSchemaText.h"

#include <algorithm>

#include "SqliteTableSyntax.h"
#include "db/Error.h"

namespace qz7::catalogue {

namespace {

using Kind = SqliteClauseKind;

// Thrown inside the reader for anything it does not follow; the caller then asks the pragmas.
struct NotFollowed {};

// Its argument is evaluated before the call, so a bounds check must stand in an earlier require()
// or come first in the same && chain.
void require(bool condition) {
    if (!condition) throw NotFollowed{};
}

// The types SQLite knows by name report in capitals, whatever the statement's spelling.
QString reportedType(const QString& declared) {
    // Only the whole name counts: "integer" becomes "INTEGER", while "Integer(4)" or an empty type
    // comes back as written.
    for (const char* standard : {"ANY", "BLOB", "INT", "INTEGER", "REAL", "TEXT"})
        if (declared.compare(QLatin1String(standard), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(standard);
    return declared;
}

// These six ASCII characters only; QChar::isSpace() would also take a no-break space, which SQLite
// does not treat as a blank.
bool isSqliteSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

// SQLite keeps the text between the parentheses of DEFAULT (...) without the blanks around it.
QString trimmedSpan(const QString& sql, int start, int end) {
    while (start < end && isSqliteSpace(sql.at(start))) ++start;
    while (end > start && isSqliteSpace(sql.at(end - 1))) --end;
    // When the span holds nothing but blanks, the first loop has moved start up to end and the
    // text is empty.
    return sql.mid(start, end - start);
}

// SQLite also accepts a quoted string where it expects a name, so a string token counts as one.
bool isName(const SqlToken& token) {
    return token.kind == SqlToken::Kind::Word || token.kind == SqlToken::Kind::QuotedName ||
           token.kind == SqlToken::Kind::String;
}

// An index SQLite makes by itself for a PRIMARY KEY or UNIQUE constraint.
struct AutoIndex {
    QString origin;  // "pk" or "u"
    // Positions in columns_, in the order of the key, generated columns counted.
    std::vector<int> columns;
};

class SchemaTextReader {
public:
    // Keeps references only, so the statement and its syntax must outlive the reader. A reader
    // serves one read(), because its members gather the results.
    SchemaTextReader(const QString& sql, const SqliteTableSyntax& syntax)
        : sql_(sql), s_(syntax), tokens_(syntax.tokens) {}

    SqliteTableInfo read(const std::vector<SqliteIndexText>& indexes) {
        // Must come first: primaryKey() needs to know already whether the table is WITHOUT ROWID.
        storedForm();
        for (const SqliteDefinition& d : s_.definitions)
            if (d.column) addColumn(d);
        // Counts column definitions alone, which keeps it in step with columns_ as filled by the
        // loop before.
        int column = 0;
        for (const SqliteDefinition& d : s_.definitions) {
            for (const SqliteClause& c : d.clauses) {
                if (d.column)
                    columnClause(column, c);
                else
                    tableClause(c);
            }
            if (d.column) ++column;
        }
        // With "id INTEGER PRIMARY KEY, c UNIQUE" the index on c is made first and gets number 1,
        // and the primary key gets number 2. Adding the key any earlier would swap the two names.
        if (withoutRowid_ && rowidKey_ >= 0) addAutoIndex(QStringLiteral("pk"), {rowidKey_});
        return result(indexes);
    }

private:
    struct Column {
        QString name;
        QString type;  // as written
        bool notNull = false;
        // Stays an invalid QVariant when the column has no DEFAULT clause.
        QVariant defaultText;
        bool generated = false;
        // Place in the primary key counted from 1; 0 for a column outside it.
        int keyPosition = 0;
    };

    // sqlite_master keeps "CREATE TABLE name (...)" followed by its options.
    void storedForm() {
        // Fixes the tokens as CREATE, one word, the name and the parenthesis, so a schema prefix
        // or IF NOT EXISTS is refused. The later reads of tokens_[0] and tokens_[2] rest on it.
        require(s_.nameStart == 2 && s_.open == 3 && isKeyword(tokens_[0], "CREATE"));
        const SqlToken& name = tokens_[2];
        require(name.kind == SqlToken::Kind::QuotedName ||
                (name.kind == SqlToken::Kind::Word && !name.text.contains(u'.')));
        tableName_ = tokenName(name);
        for (size_t i = s_.close + 1; i < tokens_.size(); ++i) {
            const SqlToken& t = tokens_[i];
            // STRICT makes key columns NOT NULL and checks types: left to the pragmas.
            require(isKeyword(t, "WITHOUT") || isKeyword(t, "ROWID") || isSymbol(t, ','));
        }
        withoutRowid_ = s_.withoutRowid >= 0;
    }

    void addColumn(const SqliteDefinition& d) {
        require(isName(tokens_[d.begin]));
        Column column;
        column.name = tokenName(tokens_[d.begin]);
        if (d.typeEnd > d.begin + 1) {
            // typeEnd is one past the type's last token. Cutting the type out of the statement
            // keeps its inner spacing and arguments, as in "VARCHAR (10)".
            const int start = tokens_[d.begin + 1].start;
            column.type = sql_.mid(start, tokens_[d.typeEnd - 1].end - start);
            // SQLite unquotes a type that starts with a quote, and then no longer knows it.
            const QChar first = column.type.at(0);
            require(first != u'"' && first != u'\'' && first != u'`' && first != u'[');
        }
        columns_.push_back(column);
    }

    // Lets the loops that look for a closing token run without a bound of their own: at the end of
    // the statement they give up instead of reading past it.
    const SqlToken& at(size_t i) const {
        require(i < tokens_.size());
        return tokens_[i];
    }

    // The column of a key's column list, found as SQLite finds it.
    int columnIndex(const QString& name) const {
        for (size_t i = 0; i < columns_.size(); ++i)
            if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return static_cast<int>(i);
        throw NotFollowed{};
    }

    // Looks at the whole clause, both ends included and at any depth of parentheses.
    bool hasKeyword(const SqliteClause& c, const char* keyword) const {
        for (size_t i = c.keyword; i <= c.last; ++i)
            if (isKeyword(tokens_[i], keyword)) return true;
        return false;
    }

    void columnClause(int column, const SqliteClause& c) {
        switch (c.kind) {
            case Kind::PrimaryKey: {
                // The order word follows PRIMARY KEY directly. In SQLite "id INTEGER PRIMARY KEY
                // DESC" is not the rowid, yet "PRIMARY KEY (id DESC)" as a table constraint is,
                // which is why tableClause() passes false.
                const bool descending = c.keyword + 2 <= c.last &&
                                        isKeyword(tokens_[c.keyword + 2], "DESC");
                primaryKey({column}, descending, c);
                break;
            }
            case Kind::Unique:
                // SQLite keeps indexes with ON CONFLICT REPLACE behind the others, an order that
                // result() does not reproduce.
                require(!hasKeyword(c, "REPLACE"));
                addAutoIndex(QStringLiteral("u"), {column});
                break;
            case Kind::ForeignKey:
                foreignKey({column}, c.keyword, c.last);
                break;
            case Kind::NotNull:
                columns_[column].notNull = true;
                break;
            case Kind::Default:
                columns_[column].defaultText = defaultText(c);
                break;
            case Kind::Generated:
                columns_[column].generated = true;
                break;
            // These kinds change nothing that result() reports.
            case Kind::Null:
            case Kind::Check:
            case Kind::Collate:
            case Kind::Deferral:
            case Kind::Named:
                break;
            case Kind::Unknown:
                throw NotFollowed{};
        }
    }

    void tableClause(const SqliteClause& c) {
        switch (c.kind) {
            case Kind::PrimaryKey:
                // The list opens after the two words PRIMARY KEY; after UNIQUE it is one token on,
                // after FOREIGN KEY two again.
                primaryKey(columnList(c.keyword + 2, true), false, c);
                break;
            case Kind::Unique:
                require(!hasKeyword(c, "REPLACE"));
                addAutoIndex(QStringLiteral("u"), columnList(c.keyword + 1, false));
                break;
            case Kind::ForeignKey: {
                const size_t open = c.keyword + 2;
                // Steps over the column list to the REFERENCES word; foreignKey() then checks that
                // it lies inside this clause.
                size_t references = open;
                while (!isKeyword(at(references), "REFERENCES")) ++references;
                foreignKey(columnList(open, false), references, c.last);
                break;
            }
            case Kind::Check:
            case Kind::Named:
                break;
            default:
                throw NotFollowed{};
        }
    }

    // The columns of a key's list "(a, b DESC, ...)": plain names, each once; the primary key's
    // last may carry AUTOINCREMENT.
    std::vector<int> columnList(size_t open, bool autoIncrement) const {
        require(open < tokens_.size() && isSymbol(tokens_[open], '('));
        std::vector<int> columns;
        const int depth = tokens_[open].depth + 1;
        size_t i = open + 1;
        for (;;) {
            require(isName(at(i)) && at(i).depth == depth);
            const int column = columnIndex(tokenName(at(i)));
            // A column named twice would break the numbering of key positions.
            require(std::find(columns.begin(), columns.end(), column) == columns.end());
            columns.push_back(column);
            ++i;
            // A COLLATE or an expression fits none of these steps and is refused. addAutoIndex()
            // relies on that, as it compares indexes by their columns alone.
            if (isKeyword(at(i), "ASC") || isKeyword(at(i), "DESC")) ++i;
            if (autoIncrement && isKeyword(at(i), "AUTOINCREMENT")) ++i;
            if (isSymbol(at(i), ')')) return columns;
            require(isSymbol(at(i), ','));
            ++i;
        }
    }

    // A single INTEGER key column of a rowid table is the rowid itself, without an index; so is
    // a WITHOUT ROWID table's until the end of the statement, when it gets its index last.
    void primaryKey(const std::vector<int>& columns, bool descending, const SqliteClause& c) {
        require(!hasKeyword(c, "REPLACE"));
        for (size_t i = 0; i < columns.size(); ++i) {
            // The key's order counts, not the table's: PRIMARY KEY (b, a) gives b position 1 and a
            // position 2.
            columns_[columns[i]].keyPosition = static_cast<int>(i) + 1;
            // In a rowid table a primary key column may hold NULL, so there only a NOT NULL clause
            // sets the flag.
            if (withoutRowid_) columns_[columns[i]].notNull = true;
        }
        // The type must be exactly INTEGER in any letter case; an INT key is an ordinary one and
        // gets an index.
        const bool integerKey = columns.size() == 1 && !descending &&
                                columns_[columns[0]].type.compare(QLatin1String("INTEGER"),
                                                                  Qt::CaseInsensitive) == 0;
        if (integerKey)
            rowidKey_ = columns[0];
        else
            addAutoIndex(QStringLiteral("pk"), columns);
    }

    // A constraint index on the columns of an earlier one is not made again; a primary key takes
    // the earlier index over.
    void addAutoIndex(const QString& origin, const std::vector<int>& columns) {
        for (AutoIndex& index : autoIndexes_) {
            // The order of columns matters: UNIQUE (a, b) and UNIQUE (b, a) make two indexes.
            if (index.columns != columns) continue;
            // The entry keeps its place and so its number: "a TEXT UNIQUE, PRIMARY KEY (a)" leaves
            // one index, number 1, with origin "pk".
            if (origin == QLatin1String("pk")) index.origin = origin;
            return;
        }
        autoIndexes_.push_back({origin, columns});
    }

    // REFERENCES table [(columns)] and its actions, at [references, last].
    void foreignKey(const std::vector<int>& from, size_t references, size_t last) {
        SqliteForeignKeyInfo key;
        require(references + 1 <= last && isName(tokens_[references + 1]));
        key.table = tokenName(tokens_[references + 1]);
        for (int column : from) key.from << columns_[column].name;
        size_t i = references + 2;
        if (i <= last && isSymbol(tokens_[i], '(')) {
            const size_t close = groupClose(i);
            // Names and commas alternate, so each step of two lands on a name: in "(a, b)" at i +
            // 1 and i + 3.
            for (size_t j = i + 1; j < close; j += 2) {
                require(isName(at(j)) && (j + 1 == close || isSymbol(at(j + 1), ',')));
                key.to << tokenName(tokens_[j]);
            }
            i = close + 1;
        } else {
            for (size_t n = 0; n < from.size(); ++n) key.to << QString();
        }
        // Also refuses an empty list and one whose length differs from the referring columns.
        require(key.to.size() == key.from.size());
        // What SQLite reports for an event without an ON clause.
        key.onUpdate = key.onDelete = QStringLiteral("NO ACTION");
        while (i <= last) i = foreignKeyArgument(i, last, key);
        foreignKeys_.push_back(key);
    }

    // A closing parenthesis has the depth of its opening one, so nested pairs in between are
    // passed over.
    size_t groupClose(size_t open) const {
        for (size_t i = open + 1; i < tokens_.size(); ++i)
            if (tokens_[i].depth == tokens_[open].depth && isSymbol(tokens_[i], ')')) return i;
        throw NotFollowed{};
    }

    // One ON DELETE/UPDATE/INSERT action, MATCH name or deferral word; returns the next token.
    size_t foreignKeyArgument(size_t i, size_t last, SqliteForeignKeyInfo& key) const {
        if (!isKeyword(tokens_[i], "ON")) return i + 1;  // MATCH, DEFERRABLE and the like
        require(i + 2 <= last);
        const SqlToken& event = tokens_[i + 1];
        const SqlToken& word = tokens_[i + 2];
        QString action;
        // Actions are one word or two: for "ON DELETE CASCADE" the next token is i + 3, for "ON
        // DELETE SET NULL" it is i + 4.
        size_t next = i + 3;
        if (isKeyword(word, "SET") || isKeyword(word, "NO")) {
            require(next <= last);
            action = word.text.toUpper() + u' ' + tokens_[next].text.toUpper();
            ++next;
        } else {
            action = word.text.toUpper();
        }
        require(action == QLatin1String("SET NULL") || action == QLatin1String("SET DEFAULT") ||
                action == QLatin1String("CASCADE") || action == QLatin1String("RESTRICT") ||
                action == QLatin1String("NO ACTION"));
        if (isKeyword(event, "DELETE"))
            key.onDelete = action;
        else if (isKeyword(event, "UPDATE"))
            key.onUpdate = action;
        else
            require(isKeyword(event, "INSERT"));
        return next;
    }

    // The default's text as SQLite keeps it: a literal as written (with its sign), or what
    // stands between the parentheses.
    QVariant defaultText(const SqliteClause& c) const {
        const size_t value = c.keyword + 1;
        require(value <= c.last);
        if (isSymbol(tokens_[value], '(')) {
            // The group has to end the clause; text after it would otherwise be lost unnoticed.
            require(groupClose(value) == c.last);
            return trimmedSpan(sql_, tokens_[value].end, tokens_[c.last].start);
        }
        size_t term = value;
        if (isSymbol(tokens_[value], '-') || isSymbol(tokens_[value], '+')) ++term;
        require(term <= c.last && tokens_[term].kind != SqlToken::Kind::Symbol);
        // A second token is accepted only if it is a string, which admits a blob literal such as
        // x'0F' when its prefix is a token of its own.
        require(c.last == term || (c.last == term + 1 && tokens_[c.last].kind == SqlToken::Kind::String));
        return sql_.mid(tokens_[value].start, tokens_[c.last].end - tokens_[value].start);
    }

    SqliteTableInfo result(const std::vector<SqliteIndexText>& indexes) const {
        SqliteTableInfo info;
        for (const Column& column : columns_) {
            // table_info leaves generated columns out. They are skipped only here, because the
            // positions held by keys and indexes count them.
            if (column.generated) continue;
            info.columns.push_back({column.name, reportedType(column.type), column.notNull,
                                    column.defaultText, column.keyPosition});
        }
        // index_list: the newest index first, so the CREATE INDEX statements backwards and then
        // the constraint indexes backwards.
        QStringList autoNames;
        for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) {
            // sqlite_master has a NULL statement for the indexes SQLite made itself.
            if (it->sql.isNull())
                autoNames << it->name;
            else
                info.indexes.push_back(createdIndex(*it));
        }
        // sqlite_master lists every constraint index but a WITHOUT ROWID table's primary key,
        // which is the table itself.
        require(autoNames.size() + (withoutRowid_ ? 1 : 0) == static_cast<int>(autoIndexes_.size()));
        // Counting down puts the newest first: UNIQUE constraints on a and b followed by CREATE
        // INDEX x and y come out as y, x, number 2, number 1. The test precedes the decrement, so
        // the unsigned counter stops cleanly at 0.
        for (size_t n = autoIndexes_.size(); n-- > 0;) {
            SqliteIndexInfo index;
            index.name = QStringLiteral("sqlite_autoindex_%1_%2").arg(tableName_).arg(n + 1);
            // Checks the derived numbering against the real names; a mismatch means the statement
            // was misread, and the table is refused.
            require(autoNames.contains(index.name) ||
                    (withoutRowid_ && autoIndexes_[n].origin == QLatin1String("pk")));
            index.unique = true;
            index.origin = autoIndexes_[n].origin;
            for (int column : autoIndexes_[n].columns) index.columns << columns_[column].name;
            info.indexes.push_back(index);
        }
        info.foreignKeys = foreignKeys_;
        return info;
    }

    // "CREATE [UNIQUE] INDEX name ON table (column [COLLATE c] [ASC|DESC], ...) [WHERE ...]".
    SqliteIndexInfo createdIndex(const SqliteIndexText& text) const {
        const std::vector<SqlToken> tokens = sqlTokens(text.sql);
        SqliteIndexInfo index;
        index.name = text.name;
        index.origin = QStringLiteral("c");
        size_t i = 1;
        index.unique = i < tokens.size() && isKeyword(tokens[i], "UNIQUE");
        if (index.unique) ++i;
        // From INDEX at i the name, ON, the table and the parenthesis follow at i + 1 to i + 4.
        // The size test has to stay first, as it guards the other accesses.
        require(tokens.size() > i + 4 && isKeyword(tokens[0], "CREATE") &&
                isKeyword(tokens[i], "INDEX") && isKeyword(tokens[i + 2], "ON") &&
                isSymbol(tokens[i + 4], '('));
        for (i += 5;; ++i) {
            require(i < tokens.size() && isName(tokens[i]) && tokens[i].depth == 1);
            // Reports the column as the table spells it, whatever case the index uses. An index on
            // an expression such as lower(a) is refused here or at its parenthesis.
            index.columns << columns_[columnIndex(tokenName(tokens[i]))].name;
            ++i;
            if (i + 1 < tokens.size() && isKeyword(tokens[i], "COLLATE")) i += 2;
            if (i < tokens.size() && (isKeyword(tokens[i], "ASC") || isKeyword(tokens[i], "DESC")))
                ++i;
            require(i < tokens.size());
            // Reading stops at the end of the list, so a WHERE clause is not looked at.
            if (isSymbol(tokens[i], ')')) return index;
            require(isSymbol(tokens[i], ','));
        }
    }

    const QString& sql_;
    const SqliteTableSyntax& s_;
    const std::vector<SqlToken>& tokens_;
    QString tableName_;
    bool withoutRowid_ = false;
    std::vector<Column> columns_;
    // In order of creation: entry n is named with number n + 1, so entries must not be sorted or
    // removed.
    std::vector<AutoIndex> autoIndexes_;
    std::vector<SqliteForeignKeyInfo> foreignKeys_;
    // Position of the single INTEGER key column, or -1 when there is none.
    int rowidKey_ = -1;
};

}  // namespace

std::optional<SqliteTableInfo> sqliteTableInfoFromText(const QString& createTableSql,
                                                       const std::vector<SqliteIndexText>& indexes) {
    try {
        // Needs a name of its own: the reader refers to it and its tokens until read() returns.
        const SqliteTableSyntax syntax = sqliteTableSyntax(createTableSql);
        return SchemaTextReader(createTableSql, syntax).read(indexes);
    } catch (const NotFollowed&) {
        return std::nullopt;
    } catch (const db::Error&) {
        return std::nullopt;
    }
}

}  // namespace qz7::catalogue
