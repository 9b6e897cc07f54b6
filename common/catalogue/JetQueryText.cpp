/*
 * Rebuilds a saved query from its stored rows: kind, flags, sources and output columns first, then
 * the SQL text for select and union queries. Rows are picked by attribute through rowsOf, which
 * keeps their stored order, so the order of the rows handed in decides the order of columns,
 * sources, joins and sort terms. The select text is put together clause by clause, with fromText
 * folding the join rows into nested joins, and statement drops the clauses that came out empty.
 */
#include "JetQueryText.h"

#include <QStringList>
#include <algorithm>

#include "db/LineBreak.h"

namespace qz7::catalogue {

namespace {

using db::kCrLf;

namespace attr {
constexpr int kType = 1;
constexpr int kParameter = 2;
constexpr int kFlags = 3;
constexpr int kSource = 5;
constexpr int kColumn = 6;
constexpr int kJoin = 7;
constexpr int kWhere = 8;
constexpr int kGroupBy = 9;
constexpr int kHaving = 10;
constexpr int kOrderBy = 11;
}  // namespace attr

namespace flag {
constexpr int kAllColumns = 1;
constexpr int kDistinct = 2;
constexpr int kOwnerAccess = 4;
constexpr int kDistinctRow = 8;
constexpr int kTop = 16;
constexpr int kPercent = 32;
}  // namespace flag

// The pointers lead into rows, so the vector must outlive the result and stay unchanged while it
// is in use.
std::vector<const JetQueryRow*> rowsOf(const std::vector<JetQueryRow>& rows, int attribute) {
    std::vector<const JetQueryRow*> found;
    for (const JetQueryRow& row : rows)
        if (row.attribute == attribute) found.push_back(&row);
    return found;
}

const JetQueryRow* firstRow(const std::vector<JetQueryRow>& rows, int attribute) {
    const auto found = rowsOf(rows, attribute);
    return found.empty() ? nullptr : found.front();
}

// Flags 1 to 9 map to the enumerators by position, 1 to Select (0) and 9 to Union (8), so the
// order of JetQueryKind must not change. A missing type row or a flag outside that range gives
// Unknown, for which no SQL is built.
JetQueryKind kindOf(const std::vector<JetQueryRow>& rows) {
    const JetQueryRow* type = firstRow(rows, attr::kType);
    if (!type || type->flag < 1 || type->flag > 9) return JetQueryKind::Unknown;
    return static_cast<JetQueryKind>(type->flag - 1);
}

// ---- FROM with nested joins ----

struct FromItem {
    QString text;
    // References of every source merged into this item; a later join finds the item by any of
    // them.
    QStringList references;
    // True once text is a join, which then needs parentheses as an operand of another join.
    bool joined = false;
};

struct JoinGroup {
    QString left;
    QString right;
    int type = 1;
    QStringList conditions;
};

// Returns the index of the item that holds the reference, without regard to case. A source that a
// join names but no source row lists is appended as a new item, so there is always an index to
// return.
int itemHolding(std::vector<FromItem>& items, const QString& reference) {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].references.contains(reference, Qt::CaseInsensitive))
            return static_cast<int>(i);
    items.push_back({jetSqlName(reference), {reference}, false});
    return static_cast<int>(items.size()) - 1;
}

// Join rows between the same two sources form one join whose conditions are ANDed.
std::vector<JoinGroup> joinGroups(const std::vector<JetQueryRow>& rows) {
    std::vector<JoinGroup> groups;
    for (const JetQueryRow* row : rowsOf(rows, attr::kJoin)) {
        auto same = std::find_if(groups.begin(), groups.end(), [row](const JoinGroup& g) {
            return g.left.compare(row->name1, Qt::CaseInsensitive) == 0 &&
                   g.right.compare(row->name2, Qt::CaseInsensitive) == 0;
        });
        if (same == groups.end()) {
            // The first row of a pair sets the join type; the flags of later rows for that pair
            // are not read.
            groups.push_back({row->name1, row->name2, row->flag, {}});
            // push_back may have moved the elements, so the iterator is taken anew before it is
            // used below.
            same = groups.end() - 1;
        }
        same->conditions << row->expression;
    }
    return groups;
}

