#include "Dialect.h"

namespace qz7::db {

Dialect dialectOf(ServerKind kind) {
    switch (kind) {
        case ServerKind::MySql:
            return {NameQuoting::Backticks, ParameterStyle::Placeholders};
        case ServerKind::SqlServer:
        case ServerKind::Sybase:
            return {NameQuoting::Brackets, ParameterStyle::Placeholders};
        case ServerKind::None:
        case ServerKind::PostgreSql:
        case ServerKind::Firebird:
            break;
    }
    return {NameQuoting::DoubleQuotes, ParameterStyle::Placeholders};
}

QString quoteName(const QString& name, NameQuoting quoting) {
    struct Marks {
        QChar open;
        QChar close;
    };
    const Marks marks = quoting == NameQuoting::Backticks  ? Marks{u'`', u'`'}
                        : quoting == NameQuoting::Brackets ? Marks{u'[', u']'}
                                                           : Marks{u'"', u'"'};
    QString escaped = name;
    escaped.replace(marks.close, QString(2, marks.close));
    return marks.open + escaped + marks.close;
}

}  // namespace qz7::db
