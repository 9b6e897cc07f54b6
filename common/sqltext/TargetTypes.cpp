/*
 * Reads a SQL Server type from a statement's tokens and maps it to the target's type for a column
 * or a cast. readTsqlType produces the TsqlType that columnType turns into the target's wording, a
 * family and the bytes the type is reckoned to take in a row; castType falls back on columnType
 * where the target can cast to a column type. In a TsqlType, length 0 stands for MAX and a
 * negative length or scale for one that isn't stated. Nothing here keeps changing state, and a
 * type without a counterpart comes back as nullopt.
 */
#include "TargetTypes.h"

#include <QStringList>

namespace qz7::sqltext {

namespace {

using Family = TargetType::Family;

// A SQL Server type of fixed size and what each target calls it.
struct FixedTypeRule {
    // Compared in capitals and as whole words, so new names must be added in upper case;
    // readTsqlType delivers them that way.
    const char* names;  // the SQL Server names, separated by blanks
    const char* postgres;
    const char* mysql;
    const char* firebird;
    Family family;
    // One figure serves all targets. The 144 of UNIQUEIDENTIFIER is CHAR(36) at four bytes a
    // character.
    int rowBytes;
};

// TINYINT shares the SMALLINT row because it runs up to 255, more than a signed byte holds. FLOAT
// here is the eight-byte form; columnType sends the short ones to the REAL row before it looks in
// this table.
const FixedTypeRule kFixedTypes[] = {
    {"SMALLINT TINYINT BIT", "SMALLINT", "SMALLINT", "SMALLINT", Family::Number, 2},
    {"INT INTEGER", "INTEGER", "INT", "INTEGER", Family::Number, 4},
    {"BIGINT", "BIGINT", "BIGINT", "BIGINT", Family::Number, 8},
    {"REAL", "REAL", "FLOAT", "FLOAT", Family::Number, 4},
    {"FLOAT", "DOUBLE PRECISION", "DOUBLE", "DOUBLE PRECISION", Family::Number, 8},
    {"MONEY SMALLMONEY", "NUMERIC(19, 4)", "DECIMAL(19, 4)", "NUMERIC(18, 4)", Family::Number, 8},
    {"DATETIME DATETIME2 SMALLDATETIME", "TIMESTAMP", "DATETIME", "TIMESTAMP", Family::DateTime, 8},
    {"DATE", "DATE", "DATE", "DATE", Family::DateTime, 4},
    {"TIME", "TIME", "TIME", "TIME", Family::DateTime, 4},
    {"UNIQUEIDENTIFIER", "UUID", "CHAR(36)", "CHAR(36)", Family::Text, 144},
};

// What each target calls its types of any length, for texts and for bytes, and what a row spends
// on one (MariaDB/MySQL and Firebird keep it out of the row behind a pointer).
struct LongTypeRule {
    ScriptTarget target;
    const char* text;
    const char* bytes;
    int rowBytes;
};

const LongTypeRule kLongTypes[] = {
    {ScriptTarget::PostgreSql, "TEXT", "BYTEA", 0},
    {ScriptTarget::MySql, "LONGTEXT", "LONGBLOB", 12},
    {ScriptTarget::Firebird, "BLOB SUB_TYPE TEXT", "BLOB", 8},
};

const LongTypeRule& longTypeRule(ScriptTarget target) {
    for (const LongTypeRule& rule : kLongTypes)
        if (rule.target == target) return rule;
    return kLongTypes[0];
}

const FixedTypeRule* fixedTypeRule(const QString& name) {
    for (const FixedTypeRule& rule : kFixedTypes)
        if (QString::fromLatin1(rule.names).split(u' ').contains(name)) return &rule;
    return nullptr;
}

const char* ruleText(const FixedTypeRule& rule, ScriptTarget target) {
    switch (target) {
    case ScriptTarget::PostgreSql: return rule.postgres;
    case ScriptTarget::MySql: return rule.mysql;
    case ScriptTarget::Firebird: return rule.firebird;
    }
    return rule.postgres;
}

bool isTextName(const QString& name) {
    return name == QLatin1String("NVARCHAR") || name == QLatin1String("VARCHAR") ||
           name == QLatin1String("NCHAR") || name == QLatin1String("CHAR");
}

bool isLongTextName(const QString& name) {
    return name == QLatin1String("NTEXT") || name == QLatin1String("TEXT");
}

bool isBinaryName(const QString& name) {
    return name == QLatin1String("VARBINARY") || name == QLatin1String("BINARY") ||
           name == QLatin1String("IMAGE");
}

// The longest VARBINARY SQL Server states; MAX and IMAGE have no length of their own.
constexpr int kLongestStatedBinary = 8000;

// PostgreSQL's BYTEA and Firebird's BLOB take bytes of any length; MariaDB/MySQL keep a stated
// length in the row as VARBINARY, and the rest in a LONGBLOB.
TargetType binaryType(const TsqlType& type, ScriptTarget target) {
    // MAX arrives as length 0 and so counts as not stated. On MariaDB/MySQL VARBINARY(50) stays
    // VARBINARY(50) and is reckoned at 52 bytes, two of them for the length in front, while
    // VARBINARY(MAX) becomes LONGBLOB at 12.
    const bool stated = type.name != QLatin1String("IMAGE") && type.length > 0 &&
                        type.length <= kLongestStatedBinary;
    if (target != ScriptTarget::MySql || !stated) return longBinaryType(target);
    return {QStringLiteral("VARBINARY(%1)").arg(type.length), Family::Binary, type.length + 2};
}

// The longest VARCHAR of the target in characters: PostgreSQL's limit, and on the others what a
// row of 64 KiB holds in four-byte characters.
int longestVarchar(ScriptTarget target) {
    switch (target) {
    case ScriptTarget::PostgreSql: return 10485760;
    // 65535 / 4, rounded down.
    case ScriptTarget::MySql: return 16383;
    case ScriptTarget::Firebird: return 8191;
    }
    return 8191;
}

TargetType textType(const TsqlType& type, ScriptTarget target) {
    // The test for 0 catches MAX, which would otherwise be written as VARCHAR(0). NVARCHAR(50)
    // becomes VARCHAR(50) and is reckoned at 50 * 4 + 2 = 202 bytes.
    if (type.length <= 0 || type.length > longestVarchar(target)) return longTextType(target);
    const bool fixed = type.name == QLatin1String("NCHAR") || type.name == QLatin1String("CHAR");
    const QString text = (fixed ? QStringLiteral("CHAR(") : QStringLiteral("VARCHAR(")) +
                         QString::number(type.length) + u')';
    // Four bytes a character (utf8mb4, UTF8) and the length in front.
    return {text, Family::Text, type.length * 4 + 2};
}

QString decimalText(const TsqlType& type, ScriptTarget target) {
    const int maxPrecision = target == ScriptTarget::Firebird ? 18 : 38;
    // Without a stated precision this gives SQL Server's own default of 18 digits and scale 0. The
    // scale is capped after the precision so that it can't exceed it: DECIMAL(38, 10) becomes
    // NUMERIC(18, 10) on Firebird.
    const int precision = type.length < 0 ? 18 : qMin(type.length, maxPrecision);
    const int scale = type.scale < 0 ? 0 : qMin(type.scale, precision);
    const QString name = target == ScriptTarget::MySql ? QStringLiteral("DECIMAL") : QStringLiteral("NUMERIC");
    return name + u'(' + QString::number(precision) + QStringLiteral(", ") + QString::number(scale) + u')';
}

}  // namespace

QString TsqlType::text() const {
    if (length < 0) return name;
    const QString first = length == 0 ? QStringLiteral("MAX") : QString::number(length);
    return name + QStringLiteral(" (") + first + (scale >= 0 ? QStringLiteral(", ") + QString::number(scale) : QString()) + u')';
}

// The token at `at` must be the type's name itself. Use `*end` only when a type is returned: it is
// set once the name is read, so a malformed list after the name still leaves it changed. On
// success it stands right behind the name or the closing bracket.
std::optional<TsqlType> readTsqlType(const Tokens& tokens, int at, int* end) {
    if (at >= tokens.size()) return std::nullopt;
    const Token& word = tokens[at];
    if (!word.is(TokenKind::Word) && !word.is(TokenKind::Name)) return std::nullopt;
    TsqlType type;
    type.name = word.value.toUpper();
    *end = at + 1;
    const int open = nextSolid(tokens, at + 1);
    if (open >= tokens.size() || !tokens[open].isSymbol("(")) return type;
    QVector<int> numbers;
    int i = nextSolid(tokens, open + 1);
    // Commas are only stepped over, so the check after the loop is what turns away an empty list,
    // a missing bracket or more than two numbers.
    while (i < tokens.size() && !tokens[i].isSymbol(")")) {
        const Token& t = tokens[i];
        if (t.isWord("MAX")) numbers << 0;
        else if (t.is(TokenKind::Number)) numbers << t.text.toInt();
        else if (!t.isSymbol(",")) return std::nullopt;
        i = nextSolid(tokens, i + 1);
    }
    if (i >= tokens.size() || numbers.isEmpty() || numbers.size() > 2) return std::nullopt;
    type.length = numbers[0];
    if (numbers.size() == 2) type.scale = numbers[1];
    *end = i + 1;
    return type;
}

std::optional<TargetType> columnType(const TsqlType& type, ScriptTarget target) {
    if (isTextName(type.name)) return textType(type, target);
    if (isLongTextName(type.name)) return longTextType(target);
    if (isBinaryName(type.name)) return binaryType(type, target);
    if (type.name == QLatin1String("DECIMAL") || type.name == QLatin1String("NUMERIC"))
        return TargetType{decimalText(type, target), Family::Number, 9};
    // Must come before the table lookup, which ignores the length: FLOAT(24) becomes REAL,
    // FLOAT(25) and plain FLOAT the eight-byte type. The call to itself ends at once, since the
    // name is then REAL.
    if (type.name == QLatin1String("FLOAT") && type.length > 0 && type.length <= 24)
        return columnType(TsqlType{QStringLiteral("REAL")}, target);
    // A length on a type of the table is dropped here, so DATETIME2(3) becomes plain TIMESTAMP on
    // PostgreSQL.
    const FixedTypeRule* rule = fixedTypeRule(type.name);
    if (!rule) return std::nullopt;
    return TargetType{QString::fromLatin1(ruleText(*rule, target)), rule->family, rule->rowBytes};
}

TargetType longTextType(ScriptTarget target) {
    const LongTypeRule& rule = longTypeRule(target);
    return {QString::fromLatin1(rule.text), Family::LongText, rule.rowBytes};
}

TargetType longBinaryType(ScriptTarget target) {
    const LongTypeRule& rule = longTypeRule(target);
    return {QString::fromLatin1(rule.bytes), Family::LongBinary, rule.rowBytes};
}

int rowByteLimit(ScriptTarget target) {
    switch (target) {
    case ScriptTarget::PostgreSql: return 0;
    // Holds 1024 bytes back from the full row, leaving 64511. By textType's figures two
    // VARCHAR(8000) columns come to 64004 and stay within it; a VARCHAR(200) more, at 802, goes
    // over.
    case ScriptTarget::MySql: return 65535 - 1024;
    case ScriptTarget::Firebird: return 65535 - 1024;
    }
    return 0;
}

std::optional<QString> castType(const TsqlType& type, ScriptTarget target) {
    // MySQL's CAST takes a short list of type names of its own, so only the other targets can use
    // the column's type directly.
    if (target != ScriptTarget::MySql) {
        // A cast to an unbounded text reads as the longest VARCHAR on Firebird.
        if (target == ScriptTarget::Firebird && (isTextName(type.name) || isLongTextName(type.name)) &&
            (type.length <= 0 || type.length > longestVarchar(target)))
            return QStringLiteral("VARCHAR(%1)").arg(longestVarchar(target));
        const std::optional<TargetType> column = columnType(type, target);
        if (!column) return std::nullopt;
        return column->text;
    }
    // CHAR without a length keeps the whole text, which suits MAX and the long types; NVARCHAR(30)
    // becomes CHAR(30).
    if (isTextName(type.name) || isLongTextName(type.name) || type.name == QLatin1String("UNIQUEIDENTIFIER"))
        return type.length > 0 ? QStringLiteral("CHAR(%1)").arg(type.length) : QStringLiteral("CHAR");
    // SIGNED is a 64-bit integer, so the smaller types are not narrowed to their own range by the
    // cast.
    if (QStringList{"SMALLINT", "TINYINT", "BIT", "INT", "INTEGER", "BIGINT"}.contains(type.name))
        return QStringLiteral("SIGNED");
    if (type.name == QLatin1String("REAL") || type.name == QLatin1String("FLOAT"))
        return QStringLiteral("DOUBLE");
    // The money types need their own answer: they carry no precision, so decimalText would give
    // them scale 0 and lose the decimals.
    if (type.name == QLatin1String("DECIMAL") || type.name == QLatin1String("NUMERIC") ||
        type.name == QLatin1String("MONEY") || type.name == QLatin1String("SMALLMONEY"))
        return type.name.endsWith(QLatin1String("MONEY")) ? QStringLiteral("DECIMAL(19, 4)") : decimalText(type, target);
    // Of the types left, just dates and times have the same name in a cast as in a column. Binary
    // types end in nullopt here although columnType knows them.
    const std::optional<TargetType> column = columnType(type, target);
    if (column && column->family == Family::DateTime) return column->text;
    return std::nullopt;
}

}  // namespace qz7::sqltext
