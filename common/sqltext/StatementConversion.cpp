/*
 * Rewrites one SQL Server statement, a CREATE TABLE, VIEW or INDEX or an ALTER TABLE, for
 * PostgreSQL, MariaDB/MySQL or Firebird. convert() cuts the text into tokens and hands a Cursor
 * over them to the method for the statement's form. What CREATE TABLE and ALTER COLUMN settle
 * about the columns goes into tables_, where later statements find the types and defaults, so
 * statements must be converted in script order. A form the target lacks is thrown as
 * Untranslatable with a reason for the reader of the script, and tables_ is written only after the
 * statement's own checks have passed.
 */
#include "StatementConversion.h"

#include "FunctionCalls.h"
#include "LineBreak.h"
#include "Quoting.h"
#include "TargetNames.h"
#include "TargetTypes.h"

namespace qz7::sqltext {

namespace {

// The longest key an index takes, in bytes: InnoDB's 3072, and what Firebird's 8 KiB pages hold
// (a quarter of the page, less the entry's own bytes).
int keyByteLimit(ScriptTarget target) {
    switch (target) {
    // Zero stands for no check: checkKeyColumns compares only against a limit above zero.
    case ScriptTarget::PostgreSql: return 0;
    case ScriptTarget::MySql: return 3072;
    case ScriptTarget::Firebird: return 2036;
    }
    return 0;
}

// The bytes a key spends on a column: four a character of a text, the row bytes of the others.
int keyBytes(const KnownColumn& column) {
    // The one or two bytes added hold the text's length: 50 characters make 200 + 1 = 201 bytes,
    // 100 characters make 400 + 2 = 402. A length of zero counts as one character.
    if (column.targetType.family == TargetType::Family::Text)
        return qMax(column.sourceType.length, 1) * 4 + (column.sourceType.length * 4 > 255 ? 2 : 1);
    return qMax(column.targetType.rowBytes, 1);
}

}  // namespace

// The solid tokens of a statement, one at a time.
class StatementConverter::Cursor {
public:
    // The position is set here and in moveTo, both through nextSolid, so it is either a token that
    // is not blank or the end. That is why the methods below need not skip blanks or comments.
    explicit Cursor(const Tokens& tokens) : tokens_(tokens), at_(nextSolid(tokens, 0)) {}

    const Tokens& tokens() const { return tokens_; }
    int at() const { return at_; }
    void moveTo(int index) { at_ = nextSolid(tokens_, index); }
    bool atEnd() const { return at_ >= tokens_.size(); }
    // Must not be called at the end, where the position is no valid index; test atEnd() first.
    const Token& peek() const { return tokens_[at_]; }
    bool peekWord(const char* word) const { return !atEnd() && peek().isWord(word); }

    // Moves on only when the word matches, so optional words can be tried one after another
    // without stepping back.
    bool takeWord(const char* word) {
        if (!peekWord(word)) return false;
        moveTo(at_ + 1);
        return true;
    }
    void expectWord(const char* word) {
        if (!takeWord(word)) unexpected(QString::fromLatin1(word));
    }
    bool takeSymbol(const char* symbol) {
        if (atEnd() || !peek().isSymbol(symbol)) return false;
        moveTo(at_ + 1);
        return true;
    }
    void expectSymbol(const char* symbol) {
        if (!takeSymbol(symbol)) unexpected(QString::fromLatin1(symbol));
    }

    // A bare or delimited name; of a qualified name (dbo.Customer) the last part.
    QString takeName() {
        QString name;
        // For dbo.Customer the first round reads dbo and takes the dot, and the second returns
        // Customer. A bare keyword passes as a name too, so callers must test for the keywords
        // they care about before they come here.
        for (;;) {
            if (atEnd() || !(peek().is(TokenKind::Word) || peek().is(TokenKind::Name))) unexpected(QStringLiteral("a name"));
            name = peek().is(TokenKind::Name) ? peek().value : peek().text;
            moveTo(at_ + 1);
            if (!takeSymbol(".")) return name;
        }
    }

