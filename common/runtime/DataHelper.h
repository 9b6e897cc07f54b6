#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>
#include <optional>

#include "db/Connection.h"

namespace qz7::runtime {

// The data services the windows and the alerter call: store connection texts, single-value
// lookups, new row numbers and questions about a table's columns. Every value a statement looks
// up is a bound parameter. Names that the callers fix (LookupValue, GetNextNumber) must be plain
// names; names read from a database (FindField, GetFieldCount) may hold blanks and other
// characters. Either kind goes into a statement only quoted by the connection.
// The trailing flags and options of the operations are accepted for the callers' sake and change
// nothing.
class DataHelper {
public:
    // The connection text of the store fileName in folder (the name found without regard to
    // letter case), opened with password. kind must be "ACCESS"; any other kind throws db::Error.
    static QString BuildConnectionString(const QString& kind, const QString& folder, const QString& fileName,
                                         const QString& password, const QString& option1 = {},
                                         const QString& option2 = {}, const QString& option3 = {},
                                         bool flag = false, int number = 0);

    // resultColumn of the first row of table whose keyColumn equals keyValue (and, when
    // key2Column is not empty, whose key2Column equals key2Value), as text. Empty when no row
    // matches or the value is null. Throws db::Error when the connection or statement fails.
    static QString LookupValue(const QString& keyColumn, const QVariant& keyValue, const QString& key2Column,
                               const QVariant& key2Value, const QString& resultColumn, const QString& table,
                               const QString& connectionText);

    // Stores run the statements written for Access files as they are, so every kind gets its
    // statement back unchanged.
    static QString AdaptSql(const QString& sql, const QString& kind);

    // One more than the largest value of column in table, 1 for an empty table. Read on the given
    // connection, so rows added earlier in its open transaction count. Throws db::Error when no
    // 32-bit number is left.
    static qint32 GetNextNumber(const QString& column, const QString& table, db::Connection& connection,
                                int flag = 0);

    // The 1-based position of column in table, 0 when the table is missing or has no such column.
    // Names match the way the database matches them (without regard to letter case on stores
    // and SQLite files).
    static qint16 FindField(const QString& column, const QString& table, db::Connection& connection, int flag = 0);

    // The number of columns of table in the database of connectionText, -1 when it has no such
    // table. Throws db::Error when the database cannot be opened.
    static qint16 GetFieldCount(const QString& table, const QString& connectionText, int flag = 0);
    // The same on an open connection, so a caller that asks about many tables opens it once.
    static qint16 GetFieldCount(const QString& table, db::Connection& connection, int flag = 0);

    // The publisher's SQL Server script written for the database kind (sqltext::ScriptConverter):
    // unchanged for MSSQL and SYBASE, converted for PROTGESSQL, MYSQL, FIREBIRD and INTERBASE,
    // and for every other kind unchanged under a first comment line saying so.
    static QString ConvertScript(const QString& script, const QString& kind, bool flag1 = true, bool flag2 = true);
};

// The column names of a table or view in their order, or nothing when the database has no table
// of that name (matched as the database matches names). SQLite files and stores answer from
// their own schema; database servers from their catalogue, by exact name, else without regard to
// case; other ODBC sources from the columns of an empty select, where a failing select counts as
// a missing table.
std::optional<QStringList> tableColumnNames(db::Connection& connection, const QString& table);

// Throws db::Error unless name is a plain table or column name: letters, digits and '_', not
// starting with a digit.
void requirePlainName(const QString& name);

}  // namespace qz7::runtime
