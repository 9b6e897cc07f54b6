#include "JetTypeMap.h"

#include "DefaultExpression.h"
#include "SchemaCatalogue.h"
#include "db/jet/JetFile.h"

namespace qz7::catalogue {

namespace jet = db::jet;

// | Jet type (Access name)     | ADO type                  | DefinedSize                    |
// |----------------------------|---------------------------|--------------------------------|
// | Boolean (Yes/No)           | 11 adBoolean              | 2                              |
// | Byte                       | 17 adUnsignedTinyInt      | 1                              |
// | Integer                    | 2 adSmallInt              | 2                              |
// | Long Integer, AutoNumber   | 3 adInteger               | 4                              |
// | Currency                   | 6 adCurrency              | 8                              |
// | Single                     | 4 adSingle                | 4                              |
// | Double                     | 5 adDouble                | 8                              |
// | Date/Time                  | 7 adDate                  | 8                              |
// | Binary                     | 128 adBinary              | bytes as declared              |
// | Text                       | 202 adVarWChar            | characters (Jet 4: bytes / 2)  |
// | OLE Object                 | 205 adLongVarBinary       | 1073741823                     |
// | Memo                       | 203 adLongVarWChar        | 536870910                      |
// | Replication ID (GUID)      | 72 adGUID                 | 16                             |
// | Decimal (Jet 4)            | 131 adNumeric             | 19                             |
// | any other type             | 202 adVarWChar            | 255                            |
//
// The long sizes are the ones ADO reports for Memo and OLE Object fields.

namespace {


struct TypeRow {
    int jetType;
    int adoType;
    qint64 size;  // 0: taken from the column
};

const TypeRow kTypeRows[] = {
    {jet::kBoolean, ado::kBoolean, 2},
    {jet::kByte, ado::kUnsignedTinyInt, 1},
    {jet::kInteger, ado::kSmallInt, 2},
    {jet::kLong, ado::kInteger, 4},
    {jet::kComplex, ado::kInteger, 4},
    {jet::kCurrency, ado::kCurrency, 8},
    {jet::kSingle, ado::kSingle, 4},
    {jet::kDouble, ado::kDouble, 8},
    {jet::kDateTime, ado::kDate, 8},
    {jet::kBinary, ado::kBinary, 0},
    {jet::kText, ado::kVarWChar, 0},
    {jet::kOle, ado::kLongVarBinary, kLongBinarySize},
    {jet::kMemo, ado::kLongVarWChar, kLongTextSize},
    {jet::kGuid, ado::kGuid, 16},
    {jet::kNumeric, ado::kNumeric, 19},
};

QString unquoted(const QString& text) {
    const QChar quote = text.front();
    return text.mid(1, text.size() - 2).replace(QString(2, quote), QString(quote));
}

bool isQuoted(const QString& text) {
    return text.size() >= 2 && (text.front() == u'"' || text.front() == u'\'') &&
           text.back() == text.front();
}

QVariant booleanValue(const QString& text) {
    for (const char* word : {"Yes", "True", "On"})
        if (text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0) return qlonglong(1);
    for (const char* word : {"No", "False", "Off"})
        if (text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0) return qlonglong(0);
    return QVariant();
}

}  // namespace

JetAdoType jetAdoType(int jetType, int storedSize, bool jet3) {
    for (const TypeRow& row : kTypeRows) {
        if (row.jetType != jetType) continue;
        if (row.size) return {row.adoType, row.size};
        const bool bytesForCharacters = jetType == jet::kText && !jet3;
        return {row.adoType, bytesForCharacters ? storedSize / 2 : storedSize};
    }
    return {ado::kVarWChar, 255};
}

QVariant jetDefaultValue(const QString& expression, int adoType) {
    QString text = expression.trimmed();
    if (text.startsWith(u'=')) text = text.mid(1).trimmed();  // Access stores "=0" and "0" alike
    if (text.isEmpty()) return QStringLiteral("");
    if (isQuoted(text)) return unquoted(text);
    const QVariant number = decimalNumber(text);
    if (number.isValid()) return number;
    if (adoType == ado::kBoolean) {
        const QVariant flag = booleanValue(text);
        if (flag.isValid()) return flag;
    }
    return text;
}

}  // namespace qz7::catalogue