QString joinWord(int type) {
    switch (type) {
        case 2:
            return QStringLiteral("LEFT JOIN");
        case 3:
            return QStringLiteral("RIGHT JOIN");
        default:
            return QStringLiteral("INNER JOIN");
    }
}

QString nested(const FromItem& item) {
    return item.joined ? u'(' + item.text + u')' : item.text;
}

// A single condition stands as stored. Several are each put in parentheses, so an OR inside one
// keeps its meaning: "a=b OR c=d" and "e=f" become "(a=b OR c=d) AND (e=f)".
QString onCondition(const QStringList& conditions) {
    if (conditions.size() == 1) return conditions.first();
    QStringList wrapped;
    for (const QString& c : conditions) wrapped << u'(' + c + u')';
    return wrapped.join(QStringLiteral(" AND "));
}

QString sourceText(const JetQuerySource& source, const QString& subquery) {
    const QString base =
        subquery.isEmpty() ? jetSqlName(source.name) : u'(' + subquery.trimmed() + u')';
    return source.alias.isEmpty() ? base : base + QStringLiteral(" AS ") + jetSqlName(source.alias);
}

// Each join takes the two items holding its sources and puts one joined item in the place of
// the first of them, so later joins nest around earlier ones as Access writes them.
QString fromText(const std::vector<JetQueryRow>& rows) {
    std::vector<FromItem> items;
    for (const JetQueryRow* row : rowsOf(rows, attr::kSource)) {
        const JetQuerySource source{row->name1, row->name2};
        items.push_back({sourceText(source, row->expression), {source.reference()}, false});
    }
    for (const JoinGroup& group : joinGroups(rows)) {
        // With sources A, B, C and inner joins A-B, then B-C, the first join leaves two items, the
        // joined one and C. B is then found in item 0, and the text becomes "(A INNER JOIN B ON x)
        // INNER JOIN C ON y".
        const int left = itemHolding(items, group.left);
        const int right = itemHolding(items, group.right);
        if (left == right) continue;
        FromItem joined{nested(items[left]) + u' ' + joinWord(group.type) + u' ' +
                            nested(items[right]) + QStringLiteral(" ON ") +
                            onCondition(group.conditions),
                        items[left].references + items[right].references, true};
        items[std::min(left, right)] = std::move(joined);
        // Erasing the higher index leaves the lower one, which now holds the join, in its place.
        items.erase(items.begin() + std::max(left, right));
    }
    QStringList texts;
    for (const FromItem& item : items) texts << item.text;
    return texts.join(QStringLiteral(", "));
}

// ---- the other clauses ----

QString columnText(const JetQueryColumn& column) {
    return column.alias.isEmpty()
               ? column.expression
               : column.expression + QStringLiteral(" AS ") + jetSqlName(column.alias);
}

// Without a flags row bits is 0, so the row is read for TOP only when there is one. DISTINCT wins
// when DISTINCTROW is set as well. A flag of 48 (16 + 32) with "10" in name1 gives "SELECT TOP 10
// PERCENT " before the columns.
QString selectLine(const JetQuery& query, const JetQueryRow* flags) {
    const int bits = flags ? flags->flag : 0;
    QString line = QStringLiteral("SELECT ");
    if (bits & flag::kDistinct)
        line += QStringLiteral("DISTINCT ");
    else if (bits & flag::kDistinctRow)
        line += QStringLiteral("DISTINCTROW ");
    if (bits & flag::kTop)
        line += QStringLiteral("TOP %1 %2")
                    .arg(flags->name1,
                         (bits & flag::kPercent) ? QStringLiteral("PERCENT ") : QString());
    QStringList columns;
    if (query.allColumns) columns << QStringLiteral("*");
    for (const JetQueryColumn& column : query.columns) columns << columnText(column);
    return line + columns.join(QStringLiteral(", "));
}

QString clause(const std::vector<JetQueryRow>& rows, int attribute, const QString& keyword) {
    QStringList parts;
    for (const JetQueryRow* row : rowsOf(rows, attribute)) parts << row->expression;
    return parts.isEmpty() ? QString() : keyword + u' ' + parts.join(QStringLiteral(", "));
}

