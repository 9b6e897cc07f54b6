#include "PostgresKeyRemoval.h"

#include <algorithm>

namespace qz7::catalogue {

namespace {

const QString kCurrentSchema = QStringLiteral(
    " JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = current_schema()");

bool isControl(QChar c) {
    return c.unicode() < 0x20 || c.unicode() == 0x7f;
}

// A quoted name or text in PostgreSQL's Unicode escape form: U&"a\000Ab" for a name holding a line
// feed.
QString unicodeEscaped(const sqltext::Token& token) {
    QString body;
    for (const QChar c : token.value) {
        if (c == u'\\')
            body += QLatin1String("\\\\");
        else if (isControl(c))
            body += u'\\' + QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else if (c == token.delimiter)
            body += QString(2, c);
        else
            body += c;
    }
    return QStringLiteral("U&") + token.delimiter + body + token.delimiter;
}

// The statement with every quoted name and text that holds a control character escaped, so the
// script holds no line break inside quotes: the script's line breaks are CRLF, and a tool reads a
// CRLF inside quotes as one character or two. Texts with a prefix of their own (E'', U&'') stay.
QString withEscapedControls(const QString& statement) {
    const sqltext::Tokens tokens = sqltext::tokenize(statement, sqltext::SqlDialect::PostgreSql);
    QString out;
    for (int i = 0; i < tokens.size(); ++i) {
        const sqltext::Token& token = tokens[i];
        const bool quoted =
            token.is(sqltext::TokenKind::Name) || token.is(sqltext::TokenKind::String);
        const bool prefixed =
            i > 0 && (tokens[i - 1].is(sqltext::TokenKind::Word) || tokens[i - 1].isSymbol("&"));
        if (quoted && token.closed && !prefixed &&
            std::any_of(token.value.begin(), token.value.end(), isControl))
            out += unicodeEscaped(token);
        else
            out += token.text;
    }
    return out;
}

}  // namespace

QString PostgresKeyRemoval::databaseName() {
    return connection_.scalar(QStringLiteral("SELECT current_database()")).toString();
}

// Every definition is read once, before the first removal changes them.
void PostgresKeyRemoval::load() {
    if (loaded_) return;
    schema_ = connection_.scalar(QStringLiteral("SELECT current_schema()")).toString();
    for (const db::Row& r : connection_.rows(
             QStringLiteral(
                 "SELECT c.relname, k.conname, pg_catalog.pg_get_constraintdef(k.oid)"
                 " FROM pg_catalog.pg_constraint k JOIN pg_catalog.pg_class c ON c.oid = "
                 "k.conrelid") +
             kCurrentSchema + QStringLiteral(" AND k.contype IN ('p', 'f', 'u')")))
        constraints_.insert(keyOf(r[0].toString(), r[1].toString()), r[2].toString());
    // The constraint an index belongs to: its own key or an exclusion constraint (a foreign key's
    // conindid names an index of the other table).
    for (const db::Row& r : connection_.rows(
             QStringLiteral(
                 "SELECT c.relname, ic.relname, pg_catalog.pg_get_indexdef(i.indexrelid), "
                 "k.conname,"
                 " pg_catalog.pg_get_constraintdef(k.oid)"
                 " FROM pg_catalog.pg_index i JOIN pg_catalog.pg_class c ON c.oid = i.indrelid"
                 " JOIN pg_catalog.pg_class ic ON ic.oid = i.indexrelid"
                 " LEFT JOIN pg_catalog.pg_constraint k ON k.conindid = i.indexrelid"
                 " AND k.conrelid = i.indrelid AND k.contype IN ('p', 'u', 'x')") +
             kCurrentSchema +
             QStringLiteral(" AND c.relkind IN ('r', 'p', 'f', 'v', 'm') AND NOT c.relispartition"
                            " ORDER BY ic.relname"))) {
        const QString table = r[0].toString();
        indexes_.insert(keyOf(table, r[1].toString()),
                        {r[2].toString(), r[3].toString(), r[4].toString()});
        indexNames_[table] << r[1].toString();
    }
    loaded_ = true;
}

QString PostgresKeyRemoval::qualified(const QString& name) const {
    return quoted(schema_) + u'.' + quoted(name);
}

QList<Index> PostgresKeyRemoval::unlistedIndexes(const Entry& table) {
    load();
    QList<Index> unlisted;
    for (const QString& name : indexNames_.value(table.name)) {
        const bool listed = std::any_of(table.indexes.begin(), table.indexes.end(),
                                        [&](const Index& index) { return index.name == name; });
        if (!listed) unlisted << Index{name, {}, false, false};
    }
    return unlisted;
}

void PostgresKeyRemoval::removeKey(const QString& table, const Key& key) {
    load();
    connection_.execute(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2")
                            .arg(qualified(table), quoted(key.name)));
}

// An index of an exclusion constraint goes with its constraint.
void PostgresKeyRemoval::removeIndex(const QString& table, const Index& index) {
    load();
    const QString owner = indexes_.value(keyOf(table, index.name)).constraint;
    if (!owner.isEmpty())
        connection_.execute(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2")
                                .arg(qualified(table), quoted(owner)));
    else
        connection_.execute(QStringLiteral("DROP INDEX %1").arg(qualified(index.name)));
}

// The last removal is put back first, so a primary key is back before the foreign keys that
// refer to it.
UndoStatements PostgresKeyRemoval::undoStatements(const std::vector<Removal>& removals) {
    load();
    UndoStatements undo;
    undo.opening << QStringLiteral("BEGIN");
    for (auto it = removals.rbegin(); it != removals.rend(); ++it) {
        const QString addConstraint = QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 %3");
        const QString key = keyOf(it->table, it->name);
        if (!(it->isIndex ? indexes_.contains(key) : constraints_.contains(key)))
            throw db::Error(
                db::errc::kNoSuchKey,
                QStringLiteral("The definition of \"%1\" of table \"%2\" cannot be read.")
                    .arg(it->name, it->table),
                connection_.dataSource());
        if (!it->isIndex) {
            undo.statements << withEscapedControls(
                addConstraint.arg(qualified(it->table), quoted(it->name), constraints_.value(key)));
            continue;
        }
        const IndexDefinition index = indexes_.value(key);
        undo.statements << withEscapedControls(index.constraint.isEmpty()
                                                   ? index.createSql
                                                   : addConstraint.arg(qualified(it->table),
                                                                       quoted(index.constraint),
                                                                       index.constraintSql));
    }
    undo.closing << QStringLiteral("COMMIT");
    return undo;
}

}  // namespace qz7::catalogue
