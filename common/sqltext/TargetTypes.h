#pragma once

#include <QString>
#include <optional>

#include "ScriptTarget.h"
#include "SqlTokens.h"

namespace qz7::sqltext {

// A SQL Server type as a script spells it: NVARCHAR (50), NVARCHAR (MAX), INT, DECIMAL(10, 2).
struct TsqlType {
    QString name;         // upper case
    int length = -1;      // the first number in parentheses; -1 without one, 0 for MAX
    int scale = -1;       // the second number, -1 without one
    QString text() const; // as SQL Server reads it
};

// The type that starts at the solid token `at`: its name and, when parentheses follow, their
// numbers. Sets `end` one past its last token. Nothing when no type starts there.
std::optional<TsqlType> readTsqlType(const Tokens& tokens, int at, int* end);

// A column type of the target, with what a row of the target spends on it.
struct TargetType {
    // Binary: bytes of a bounded length kept in the row (MariaDB/MySQL's VARBINARY); LongBinary:
    // bytes of any length (BYTEA, LONGBLOB, BLOB).
    enum class Family { Number, Text, LongText, DateTime, Binary, LongBinary };
    QString text;
    Family family = Family::Number;
    int rowBytes = 0;  // MariaDB/MySQL and Firebird count rows against a limit of 64 KiB

    bool isText() const { return family == Family::Text || family == Family::LongText; }
    bool isBinary() const { return family == Family::Binary || family == Family::LongBinary; }
    bool isLong() const { return family == Family::LongText || family == Family::LongBinary; }
    bool operator==(const TargetType& other) const { return text == other.text; }
};

// The type a column gets on the target; nothing for a SQL Server type the conversion does not
// know. Texts longer than the target's longest VARCHAR become its long text type.
std::optional<TargetType> columnType(const TsqlType& type, ScriptTarget target);

// The long text type a column moves to when its table's row would not fit the target otherwise.
TargetType longTextType(ScriptTarget target);

// The same for bytes: the type that takes bytes of any length.
TargetType longBinaryType(ScriptTarget target);

// The longest row the target takes, in bytes, with room left for its own per-row overhead; 0
// for no limit.
int rowByteLimit(ScriptTarget target);

// The type a CAST or CONVERT names, as the target's CAST takes it (MariaDB/MySQL casts only to
// CHAR, SIGNED, DOUBLE, DECIMAL, DATE, TIME and DATETIME).
std::optional<QString> castType(const TsqlType& type, ScriptTarget target);

}  // namespace qz7::sqltext
