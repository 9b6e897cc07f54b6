/*
 * Picks the name quoting for a server kind and puts names between its marks; the quoting that
 * dialectOf returns is what quoteName takes.
 */
#include "Dialect.h"

#include "sqltext/Quoting.h"

namespace qz7::db {

Dialect dialectOf(ServerKind kind) {
    switch (kind) {
        case ServerKind::MySql:
            return {NameQuoting::Backticks, ParameterStyle::Placeholders};
        case ServerKind::SqlServer:
        case ServerKind::Sybase:
            return {NameQuoting::Brackets, ParameterStyle::Placeholders};
        // These kinds are listed instead of using a default label, so compilers that warn about
        // unhandled enumerators can point here.
        case ServerKind::None:
        case ServerKind::PostgreSql:
        case ServerKind::Firebird:
            break;
    }
    return {NameQuoting::DoubleQuotes, ParameterStyle::Placeholders};
}

QString quoteName(const QString& name, NameQuoting quoting) {
    const QChar open = quoting == NameQuoting::Backticks  ? u'`'
                       : quoting == NameQuoting::Brackets ? u'['
                                                          : u'"';
    return sqltext::delimitedName(name, open);
}

}  // namespace qz7::db
