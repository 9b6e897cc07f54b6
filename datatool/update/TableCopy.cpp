/*
 * Finds tables on a connection and copies into the target those source rows whose match values it
 * lacks. RowCopier builds its two statements once from the plan, and add then takes each row
 * through matchValues, present and either insert or the pending set. Existing target rows are left
 * as they are. The values are bound by position, so the loops that build the statements and those
 * that collect the values must run in the same order.
 */
#include "TableCopy.h"

#include "catalogue/ServerColumnNames.h"
#include "db/ErrorCodes.h"
#include "runtime/DataHelper.h"

namespace qz7::update {

namespace {

QString placeholders(qsizetype count) {
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i) marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

// For two match columns the condition reads "a = ? AND b = ?", with the marks in the order of
// plan.match, which matchValues follows. The plan needs at least one match column, or the WHERE
// would be empty.
QString lookupSql(const db::Connection& target, const CopyPlan& plan) {
    QStringList conditions;
    for (const MatchSource& match : plan.match)
        conditions << target.quoteIdentifier(match.targetColumn) + QStringLiteral(" = ?");
    return QStringLiteral("SELECT 1 FROM %1 WHERE %2")
        .arg(target.quoteIdentifier(plan.target.name), conditions.join(QStringLiteral(" AND ")));
}

QString insertSql(const db::Connection& target, const CopyPlan& plan) {
    QStringList names;
    for (const ColumnSource& column : plan.columns)
        names << target.quoteIdentifier(column.targetColumn);
    // The numbered column is named last, because insert appends its value last.
    if (!plan.numbered.isEmpty()) names << target.quoteIdentifier(plan.numbered);
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(target.quoteIdentifier(plan.target.name), names.join(QStringLiteral(", ")),
             placeholders(names.size()));
}

// Whether the target compares the match texts without regard to case: stores and SQLite files
// declare their match columns so, MySQL/MariaDB compare so by default. PostgreSQL and Firebird
// compare exactly.
bool foldsCase(const db::Connection& target) {
    const db::ServerKind kind = target.serverKind();
    return kind != db::ServerKind::PostgreSql && kind != db::ServerKind::Firebird;
}

}  // namespace

SideTable findTable(db::Connection& connection, const QString& table, const QString& side) {
    std::optional<SideTable> found;
    // The server catalogue returns the name as stored, while the other branch keeps the name as
    // asked for. A table the catalogue does not find is not tried again the other way.
    if (catalogue::hasServerColumnLookup(connection)) {
        if (auto server = catalogue::serverTable(connection, table))
            found = SideTable{server->name, server->columns};
    } else if (auto columns = runtime::tableColumnNames(connection, table)) {
        found = SideTable{table, *columns};
    }
    if (!found)
        throw db::Error(db::errc::kNoSuchTable,
                        QStringLiteral("The %1 %2 has no table %3.")
                            .arg(side, connection.dataSource(), table),
                        connection.dataSource());
    return *found;
}

// Members are initialised in their declared order, so plan_ has to stay declared before the two
// statements, which read it after the parameter has been moved away.
RowCopier::RowCopier(db::Connection& target, CopyPlan plan, Kind kind)
    : target_(target),
      plan_(std::move(plan)),
      kind_(kind),
      lookupSql_(lookupSql(target, plan_)),
      insertSql_(insertSql(target, plan_)),
      foldsCase_(foldsCase(target)) {}

bool RowCopier::add(const db::Cursor& source) {
    const QVariantList values = matchValues(source);
    // A second source row with the same text match values stops here too: writing, the lookup
    // finds the row just inserted; counting, the pending set holds its key.
    if (present(values)) return false;
    if (kind_ == Kind::Write)
        insert(source);
    else
        pending_.insert(pendingKey(values));
    return true;
}

QVariantList RowCopier::matchValues(const db::Cursor& source) const {
    QVariantList values;
    for (const MatchSource& match : plan_.match) {
        const QVariant value = source.value(match.sourceColumn);
        // Bound as an integer, so a source value held as the text "7" is looked up as the number
        // 7.
        if (match.number)
            values << (value.isNull() ? QVariant() : QVariant(value.toLongLong()));
        else
            values << QVariant(value.isNull() ? QStringLiteral("") : value.toString());
    }
    return values;
}

bool RowCopier::present(const QVariantList& values) {
    // Nothing is inserted while counting, so the lookup alone would count repeated source rows
    // more than once.
    if (kind_ == Kind::Count && pending_.contains(pendingKey(values))) return true;
    return target_.query(lookupSql_, values)->next();
}

// Follows the target's own comparison: where case is folded, "Ab" and "AB" give one key and count
// as one row, elsewhere as two.
QString RowCopier::pendingKey(const QVariantList& values) const {
    QStringList parts;
    for (const QVariant& value : values)
        parts << (foldsCase_ ? value.toString().toCaseFolded() : value.toString());
    // The separator keeps the parts apart: "ab" with "c" and "a" with "bc" would otherwise give
    // the same key.
    return parts.join(QChar(0x1f));
}

void RowCopier::insert(const db::Cursor& source) {
    QVariantList values;
    values.reserve(static_cast<qsizetype>(plan_.columns.size()) + 1);
    for (const ColumnSource& column : plan_.columns) values << source.value(column.sourceColumn);
    // The number is asked for only once the row is known to be missing, just before its insert, so
    // that it takes account of the rows added before.
    if (!plan_.numbered.isEmpty())
        values << runtime::DataHelper::GetNextNumber(plan_.numbered, plan_.target.name, target_, 0);
    target_.execute(insertSql_, values);
}

}  // namespace qz7::update
