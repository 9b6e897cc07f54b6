/*
 * Maps a database kind name to the target its scripts are converted for, blanks and letter case
 * ignored, and gives each target a title for comments and messages.
 */
#include "ScriptTarget.h"

namespace qz7::sqltext {

std::optional<ScriptTarget> scriptTarget(const QString& kind) {
    const QString upper = kind.trimmed().toUpper();
    if (upper == QLatin1String("PROTGESSQL")) return ScriptTarget::PostgreSql;
    if (upper == QLatin1String("MYSQL")) return ScriptTarget::MySql;
    if (upper == QLatin1String("FIREBIRD") || upper == QLatin1String("INTERBASE"))
        return ScriptTarget::Firebird;
    // MSSQL and SYBASE end here too, so a caller must tell them apart from unknown kinds itself.
    return std::nullopt;
}

QString targetTitle(ScriptTarget target) {
    switch (target) {
    case ScriptTarget::PostgreSql: return QStringLiteral("PostgreSQL");
    case ScriptTarget::MySql: return QStringLiteral("MariaDB/MySQL");
    case ScriptTarget::Firebird: return QStringLiteral("Firebird");
    }
    return QString();
}

}  // namespace qz7::sqltext
