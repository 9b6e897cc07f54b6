/*
 * Works out the output columns of a saved query without running it. The columns of the query's "*"
 * come first, then each listed expression is matched as a plain field reference, looked up through
 * the caller's callback and named. Names that repeat are qualified in a last pass, once the whole
 * list is known.
 */
#include "JetViewColumns.h"

#include <QHash>
#include <QRegularExpression>
#include <optional>

namespace qz7::catalogue {

namespace {

// "[Order Details].[UnitPrice]", "Orders.OrderID", "OrderID", "Orders.*": the source part
// (empty when there is none) and the field part, brackets removed.
struct Reference {
    QString source;
    QString field;
};

// Matches whole expressions only, so "Sum(Quantity)" or "a.b.c" gives nothing and counts as a
// computed column. A source without brackets may hold spaces, a field without them may not. The
// Unicode option lets \w take letters beyond ASCII.
std::optional<Reference> plainReference(const QString& expression) {
    static const QRegularExpression pattern(
        QStringLiteral(R"re(^(?:(\[[^\]]+\]|[\w ]+)\.)?(\[[^\]]+\]|\w+|\*)$)re"),
        QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch match = pattern.match(expression.trimmed());
    if (!match.hasMatch()) return std::nullopt;
    const auto unbracketed = [](QString part) {
        return part.startsWith(u'[') ? part.mid(1, part.size() - 2) : part.trimmed();
    };
    return Reference{unbracketed(match.captured(1)), unbracketed(match.captured(2))};
}

Column textColumn(const QString& name) {
    Column column;
    column.name = name;
    column.type = ado::kVarWChar;
    column.definedSize = 255;
    column.properties = {{QStringLiteral("Autoincrement"), false},
                         {QStringLiteral("Default"), QStringLiteral("")},
                         {QStringLiteral("Nullable"), true}};
    return column;
}

// An output column with the source it was taken from, to tell apart columns of the same name.
struct OutputColumn {
    Column column;
    QString qualifier;  // the source reference ("Orders", an alias), empty for expressions
};

class Resolver {
public:
    Resolver(const JetQuery& query, const JetSourceColumns& sourceColumns)
        : query_(query), sourceColumns_(sourceColumns) {}

    QList<Column> columns() {
        std::vector<OutputColumn> output;
        if (query_.allColumns)
            for (const JetQuerySource& source : query_.sources) addAll(output, source.reference());
        int unnamed = 0;
        for (const JetQueryColumn& column : query_.columns) resolve(column, unnamed, output);
        return qualifiedRepeats(output);
    }

private:
    // Looks the columns up under the source's real name but keeps the reference as qualifier, so a
    // repeated name is later prefixed with the alias the query uses.
    void addAll(std::vector<OutputColumn>& output, const QString& reference) const {
        for (const Column& column : sourceColumns_(sourceName(reference)))
            output.push_back({column, reference});
    }

    void resolve(const JetQueryColumn& column, int& unnamed,
                 std::vector<OutputColumn>& output) const {
        const std::optional<Reference> reference = plainReference(column.expression);
        if (reference && reference->field == QLatin1String("*"))
            return addAll(output, reference->source);
        const std::optional<Column> field = reference ? fieldOf(*reference) : std::nullopt;
        QString name = column.alias;
        // Only expressions without an alias use up a number: "Sum(a)", an aliased column and
        // "Count(b)" come out as Expr1000, the alias and Expr1001.
        if (name.isEmpty())
            name = reference ? reference->field : QStringLiteral("Expr%1").arg(1000 + unnamed++);
        // A reference whose field is not found keeps its name but is described as text.
        Column result = field ? *field : textColumn(name);
        result.name = name;
        const bool aliased = !column.alias.isEmpty();
        // An aliased or computed column gets no qualifier, so qualifiedRepeats leaves its name
        // alone.
        output.push_back({result, aliased || !reference ? QString() : reference->source});
    }

    // Jet names two output columns of the same name after their sources: "Customers.CompanyName"
    // and "Shippers.CompanyName".
    static QList<Column> qualifiedRepeats(const std::vector<OutputColumn>& output) {
        // All names are counted before one is changed, so the first of two equal names is
        // qualified as well as the second.
        QHash<QString, int> uses;
        for (const OutputColumn& o : output) ++uses[o.column.name.toCaseFolded()];
        QList<Column> columns;
        for (OutputColumn o : output) {
            if (uses.value(o.column.name.toCaseFolded()) > 1 && !o.qualifier.isEmpty())
                o.column.name = o.qualifier + u'.' + o.column.name;
            columns << o.column;
        }
        return columns;
    }

    // A reference names a source by its alias or its name; an unqualified field is looked for in
    // every source.
    QString sourceName(const QString& reference) const {
        for (const JetQuerySource& source : query_.sources)
            if (source.reference().compare(reference, Qt::CaseInsensitive) == 0) return source.name;
        return reference;
    }

    // For an unqualified field the first source in query order that has it wins. The result is a
    // copy, so the caller can rename it without touching the source's column.
    std::optional<Column> fieldOf(const Reference& reference) const {
        QStringList candidates;
        if (reference.source.isEmpty())
            for (const JetQuerySource& source : query_.sources) candidates << source.name;
        else
            candidates << sourceName(reference.source);
        for (const QString& source : candidates)
            for (const Column& column : sourceColumns_(source))
                if (column.name.compare(reference.field, Qt::CaseInsensitive) == 0) return column;
        return std::nullopt;
    }

    // Both members are references: the query and the callback must outlive the Resolver, which
    // jetViewColumns uses only as a temporary.
    const JetQuery& query_;
    const JetSourceColumns& sourceColumns_;
};

}  // namespace

QList<Column> jetViewColumns(const JetQuery& query, const JetSourceColumns& sourceColumns) {
    return Resolver(query, sourceColumns).columns();
}

}  // namespace qz7::catalogue
