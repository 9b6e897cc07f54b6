/*
 * Shortens names that are too long for a target, then delimits them. quotedName goes through
 * targetName first, so doubled delimiters don't count toward the limit, and with no state kept a
 * name gives the same result each time.
 */
#include "TargetNames.h"

#include <QCryptographicHash>

#include "Quoting.h"

namespace qz7::sqltext {

namespace {

// The size a target counts a name in.
qsizetype nameSize(const QString& name, ScriptTarget target) {
    return target == ScriptTarget::MySql ? name.size() : name.toUtf8().size();
}

qsizetype nameLimit(ScriptTarget target) {
    switch (target) {
    case ScriptTarget::PostgreSql: return 63;
    case ScriptTarget::MySql: return 64;
    case ScriptTarget::Firebird: return 31;
    }
    return 31;
}

}  // namespace

bool fitsTarget(const QString& name, ScriptTarget target) {
    return nameSize(name, target) <= nameLimit(target);
}

QString targetName(const QString& name, ScriptTarget target) {
    if (fitsTarget(name, target)) return name;
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
    const QString tail = u'_' + digest;
    QString cut = name;
    // The tail takes 9 characters, so a 70-character ASCII name keeps its first 54 for PostgreSQL.
    // Measuring again after each cut is needed because one character can take several bytes of
    // UTF-8.
    while (!cut.isEmpty() && !fitsTarget(cut + tail, target)) {
        cut.chop(1);
        if (!cut.isEmpty() && cut.back().isHighSurrogate()) cut.chop(1);  // never half a character
    }
    return cut + tail;
}

QString quotedName(const QString& name, ScriptTarget target) {
    const QChar mark = target == ScriptTarget::MySql ? u'`' : u'"';
    return delimitedName(targetName(name, target), mark);
}

}  // namespace qz7::sqltext