QString orderByClause(const std::vector<JetQueryRow>& rows) {
    QStringList parts;
    for (const JetQueryRow* row : rowsOf(rows, attr::kOrderBy))
        parts << (row->name1.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0
                      ? row->expression + QStringLiteral(" DESC")
                      : row->expression);
    return parts.isEmpty() ? QString()
                           : QStringLiteral("ORDER BY ") + parts.join(QStringLiteral(", "));
}

// Lines joined by CRLF, the statement ended by ";" and a CRLF as Jet returns its query text.
QString statement(const QStringList& lines) {
    QStringList present;
    for (const QString& line : lines)
        if (!line.isEmpty()) present << line;
    return present.join(kCrLf) + u';' + kCrLf;
}

QString selectSql(const JetQuery& query, const std::vector<JetQueryRow>& rows) {
    const JetQueryRow* flags = firstRow(rows, attr::kFlags);
    const int bits = flags ? flags->flag : 0;
    return statement(
        {selectLine(query, flags), QStringLiteral("FROM ") + fromText(rows),
         clause(rows, attr::kWhere, QStringLiteral("WHERE")),
         clause(rows, attr::kGroupBy, QStringLiteral("GROUP BY")),
         clause(rows, attr::kHaving, QStringLiteral("HAVING")), orderByClause(rows),
         (bits & flag::kOwnerAccess) ? QStringLiteral("WITH OWNERACCESS OPTION") : QString()});
}

// A union keeps the SQL of its two parts in source rows (named X7YZ_____1 and X7YZ_____2).
QString unionSql(const std::vector<JetQueryRow>& rows) {
    std::vector<const JetQueryRow*> parts = rowsOf(rows, attr::kSource);
    // The sort on name2 puts the first part first whatever the stored order of the rows. The texts
    // are then joined by a line break and the union word, so that word begins the second part's
    // line.
    std::stable_sort(parts.begin(), parts.end(), [](const JetQueryRow* a, const JetQueryRow* b) {
        return a->name2 < b->name2;
    });
    const JetQueryRow* flags = firstRow(rows, attr::kFlags);
    const QString word = (flags && (flags->flag & flag::kDistinct)) ? QStringLiteral("UNION ")
                                                                    : QStringLiteral("UNION ALL ");
    QStringList texts;
    for (const JetQueryRow* part : parts) texts << part->expression.trimmed();
    return statement({texts.join(kCrLf + word), orderByClause(rows)});
}

}  // namespace

bool JetQuery::isView() const {
    return (kind == JetQueryKind::Select || kind == JetQueryKind::Union) && !hasParameters;
}

// Orders stays bare, while "Order Details" and "2024" get brackets; an empty name fails the first
// test and comes out as "[]".
QString jetSqlName(const QString& name) {
    bool plain = !name.isEmpty() && !name.front().isDigit();
    for (const QChar c : name) plain = plain && (c.isLetterOrNumber() || c == u'_');
    return plain ? name : u'[' + name + u']';
}

JetQuery buildJetQuery(const std::vector<JetQueryRow>& rows) {
    JetQuery query;
    query.kind = kindOf(rows);
    query.hasParameters = firstRow(rows, attr::kParameter) != nullptr;
    const JetQueryRow* flags = firstRow(rows, attr::kFlags);
    query.allColumns =
        flags && (flags->flag & flag::kAllColumns) && query.kind == JetQueryKind::Select;
    // On a union the source rows carry SQL rather than table names, so sources stays empty for it.
    if (query.kind != JetQueryKind::Union)
        for (const JetQueryRow* row : rowsOf(rows, attr::kSource))
            query.sources << JetQuerySource{row->name1, row->name2};
    for (const JetQueryRow* row : rowsOf(rows, attr::kColumn))
        query.columns << JetQueryColumn{row->expression, row->name1};
    // The SQL comes last because selectSql reads allColumns and columns from the query being
    // filled.
    if (query.kind == JetQueryKind::Select) query.sql = selectSql(query, rows);
    if (query.kind == JetQueryKind::Union) query.sql = unionSql(rows);
    return query;
}

}  // namespace qz7::catalogue
