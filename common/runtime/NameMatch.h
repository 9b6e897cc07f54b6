#pragma once

#include <QString>

namespace qz7::runtime {

// Table and column names are matched folding the ASCII letters A to Z only, the way SQLite and
// so every store compares them: there "Ä" and "ä" may name two columns of one table, and a match
// must never join two names the database keeps apart. The ERP's own names are ASCII, so on
// servers that fold more letters they match the same; a name that differs there only in a
// letter outside ASCII is not found, which the caller reports, rather than taken for another.
QString foldedName(const QString& name);
bool sameName(const QString& a, const QString& b);

}  // namespace qz7::runtime