    // ( name [ASC | DESC], ... )
    QStringList takeNameList() {
        expectSymbol("(");
        QStringList names;
        do {
            names << takeName();
            // ASC is the default order and is dropped. DESC would be lost in a plain list of
            // names, so it is refused instead of silently changing the key.
            if (!takeWord("ASC") && peekWord("DESC"))
                throw Untranslatable{QStringLiteral("a descending key column")};
        } while (takeSymbol(","));
        expectSymbol(")");
        return names;
    }

    // SQL Server's file group clause: ON [PRIMARY].
    void skipFileGroup() {
        if (!peekWord("ON")) return;
        // The clause is skipped only when ON and a single name end the statement. Otherwise the
        // position stays, and the expectEnd that follows reports the ON.
        const int group = nextSolid(tokens_, at_ + 1);
        if (group < tokens_.size() && (tokens_[group].is(TokenKind::Name) || tokens_[group].is(TokenKind::Word)) &&
            nextSolid(tokens_, group + 1) >= tokens_.size())
            moveTo(group + 1);
    }

    void expectEnd() const {
        if (!atEnd()) unexpected(QStringLiteral("the statement's end"));
    }

    [[noreturn]] void unexpected(const QString& wanted) const {
        // The reason reads like: "(" where a name was expected. Both parts go in with one arg
        // call, so a %2 inside the script's own text is not filled in.
        const QString found = atEnd() ? QStringLiteral("the statement's end") : QStringLiteral("\"%1\"").arg(peek().text);
        throw Untranslatable{QStringLiteral("%1 where %2 was expected").arg(found, wanted)};
    }

private:
    // A reference: the tokens must outlive the cursor, as the local list in convert() does.
    const Tokens& tokens_;
    int at_;
};

QString StatementConverter::nameList(const QStringList& names) const {
    QStringList quoted;
    for (const QString& n : names) quoted << name(n);
    return quoted.join(QStringLiteral(", "));
}

QStringList StatementConverter::convert(const QString& statement) {
    const Tokens tokens = preparedTsqlTokens(statement);
    Cursor c(tokens);
    if (c.takeWord("CREATE")) {
        if (c.takeWord("TABLE")) return createTable(c);
        if (c.takeWord("VIEW")) return createView(c);
        const bool unique = c.takeWord("UNIQUE");
        // Clustering is read and dropped, since none of the statements written here expresses it.
        // Whatever is not INDEX after these words, such as PROCEDURE, falls through to the throw
        // at the end.
        if (!c.takeWord("CLUSTERED")) c.takeWord("NONCLUSTERED");
        if (c.peekWord("INDEX")) return createIndex(c, unique);
    } else if (c.takeWord("ALTER")) {
        if (c.takeWord("TABLE")) return alterTable(c);
    }
    throw Untranslatable{QStringLiteral("the conversion knows no statement of this form")};
}

// The written bytes of a hexadecimal constant (0x1F00): PostgreSQL decodes them from text, which
// no setting of its string syntax can change; the others take X'1F00'.
QString StatementConverter::bytesLiteral(const QString& hexConstant) const {
    // Cuts off the 0x, so 0x1f00 gives the digits 1F00.
    const QString digits = hexConstant.mid(2).toUpper();
    if (target_ == ScriptTarget::PostgreSql) return QStringLiteral("decode('%1', 'hex')").arg(digits);
    return QStringLiteral("X'%1'").arg(digits);
}

// A default the column's type takes as the target writes it; nothing for one that it does not
// take. SQL Server turns a text into a number only when a row is written, while PostgreSQL and
// MariaDB refuse the whole table: a number column keeps numbers only (a text that spells one
// loses its quotes), a binary column bytes only.
std::optional<QString> StatementConverter::typedDefault(const Tokens& tokens, const QVector<int>& solid,
                                                        const TargetType& type, const QString& written) const {
    const bool number = type.family == TargetType::Family::Number;
    // Texts, dates and the other types that are neither number nor bytes take the default as
    // written, without a check.
    if (!number && !type.isBinary()) return written;
    if (solid.size() == 1 && tokens[solid[0]].isWord("NULL")) return written;
    const Token& last = tokens[solid.last()];
    // The tokenizer makes two tokens of -1, a sign and a number, so that pair is let through
    // besides single tokens. A function call or a calculation is longer and gets nullopt.
    const bool signedNumber =
        solid.size() == 2 && (tokens[solid[0]].isSymbol("-") || tokens[solid[0]].isSymbol("+"));
    if (solid.size() != 1 && !signedNumber) return std::nullopt;
    const bool hex = last.is(TokenKind::Number) && last.text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
    // A sign before a hexadecimal constant rules it out as bytes.
    if (type.isBinary()) return hex && !signedNumber ? std::optional<QString>(bytesLiteral(last.text)) : std::nullopt;
    if (last.is(TokenKind::Number) && !hex) return written;
    // The text '0' becomes 0, while a sign before a text, as in -'1', is refused. A hexadecimal
    // constant for a number column also ends in nullopt.
    if (!signedNumber && last.is(TokenKind::String) && isPlainNumber(last.value.trimmed()))
        return last.value.trimmed();
    return std::nullopt;
}

// A DEFAULT as the target takes it: MariaDB/MySQL want an expression in parentheses, Firebird
// only a constant. Empty, with a note saying why, for a default the column's type does not take.
QString StatementConverter::columnDefault(const Tokens& tokens, int begin, int end, const KnownColumn& column,
                                          QString* note) const {
    // SQL Server keeps its defaults as ((0)).
    while (tokens[begin].isSymbol("(") && matchingParenthesis(tokens, begin) == end - 1) {
        // ((0)) covers tokens 0 to 4 with end at 5; the first round leaves 1 to 3, the second the
        // 0 alone. In (1)+(2) the first parenthesis closes before the last token, so nothing is
        // removed. The comparison needs end to lie directly behind a solid token.
        begin = nextSolid(tokens, begin + 1);
        end = previousSolid(tokens, end - 1) + 1;
    }
    const QString written = QueryWriter(tokens, target_, tables_).write(begin, end).trimmed();
    QVector<int> solid;
    bool constant = true;
    for (int i = begin; i < end; ++i) {
        const Token& t = tokens[i];
        if (t.isBlank()) continue;
        solid << i;
        // The token has just been added, so a size of one means it is the first: the sign of -1
        // keeps the default a constant, the minus of 1 - 1 does not.
        const bool sign = solid.size() == 1 && (t.isSymbol("-") || t.isSymbol("+"));
        if (!(t.is(TokenKind::String) || t.is(TokenKind::Number) || t.isWord("NULL") || t.isWord("CURRENT_TIMESTAMP") ||
              t.isWord("CURRENT_USER") || t.isWord("USER") || sign))
            constant = false;
    }
    const std::optional<QString> typed = typedDefault(tokens, solid, column.targetType, written);
    if (!typed) {
        QStringList texts;
        // The note quotes the script's own text, not the converted one. simplified() turns line
        // breaks into blanks, without which the rest of a longer default would fall out of the
        // comment line.
        for (int i = begin; i < end; ++i) texts << tokens[i].text;
        *note = QStringLiteral("-- Left out for %1: DEFAULT %2 of column %3, which takes only %4")
                    .arg(targetTitle(target_), texts.join(QString()).simplified(), column.name,
                         column.targetType.isBinary() ? QStringLiteral("bytes") : QStringLiteral("numbers"));
        return QString();
    }
    if (constant || *typed != written) return *typed;
    // Only expressions get this far: Firebird refuses them and MariaDB/MySQL need the parentheses,
    // while CURRENT_TIMESTAMP counted as a constant above and has already been returned bare.
    if (target_ == ScriptTarget::Firebird)
        throw Untranslatable{QStringLiteral("Firebird takes only a constant as a default, not %1").arg(written)};
    if (target_ == ScriptTarget::MySql) return u'(' + written + u')';
    return written;
}

QStringList StatementConverter::createTable(Cursor& c) {
    const QString table = c.takeName();
    c.expectSymbol("(");
    struct Definition {
        KnownColumn column;
        // Unset when the script says neither NULL nor NOT NULL. The statement then says nothing
        // either, although the column is remembered as nullable.
        std::optional<bool> nullable;
    };
    QVector<Definition> definitions;
    QStringList notes;  // the defaults left out, as comment lines before the statement
    const Tokens& tokens = c.tokens();
    // An empty pair of parentheses is read as a table without columns, which is accepted below for
    // PostgreSQL only.
    if (!c.takeSymbol(")")) {
        do {
            Definition d;
            d.column.name = c.takeName();
            int typeEnd = 0;
            const std::optional<TsqlType> type = readTsqlType(tokens, c.at(), &typeEnd);
            if (!type) c.unexpected(QStringLiteral("a type"));
            const std::optional<TargetType> target = columnType(*type, target_);
            if (!target) throw Untranslatable{QStringLiteral("the type %1 of column %2").arg(type->text(), d.column.name)};
            // The types must be in place before the attributes are read, because columnDefault
            // judges a default by the column's target type.
            d.column.sourceType = *type;
            d.column.targetType = *target;
            c.moveTo(typeEnd);
            // Takes NULL, NOT NULL and DEFAULT in any order, a later one replacing an earlier one.
            // Another word, such as CHECK, ends the loop and is then refused where a comma or the
            // closing parenthesis is expected.
            for (;;) {
                if (c.takeWord("NULL")) d.nullable = true;
                else if (c.takeWord("NOT")) {
                    c.expectWord("NULL");
                    d.nullable = false;
                } else if (c.takeWord("DEFAULT")) {
                    const int begin = c.at();
                    int depth = 0;
                    int i = begin;
                    // The default ends at a comma, NOT or NULL outside parentheses, or at the
                    // parenthesis that closes the table. In DEFAULT (0) NOT NULL the depth goes to
                    // 1 and back to 0, and NOT ends it. A NULL in first place is the default
                    // itself, hence i > begin.
                    for (; i < tokens.size(); ++i) {
                        const Token& t = tokens[i];
                        if (t.isSymbol("(")) ++depth;
                        if (t.isSymbol(")") && depth-- == 0) break;
                        if (depth == 0 && (t.isSymbol(",") || t.isWord("NOT") || (t.isWord("NULL") && i > begin))) break;
                    }
                    if (i == begin) c.unexpected(QStringLiteral("a default"));
                    QString note;
                    // The end is moved back over trailing blanks, since columnDefault compares it
                    // with the position of a closing parenthesis.
                    d.column.targetDefault = columnDefault(tokens, begin, previousSolid(tokens, i) + 1, d.column, &note);
                    if (!note.isEmpty()) notes << note;
                    c.moveTo(i);
                } else {
                    break;
                }
            }
            d.column.nullable = d.nullable.value_or(true);
            definitions << d;
        } while (c.takeSymbol(","));
        c.expectSymbol(")");
    }
    c.skipFileGroup();
    c.expectEnd();
    if (definitions.isEmpty() && target_ != ScriptTarget::PostgreSql)
        throw Untranslatable{QStringLiteral("%1 takes no table without columns").arg(targetTitle(target_))};

    // A row too long for the target moves its longest texts and bytes out of the row, longest
    // first.
    if (const int limit = rowByteLimit(target_)) {
        const auto rowBytes = [&] {
            int sum = 0;
            for (const Definition& d : definitions) sum += d.column.targetType.rowBytes;
            return sum;
        };
        // The sum is taken anew after each move, so no more columns are moved than needed. With a
        // limit of 100 and texts of 80, 50 and 30 bytes, moving the 80 into a type that counts 10
        // gives 90, and the other two stay. Of equally long columns the first is moved.
        while (rowBytes() > limit) {
            Definition* longest = nullptr;
            for (Definition& d : definitions) {
                const TargetType& type = d.column.targetType;
                if ((type.family == TargetType::Family::Text || type.family == TargetType::Family::Binary) &&
                    (!longest || type.rowBytes > longest->column.targetType.rowBytes))
                    longest = &d;
            }
            // With no such column to move, the row is written as it stands.
            if (!longest) break;
            TargetType& moved = longest->column.targetType;
            moved = moved.isText() ? longTextType(target_) : longBinaryType(target_);
        }
    }

    QStringList lines;
    QVector<KnownColumn> known;
    for (const Definition& d : definitions) {
        // DEFAULT is written before NOT NULL because Firebird's grammar demands that order; the
        // other targets accept it.
        QString line = name(d.column.name) + u' ' + d.column.targetType.text;
        if (!d.column.targetDefault.isEmpty()) line += QStringLiteral(" DEFAULT ") + d.column.targetDefault;
        // An unset optional does not equal false, so this holds only for a written NOT NULL.
        if (d.nullable == false) line += QStringLiteral(" NOT NULL");
        else if (d.nullable && target_ != ScriptTarget::Firebird) line += QStringLiteral(" NULL");
        lines << line;
        known << d.column;
    }
    // Replaces whatever was known of a table of that name. ScriptConverter::learnTables runs the
    // conversion just for this effect and drops the text.
    tables_.setTable(table, known);
    notes << QStringLiteral("CREATE TABLE ") + name(table) + QStringLiteral(" (") + kCrLf + lines.join(u',' + kCrLf) +
                 kCrLf + u')';
    // Notes and statement form one entry, because the caller ends each entry with a semicolon, and
    // a note of its own would become an empty statement.
    return {notes.join(kCrLf)};
}

QStringList StatementConverter::alterTable(Cursor& c) {
    const QString table = c.takeName();
    if (c.takeWord("ALTER")) {
        c.expectWord("COLUMN");
        return alterColumn(table, c);
    }
    // WITH CHECK and WITH NOCHECK are read over and leave no trace in the result.
    if (c.takeWord("WITH")) {
        if (!c.takeWord("NOCHECK")) c.expectWord("CHECK");
    }
    if (c.takeWord("ADD")) {
        if (!c.peekWord("CONSTRAINT") && !c.peekWord("PRIMARY") && !c.peekWord("FOREIGN") && !c.peekWord("UNIQUE"))
            throw Untranslatable{QStringLiteral("adding a column")};
        return addConstraint(table, c);
    }
    if (c.takeWord("DROP")) {
        c.takeWord("COLUMN");
        const QString column = c.takeName();
        // Takes one column per statement: a list such as a, b or a DROP CONSTRAINT with its name
        // stops here.
        c.expectEnd();
        const QString drop = target_ == ScriptTarget::Firebird ? QStringLiteral(" DROP ") : QStringLiteral(" DROP COLUMN ");
        return {QStringLiteral("ALTER TABLE ") + name(table) + drop + name(column)};
    }
    c.unexpected(QStringLiteral("ALTER COLUMN, ADD or DROP"));
}

// A type fix changes the type and keeps nullability and default; NOT NULL (the fix before a
// key) sets nullability only. The target's statements do just that where SQL Server would
// also make an unmentioned column nullable.
QStringList StatementConverter::alterColumn(const QString& table, Cursor& c) {
    const QString columnName = c.takeName();
    int typeEnd = 0;
    const std::optional<TsqlType> type = readTsqlType(c.tokens(), c.at(), &typeEnd);
    if (!type) c.unexpected(QStringLiteral("a type"));
    c.moveTo(typeEnd);
    std::optional<bool> nullable;
    if (c.takeWord("NULL")) nullable = true;
    else if (c.takeWord("NOT")) {
        c.expectWord("NULL");
        nullable = false;
    }
    c.expectEnd();

    const KnownColumn* known = tables_.column(table, columnName);
    // Compares the types as the script wrote them. A text that createTable moved to a long type so
    // keeps that type when a statement merely repeats the script's type to add NOT NULL;
    // columnType alone would bring the short one back.
    const bool sameType = known && known->sourceType.text() == type->text();
    std::optional<TargetType> target = sameType ? known->targetType : columnType(*type, target_);
    if (!target) throw Untranslatable{QStringLiteral("the type %1").arg(type->text())};
    // A column not seen before is taken as nullable and without a default.
    KnownColumn changed = known ? *known : KnownColumn{columnName, *type, *target, true, {}};
    changed.sourceType = *type;
    changed.targetType = *target;
    if (nullable) changed.nullable = *nullable;
    // No target has a cast from bytes to another type that keeps what they held.
    if (known && known->targetType.isBinary() && !target->isBinary())
        throw Untranslatable{QStringLiteral("%1 cannot turn the bytes of column %2 into %3")
                                 .arg(targetTitle(target_), columnName, target->text)};
    const bool textToOther = known && known->targetType.isText() && !target->isText();
    if (textToOther) changed.targetDefault.clear();  // a text default would not fit the new type

    const QString head = QStringLiteral("ALTER TABLE ") + name(table);
    const QString column = name(columnName);
    QStringList statements;
    switch (target_) {
    case ScriptTarget::PostgreSql: {
        QStringList actions;
        if (!sameType) {
            // PostgreSQL would try to cast the default along with the column and refuse the
            // statement when it cannot, so the text default goes first.
            if (textToOther && !known->targetDefault.isEmpty()) actions << QStringLiteral("ALTER COLUMN %1 DROP DEFAULT").arg(column);
            // PostgreSQL does not turn a text into a number by itself; the explicit cast makes it.
            // For a column c and the type integer this gives ALTER COLUMN c TYPE integer USING
            // c::integer.
            actions << QStringLiteral("ALTER COLUMN %1 TYPE %2 USING %1::%2").arg(column, target->text);
        }
        if (nullable) actions << QStringLiteral("ALTER COLUMN %1 %2 NOT NULL").arg(column, *nullable ? QStringLiteral("DROP") : QStringLiteral("SET"));
        // With the same type and no word on nullability there is nothing to do, and the empty list
        // tells the caller to leave the statement out.
        if (!actions.isEmpty()) statements << head + u' ' + actions.join(QStringLiteral(", "));
        break;
    }
    case ScriptTarget::MySql: {
        // MODIFY defines the column afresh, and what it does not mention is lost. Default and
        // nullability therefore come from the remembered column merged with this statement.
        QString modify = head + QStringLiteral(" MODIFY COLUMN ") + column + u' ' + target->text;
        if (!changed.targetDefault.isEmpty()) modify += QStringLiteral(" DEFAULT ") + changed.targetDefault;
        modify += changed.nullable ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL");
        statements << modify;
        break;
    }
    case ScriptTarget::Firebird:
        if (!sameType) {
            if (textToOther) throw Untranslatable{QStringLiteral("Firebird cannot change the text column %1 into %2").arg(columnName, target->text)};
            if (known && known->targetType.isLong())
                throw Untranslatable{QStringLiteral("Firebird cannot change the type of the BLOB column %1").arg(columnName)};
            // Type and nullability go out as separate statements for Firebird, the type first.
            statements << head + QStringLiteral(" ALTER COLUMN ") + column + QStringLiteral(" TYPE ") + target->text;
        }
        if (nullable)
            statements << head + QStringLiteral(" ALTER COLUMN ") + column + (*nullable ? QStringLiteral(" DROP NOT NULL") : QStringLiteral(" SET NOT NULL"));
        break;
    }
    // Must come after the last use of known, which points into the vector changed here. A refused
    // statement does not reach this line, so the remembered column stays as the target still has
    // it.
    tables_.setColumn(table, changed);
    return statements;
}

// Refuses key columns the target cannot key on: long texts (MariaDB/MySQL take them in an
// index with a prefix length only, Firebird not at all) and keys longer than the target's index
// entries. With prefixAllowed, MariaDB/MySQL columns get prefix lengths instead.
void StatementConverter::checkKeyColumns(const QString& table, const QStringList& columns, const QString& what,
                                         bool prefixAllowed, QStringList* written) const {
    // Runs parallel to columns, with a null pointer for a column that was not seen, so that the
    // last loop can use one index for both. Such a column adds no bytes and is written without a
    // check.
    QVector<const KnownColumn*> known;
    int bytes = 0;
    for (const QString& column : columns) {
        const KnownColumn* k = tables_.column(table, column);
        known << k;
        if (!k) continue;
        if (k->targetType.isLong()) {
            if (target_ == ScriptTarget::Firebird)
                throw Untranslatable{QStringLiteral("Firebird cannot put the BLOB column %1 into %2").arg(column, what)};
            if (target_ == ScriptTarget::MySql && !prefixAllowed)
                throw Untranslatable{QStringLiteral("MariaDB/MySQL cannot put the %1 column %2 into %3")
                                         .arg(k->targetType.isText() ? QStringLiteral("long text") : k->targetType.text,
                                              column, what)};
        }
        bytes += keyBytes(*k);
    }
    const int limit = keyByteLimit(target_);
    // PostgreSQL, with its limit of zero, is never too long here.
    const bool tooLong = limit > 0 && bytes > limit;
    bool needsPrefix = false;
    for (const KnownColumn* k : known)
        if (k && target_ == ScriptTarget::MySql && k->targetType.family != TargetType::Family::Number &&
            k->targetType.family != TargetType::Family::DateTime && (tooLong || !k->targetType.rowBytes || k->targetType.isLong()))
            needsPrefix = true;
    if (tooLong && !(prefixAllowed && target_ == ScriptTarget::MySql))
        throw Untranslatable{QStringLiteral("%1 would be %2 bytes long, more than the %3 bytes %4 takes")
                                 .arg(what)
                                 .arg(bytes)
                                 .arg(limit)
                                 .arg(targetTitle(target_))};
    written->clear();
    // Prefixes share the key's bytes out among the text columns.
    const int prefix = qMax(1, 768 / qMax<int>(1, static_cast<int>(columns.size())));
    for (int i = 0; i < columns.size(); ++i) {
        QString part = name(columns[i]);
        const KnownColumn* k = known[i];
        // A column that fits into its share is keyed whole, even beside one that gets a prefix.
        if (needsPrefix && k && (k->targetType.isText() || k->targetType.isBinary()) &&
            (k->targetType.isLong() || k->sourceType.length > prefix))
            part += QStringLiteral("(%1)").arg(prefix);
        *written << part;
    }
}

QStringList StatementConverter::addConstraint(const QString& table, Cursor& c) {
    QString constraint;
    if (c.takeWord("CONSTRAINT")) constraint = c.takeName();
    const QString head = QStringLiteral("ALTER TABLE ") + name(table) + QStringLiteral(" ADD ") +
                         (constraint.isEmpty() ? QString() : QStringLiteral("CONSTRAINT ") + name(constraint) + u' ');
    QStringList written;
    // PRIMARY is consumed by the test while UNIQUE is only looked at, so the takeWord below can
    // tell the two apart.
    if (c.takeWord("PRIMARY") || c.peekWord("UNIQUE")) {
        const bool primary = !c.takeWord("UNIQUE");
        if (primary) c.expectWord("KEY");
        if (!c.takeWord("CLUSTERED")) c.takeWord("NONCLUSTERED");
        const QStringList columns = c.takeNameList();
        c.skipFileGroup();
        c.expectEnd();
        checkKeyColumns(table, columns, primary ? QStringLiteral("a primary key") : QStringLiteral("a unique key"), false, &written);
        return {head + (primary ? QStringLiteral("PRIMARY KEY (") : QStringLiteral("UNIQUE (")) + written.join(QStringLiteral(", ")) + u')'};
    }
    // Other constraints, such as CHECK, fail at this word and are refused.
    c.expectWord("FOREIGN");
    c.expectWord("KEY");
    const QStringList columns = c.takeNameList();
    c.expectWord("REFERENCES");
    const QString related = c.takeName();
    const QStringList relatedColumns = c.peek().isSymbol("(") ? c.takeNameList() : QStringList();
    QString actions;
    while (c.takeWord("ON")) {
        // The text is chosen by a look ahead and the word consumed afterwards; an ON followed by
        // neither UPDATE nor DELETE throws there.
        QString action = c.peekWord("UPDATE") ? QStringLiteral(" ON UPDATE ") : QStringLiteral(" ON DELETE ");
        if (!c.takeWord("UPDATE")) c.expectWord("DELETE");
        if (c.takeWord("CASCADE")) action += QStringLiteral("CASCADE");
        else if (c.takeWord("NO")) {
            c.expectWord("ACTION");
            action += QStringLiteral("NO ACTION");
        } else if (c.takeWord("SET")) {
            // The comma expression throws unless DEFAULT follows, and otherwise yields the text to
            // its right.
            action += c.takeWord("NULL") ? QStringLiteral("SET NULL") : (c.expectWord("DEFAULT"), QStringLiteral("SET DEFAULT"));
        } else {
            c.unexpected(QStringLiteral("CASCADE, NO ACTION or SET"));
        }
        actions += action;
    }
    c.expectEnd();
    // Prefixes are not allowed, because InnoDB does not support them on foreign key columns.
    checkKeyColumns(table, columns, QStringLiteral("a foreign key"), false, &written);
    return {head + QStringLiteral("FOREIGN KEY (") + written.join(QStringLiteral(", ")) + QStringLiteral(") REFERENCES ") +
            name(related) + (relatedColumns.isEmpty() ? QString() : QStringLiteral(" (") + nameList(relatedColumns) + u')') +
            actions};
}

// PostgreSQL and Firebird keep index names in one name space for the whole database, where SQL
// Server keeps them per table; their index names begin with the table's.
QStringList StatementConverter::createIndex(Cursor& c, bool unique) {
    c.expectWord("INDEX");
    const QString index = c.takeName();
    c.expectWord("ON");
    const QString table = c.takeName();
    const QStringList columns = c.takeNameList();
    c.skipFileGroup();
    c.expectEnd();
    QString indexName = index;
    // An index Name on the table Customer becomes Customer_Name, while CustomerName keeps its
    // name.
    if (target_ != ScriptTarget::MySql && !index.startsWith(table, Qt::CaseInsensitive)) indexName = table + u'_' + index;
    QStringList written;
    // A unique index gets no prefixes: it would then refuse two values that differ only behind the
    // prefix.
    checkKeyColumns(table, columns, QStringLiteral("an index"), !unique, &written);
    return {(unique ? QStringLiteral("CREATE UNIQUE INDEX ") : QStringLiteral("CREATE INDEX ")) + name(indexName) +
            QStringLiteral(" ON ") + name(table) + QStringLiteral(" (") + written.join(QStringLiteral(", ")) + u')'};
}

// CREATE VIEW name AS query: the query rewritten, its layout kept.
QStringList StatementConverter::createView(Cursor& c) {
    const QString view = c.takeName();
    // AS is looked at and not taken, since its own index is needed below. A view with a column
    // list in parentheses is refused here.
    if (!c.peekWord("AS")) c.unexpected(QStringLiteral("AS"));
    const int as = c.at();
    const Tokens& tokens = c.tokens();
    QueryWriter writer(tokens, target_, tables_);
    // Has to run before write(), which then puts out the names. The range starts directly behind
    // AS, blanks included, so the line break after it comes from the script.
    writer.nameDuplicateColumns(as + 1, static_cast<int>(tokens.size()));
    const QString query = writer.write(as + 1, static_cast<int>(tokens.size()));
    return {QStringLiteral("CREATE VIEW ") + name(view) + kCrLf + QStringLiteral("AS") + query};
}

}  // namespace qz7::sqltext
