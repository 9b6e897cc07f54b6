#pragma once

#include <QString>
#include <QVariant>

namespace qz7::catalogue {

// How a server writes a column default in its catalogue.
struct DefaultSyntax {
    bool backslashEscapes = false;  // MySQL/MariaDB string literals: '\\' and '\'' escapes
    bool leadingKeyword = false;    // Firebird keeps the clause as written: "DEFAULT 'N/A'"
};

// A server's default expression turned into the value the generators write:
//   no default, NULL (also NULL::type)        -> empty text
//   'text' (also E'..', N'..', 'text'::type)  -> the text, quotes undone
//   '-1'::integer, 1.5, (0), ((1))            -> the number (qlonglong or double)
//   TRUE / FALSE                              -> 1 / 0
//   anything else (CURRENT_TIMESTAMP, now(), getdate()) -> the expression's text
QVariant defaultValue(const QString& expression, DefaultSyntax syntax = {});

// A plain decimal number ("-1", "1.5", ".5e3") as a qlonglong when whole, else a double; an
// invalid value for any other text.
QVariant decimalNumber(const QString& text);

}  // namespace qz7::catalogue
