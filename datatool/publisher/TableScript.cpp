#include "TableScript.h"

#include <QHash>
#include <QMetaType>
#include <array>
#include <charconv>

#include "SqlServerDefault.h"
#include "SqlServerNames.h"
#include "db/LineBreak.h"

namespace qz7::publisher {

namespace {

using db::kCrLf;

constexpr qint64 kMaxNvarcharLength = 4000;
constexpr qint64 kMaxVarbinaryLength = 8000;

// Shortest text that reads back as the same value, in plain decimal: SQL Server takes neither
// an exponent nor a locale's decimal comma in a DEFAULT.
template <typename Number>
QString plainDecimal(Number value) {
    std::array<char, 400> buffer{};  // the longest fixed-notation double has 300-odd digits
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed);
    return QString::fromLatin1(buffer.data(), static_cast<qsizetype>(result.ptr - buffer.data()));
}

// The default as SQL text. Providers report it as a value of any type; bools become 1 and 0
// because the column they sit on is written as SMALLINT.
QString defaultValueText(const QVariant& value) {
    if (value.isNull()) return QString();
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
        return plainDecimal(value.toDouble());
    case QMetaType::Float:
        return plainDecimal(value.toFloat());
    default:
        return value.toString();
    }
}

bool isBinaryType(const QString& typeText) {
    return typeText.startsWith(QLatin1String("VARBINARY"));
}

// An empty default gives no DEFAULT part at all: " DEFAULT " with nothing after it is no SQL.
// Text columns take the value as a string; binary columns only bytes (SQL Server turns no text
// into them); other columns take it as it stands only when SQL Server reads it as a number or one
// of its own expressions.
QString defaultText(const catalogue::Column& column, const QString& typeText) {
    const catalogue::Property* property = column.property(QStringLiteral("Default"));
    if (!property) return QString();
    if (isBinaryType(typeText)) {
        const QString bytes = sqlServerBinaryDefault(property->value);
        return bytes.isEmpty() ? QString() : QStringLiteral(" DEFAULT ") + bytes;
    }
    const QString value = defaultValueText(property->value);
    if (value.isEmpty() || typeText == QLatin1String("DATETIME")) return QString();
    if (typeText.left(8).toLower() == QLatin1String("nvarchar"))
        return QStringLiteral(" DEFAULT ") + sqlTextLiteral(value);
    return QStringLiteral(" DEFAULT ") + sqlServerDefault(value);
}

// SQL Server's VARBINARY takes a length up to 8000; longer ones, and those of no stated length
// (pictures, BLOBs), need MAX.
QString varbinaryType(qint64 length) {
    if (length <= 0 || length > kMaxVarbinaryLength) return QStringLiteral("VARBINARY (MAX)");
    return QStringLiteral("VARBINARY (") + QString::number(length) + u')';
}

// The columns of the collection for each row, matched by upper-case name; a name that the
// collection holds twice (a source that tells letter case apart) matches both, in collection order.
QList<const catalogue::Column*> columnsInRowOrder(const catalogue::Entry& table,
                                                  const std::vector<catalogue::ColumnRow>& rows) {
    QHash<QString, QList<const catalogue::Column*>> byName;
    for (const catalogue::Column& column : table.columns) byName[column.name.toUpper()].append(&column);
    QList<const catalogue::Column*> ordered;
    for (const catalogue::ColumnRow& row : rows) ordered += byName.value(row.columnName.toUpper());
    return ordered;
}

QString columnList(const QList<const catalogue::Column*>& columns) {
    QString list;
    for (const catalogue::Column* column : columns) list += kCrLf + columnDefinition(*column) + u',';
    if (list.endsWith(u',')) list.chop(1);
    return list.replace(kCrLf + kCrLf, kCrLf);
}

// The type a column is changed to by its name or type, empty when it keeps its type.
QString fixedType(const catalogue::Column& column) {
    const QString name = column.name.toUpper();
    QString type;
    switch (column.type) {
    case catalogue::ado::kDate:
    case catalogue::ado::kDBDate:
    case catalogue::ado::kDBTime:
    case catalogue::ado::kDBTimeStamp:
        type = QStringLiteral("DATETIME");
        break;
    default:
        break;
    }
    // Line numbers (LN) and identifiers (ID) are whole numbers whatever the source made of
    // them; RFID texts are not.
    if ((name.endsWith(QLatin1String("LN")) || name.endsWith(QLatin1String("ID")))
        && !name.endsWith(QLatin1String("RFID")))
        type = QStringLiteral("INT");
    if (name == QLatin1String("TEPSCHECKGROUP") || name == QLatin1String("TSMBTEPSCHECKGROUP"))
        type = QStringLiteral("INT");
    return type;
}

}  // namespace

QString GetADOTypeString(const catalogue::Column& column) {
    switch (column.type) {
    case 2: case 11: case 16: case 17: case 18:  // small and tiny whole numbers, boolean
        return QStringLiteral("SMALLINT");
    case 3: case 19: case 20: case 21:  // integer, unsigned integer, big integers
        return QStringLiteral("INT");
    case 4:  // single
        return QStringLiteral("REAL");
    case 7: case 133: case 134: case 135:  // date, DB date, time and time stamp
        return QStringLiteral("DATETIME");
    // double, currency, error, decimal, file time, GUID, numeric, chapter, var numeric
    case 5: case 6: case 10: case 14: case 64: case 72: case 131: case 136: case 139:
        return QStringLiteral("FLOAT");
    // Bytes (pictures, documents) fit no number type: binary, var binary, long var binary.
    case 128: case 204: case 205:
        return varbinaryType(column.definedSize);
    default:  // the text types and whatever else a provider reports
        // SQL Server's NVARCHAR takes a length up to 4000; longer texts (memos, SQLite TEXT)
        // need MAX.
        if (column.definedSize > kMaxNvarcharLength) return QStringLiteral("NVARCHAR (MAX)");
        return QStringLiteral("NVARCHAR (") + QString::number(column.definedSize) + u')';
    }
}

QString columnDefinition(const catalogue::Column& column) {
    const QString type = GetADOTypeString(column);
    const QString nullability = column.nullable() ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL");
    return bracketedSqlName(column.name) + u' ' + type + nullability + defaultText(column, type);
}

TableScript buildTableScript(const catalogue::Entry& table, const std::vector<catalogue::ColumnRow>& rows,
                             bool withColumns, const QString& batchSeparator) {
    TableScript result;
    QString list;
    if (withColumns) {
        const QList<const catalogue::Column*> columns = columnsInRowOrder(table, rows);
        result.columnDefinitions = static_cast<int>(columns.size());
        list = columnList(columns);
    }
    result.script = QStringLiteral("CREATE TABLE ") + sqlName(table.name) + QStringLiteral(" (") + list
                    + kCrLf + QStringLiteral(") ON [PRIMARY]") + kCrLf + batchSeparator + kCrLf;
    return result;
}

QString typeFixStatements(const catalogue::Entry& table, const QString& batchSeparator) {
    QString statements;
    for (const catalogue::Column& column : table.columns) {
        const QString type = fixedType(column);
        if (type.isEmpty()) continue;
        statements += kCrLf + QStringLiteral("ALTER TABLE ") + sqlName(table.name)
                      + QStringLiteral(" ALTER COLUMN ") + sqlName(column.name) + u' ' + type + kCrLf
                      + batchSeparator + kCrLf;
    }
    return statements;
}

}  // namespace qz7::publisher
