#include "CheckTool.h"

#include "db/LineBreak.h"

namespace qz7::publisher {

namespace {

// Upper case letter by letter, so positions in the result are positions in the text.
QString upperSameLength(const QString& text) {
    QString upper = text;
    for (QChar& c : upper) c = c.toUpper();
    return upper;
}

void appendItem(QString& list, const QString& item) {
    if (!list.isEmpty()) list += u',';
    list += item;
}

// Walks the table's columns by position, adding its matching columns to fieldList. Gives the
// table's matching columns when it is listed, nothing when it is not.
std::optional<QString> matchingColumns(const catalogue::Entry& table, const QString& upperField,
                                       QString& fieldList) {
    bool mark = false;
    QString columns;
    for (const catalogue::Column& column : table.columns) {
        const QString upperName = upperSameLength(column.name);
        if (!upperName.contains(upperField)) continue;
        // The last column containing the field decides: the field itself unmarks the table.
        mark = upperName != upperField;
        if (!mark) continue;
        appendItem(fieldList, column.name);
        appendItem(columns, column.name);
    }
    if (!mark) return std::nullopt;
    return columns;
}

void listTable(FieldUsage& usage, const QString& table, const QString& columns) {
    const QString line = QStringLiteral("0;") + table + u';' + columns;
    if (usage.tableList.isEmpty()) {
        usage.tableList = table;
        usage.listTableKey = line;
    } else {
        usage.tableList += u',' + table;
        usage.listTableKey += db::kCrLf + line;
    }
}

QString counterText(std::optional<int> counter) {
    return counter ? QString::number(*counter) : QString();
}

}  // namespace

std::optional<TextSpan> findKeyPrefix(const QString& listing, const QString& prefix) {
    const QString needle = u',' + upperSameLength(prefix) + u',';
    const qsizetype comma = upperSameLength(listing).indexOf(needle);
    if (comma < 0) return std::nullopt;
    return TextSpan{int(comma) + 1, int(prefix.size())};
}

FieldUsage checkFieldUsage(catalogue::SchemaCatalogue& catalogue, const QString& field,
                           const QString& listTableKeyBefore) {
    FieldUsage usage;
    usage.listTableKey = listTableKeyBefore;
    const QString upperField = upperSameLength(field);
    for (const catalogue::Entry& entry : catalogue.entries()) {
        if (entry.type != QLatin1String("TABLE")) continue;
        if (const auto columns = matchingColumns(entry, upperField, usage.fieldList))
            listTable(usage, entry.name, *columns);
    }
    return usage;
}

QString csvFileName(std::optional<int> tableCount, std::optional<int> viewCount) {
    return QStringLiteral("T") + counterText(tableCount) + QStringLiteral("-V") +
           counterText(viewCount) + QStringLiteral(".CSV");
}

}  // namespace qz7::publisher
