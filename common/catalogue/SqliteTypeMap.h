#pragma once

#include <QString>

namespace qz7::catalogue {

struct SqliteColumnType {
    int adoType;         // ADO data-type code
    qint64 definedSize;  // characters for text types, bytes of the value for the others
};

// The ADO type and size of a column from its declared SQLite type, e.g. "VARCHAR(50)" or
// "unsigned big int"; the table of names is in SqliteTypeMap.cpp.
SqliteColumnType sqliteColumnType(const QString& declaredType);

}  // namespace qz7::catalogue
