#pragma once

#include <QString>
#include <vector>

#include "catalogue/SchemaCatalogue.h"

namespace qz7::publisher {

// The SQL Server type text of a column: SMALLINT, INT, REAL, DATETIME, FLOAT,
// NVARCHAR (<DefinedSize>) or, for a size above 4000, NVARCHAR (MAX); for binary columns
// VARBINARY (<DefinedSize>) or, above 8000 or without a size, VARBINARY (MAX).
QString GetADOTypeString(const catalogue::Column& column);

// "[name] TYPE NULL|NOT NULL[ DEFAULT ...]".
QString columnDefinition(const catalogue::Column& column);

struct TableScript {
    QString script;              // TableSQLScript
    int columnDefinitions = 0;   // added to TotalFields
};

// The CREATE TABLE text of a table. With withColumns false (the Table option off) the column
// list is empty. rows are the table's column rows in ordinal order.
TableScript buildTableScript(const catalogue::Entry& table, const std::vector<catalogue::ColumnRow>& rows,
                             bool withColumns, const QString& batchSeparator);

// The Fix DataType statements of a table (empty when none), each starting with a line break.
QString typeFixStatements(const catalogue::Entry& table, const QString& batchSeparator);

}  // namespace qz7::publisher
