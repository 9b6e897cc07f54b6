#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "JetQueryText.h"
#include "SchemaCatalogue.h"

namespace qz7::catalogue {

// The declared columns of a table or view by its name, or nothing when no such entry exists.
using JetSourceColumns = std::function<QList<Column>(const QString& source)>;

// The output columns of a saved select query in their order, as Jet names them: a column's
// alias, else the field an expression such as "[Order Details].UnitPrice" names; "Orders.*" and
// the query's "*" stand for every column of their sources. A column that names a source's field
// takes that field's type and properties; any other expression is text of 255 characters.
QList<Column> jetViewColumns(const JetQuery& query, const JetSourceColumns& sourceColumns);

}  // namespace qz7::catalogue
