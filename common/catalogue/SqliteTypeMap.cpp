#include "SqliteTypeMap.h"

#include <QHash>
#include <QStringList>

#include "SchemaCatalogue.h"

namespace qz7::catalogue {

// SQLite keeps a column's type only as the text it was declared with. The name before any
// parenthesis (upper-cased, blanks collapsed) picks the ADO type; n is the first number inside
// the parentheses.
//
// | declared name                         | ADO type                     | size        |
// |---------------------------------------|------------------------------|-------------|
// | INTEGER, INT, LONG, MEDIUMINT, INT4   | 3 adInteger                  | 4           |
// | BIGINT, INT8, UNSIGNED BIG INT        | 20 adBigInt                  | 8           |
// | SMALLINT, SHORT, INT2                 | 2 adSmallInt                 | 2           |
// | TINYINT, BYTE                         | 17 adUnsignedTinyInt         | 1           |
// | BOOLEAN, BOOL, BIT, YESNO             | 11 adBoolean                 | 2           |
// | REAL, FLOAT, DOUBLE, DOUBLE PRECISION | 5 adDouble                   | 8           |
// | SINGLE                                | 4 adSingle                   | 4           |
// | CURRENCY, MONEY                       | 6 adCurrency                 | 8           |
// | DECIMAL, NUMERIC                      | 131 adNumeric                | 19          |
// | DATE, DATETIME, TIMESTAMP, TIME       | 7 adDate                     | 8           |
// | GUID, UNIQUEIDENTIFIER                | 72 adGUID                    | 16          |
// | TEXT, MEMO, LONGTEXT, MEDIUMTEXT,     | with (n): 202 adVarWChar     | n           |
// |   CLOB, NTEXT, LONGCHAR               | without: 203 adLongVarWChar  | 536870910   |
// | BLOB, IMAGE, LONGBINARY, OLEOBJECT    | 205 adLongVarBinary          | 1073741823  |
// | BINARY                                | 128 adBinary                 | n, else 255 |
// | VARBINARY                             | 204 adVarBinary              | n, else 255 |
// | VARCHAR, NVARCHAR, CHAR, NCHAR,       | 202 adVarWChar               | n, else 255 |
// |   CHARACTER, any other name, none     |                              |             |
//
// The long sizes are what ADO reports for Jet's Memo and OLE Object fields.

namespace {

enum class Sizing { Fixed, DeclaredOr255, LongText };

struct TypeRow {
    const char* names;  // '|'-separated
    int adoType;
    qint64 size;
    Sizing sizing;
};

constexpr qint64 kDefaultTextSize = 255;

const TypeRow kTypeRows[] = {
    {"INTEGER|INT|LONG|MEDIUMINT|INT4", ado::kInteger, 4, Sizing::Fixed},
    {"BIGINT|INT8|UNSIGNED BIG INT", ado::kBigInt, 8, Sizing::Fixed},
    {"SMALLINT|SHORT|INT2", ado::kSmallInt, 2, Sizing::Fixed},
    {"TINYINT|BYTE", ado::kUnsignedTinyInt, 1, Sizing::Fixed},
    {"BOOLEAN|BOOL|BIT|YESNO", ado::kBoolean, 2, Sizing::Fixed},
    {"REAL|FLOAT|DOUBLE|DOUBLE PRECISION", ado::kDouble, 8, Sizing::Fixed},
    {"SINGLE", ado::kSingle, 4, Sizing::Fixed},
    {"CURRENCY|MONEY", ado::kCurrency, 8, Sizing::Fixed},
    {"DECIMAL|NUMERIC", ado::kNumeric, 19, Sizing::Fixed},
    {"DATE|DATETIME|TIMESTAMP|TIME", ado::kDate, 8, Sizing::Fixed},
    {"GUID|UNIQUEIDENTIFIER", ado::kGuid, 16, Sizing::Fixed},
    {"TEXT|MEMO|LONGTEXT|MEDIUMTEXT|CLOB|NTEXT|LONGCHAR", ado::kLongVarWChar, kLongTextSize,
     Sizing::LongText},
    {"BLOB|IMAGE|LONGBINARY|OLEOBJECT", ado::kLongVarBinary, kLongBinarySize, Sizing::Fixed},
    {"BINARY", ado::kBinary, kDefaultTextSize, Sizing::DeclaredOr255},
    {"VARBINARY", ado::kVarBinary, kDefaultTextSize, Sizing::DeclaredOr255},
};

const TypeRow kOtherText{"", ado::kVarWChar, kDefaultTextSize, Sizing::DeclaredOr255};

const TypeRow& rowFor(const QString& name) {
    static const QHash<QString, const TypeRow*> byName = [] {
        QHash<QString, const TypeRow*> map;
        for (const TypeRow& row : kTypeRows)
            for (const QString& n : QString::fromLatin1(row.names).split(u'|')) map.insert(n, &row);
        return map;
    }();
    const TypeRow* row = byName.value(name);
    return row ? *row : kOtherText;
}

// The first number inside the parentheses of "VARCHAR (50)" or "DECIMAL(10,2)"; 0 when none.
qint64 declaredSize(const QString& declared) {
    const int open = declared.indexOf(u'(');
    if (open < 0) return 0;
    const int close = declared.indexOf(u')', open);
    const QString inside = declared.mid(open + 1, close < 0 ? -1 : close - open - 1);
    bool ok = false;
    const qint64 size = inside.section(u',', 0, 0).trimmed().toLongLong(&ok);
    return ok && size > 0 ? size : 0;
}

}  // namespace

SqliteColumnType sqliteColumnType(const QString& declaredType) {
    const QString name = declaredType.section(u'(', 0, 0).simplified().toUpper();
    const qint64 size = declaredSize(declaredType);
    const TypeRow& row = rowFor(name);
    switch (row.sizing) {
        case Sizing::Fixed:
            return {row.adoType, row.size};
        case Sizing::DeclaredOr255:
            return {row.adoType, size > 0 ? size : kDefaultTextSize};
        case Sizing::LongText:
            return size > 0 ? SqliteColumnType{ado::kVarWChar, size}
                            : SqliteColumnType{row.adoType, row.size};
    }
    return {kOtherText.adoType, kDefaultTextSize};
}

}  // namespace qz7::catalogue
