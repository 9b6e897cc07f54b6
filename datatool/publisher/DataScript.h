#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace qz7::db {
class Connection;
}

namespace qz7::publisher {

// The most rows one INSERT statement carries (SQL Server's limit for a VALUES list).
constexpr int kRowsPerInsert = 1000;

// A value as a T-SQL literal: NULL; a number as written; a text as N'...' with quotes doubled and
// each line break or other control character as NCHAR(n), so no statement line holds a bare one
// (the script's line breaks are made CRLF); bytes as 0x...; a date, time or both in ISO form
// ('2026-12-18', '08:05:00', '2026-12-18T08:05:00.000'); true and false as 1 and 0.
QString sqlServerLiteral(const QVariant& value);

// The rows of each table, in the order given (the creation order, so a row comes after the rows
// it refers to), as INSERT statements of at most kRowsPerInsert rows, each followed by the batch
// separator line. Tables without rows write nothing. The rows are read from source one table at a
// time with SELECT * in the source's own quoting. Throws db::Error naming the table when one
// cannot be read.
QString dataScript(db::Connection& source, const QStringList& tables, const QString& batchSeparator);

}  // namespace qz7::publisher
