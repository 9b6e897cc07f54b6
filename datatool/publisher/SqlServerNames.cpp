#include "SqlServerNames.h"

#include <QList>
#include <QStringView>
#include <algorithm>

#include "sqltext/Quoting.h"
#include "sqltext/TsqlKeywords.h"

namespace qz7::publisher {

namespace {

// Letters and decimal digits of any script count, as they do in SQL Server's regular
// identifiers; '@', '#' and '$' are left to the delimited form because they change the
// meaning of a name or are not accepted everywhere.
bool isNameCharacter(char32_t c) {
    return c == U'_' || QChar::isLetter(c) || QChar::isDigit(c);
}

bool hasOnlyNameCharacters(const QString& name) {
    const QList<uint> codePoints = name.toUcs4();
    return std::all_of(codePoints.begin(), codePoints.end(),
                       [](uint c) { return isNameCharacter(static_cast<char32_t>(c)); });
}

}  // namespace

bool isBareSqlName(const QString& name) {
    if (name.isEmpty() || name.front().isDigit()) return false;
    return hasOnlyNameCharacters(name) && !sqltext::isTsqlReservedWord(name);
}

QString bracketedSqlName(const QString& name) {
    return sqltext::delimitedName(name, u'[');
}

// An empty name stays empty: there is nothing to delimit, and "[]" would be no better a name.
QString sqlName(const QString& name) {
    if (name.isEmpty() || isBareSqlName(name)) return name;
    return bracketedSqlName(name);
}

}  // namespace qz7::publisher
