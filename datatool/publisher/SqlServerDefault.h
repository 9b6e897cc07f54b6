#pragma once

#include <QString>
#include <QVariant>

namespace qz7::publisher {

// The text after DEFAULT for a value copied into a column of a non-text type. The value is
// written as it stands only when it is a plain number, NULL, or one of SQL Server's own
// constants and functions (getdate(), newid(), CURRENT_TIMESTAMP, ...), in any letter case and
// within parentheses; anything else is written as a quoted string, so no source text can end the
// statement and add its own.
QString sqlServerDefault(const QString& value);

// The text after DEFAULT for a binary column: the bytes as a hexadecimal constant (0x1F00), from
// a value of bytes or a text that spells bytes the way a source does (0x1F00, X'1F00',
// PostgreSQL's '\x1f00'::bytea), or NULL. Empty for anything else: SQL Server turns no text into
// bytes, and a default it refuses would keep the whole table from being created.
QString sqlServerBinaryDefault(const QVariant& value);

// The text as a string literal: in single quotes, each quote inside doubled. Line breaks and other
// control characters (tab aside) are joined to the quoted pieces as NCHAR(code), the whole in
// parentheses: ('a' + NCHAR(13) + NCHAR(10) + 'b').
QString sqlTextLiteral(const QString& text);

}  // namespace qz7::publisher
