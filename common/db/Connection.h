#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <initializer_list>
#include <memory>
#include <vector>

#include "Dialect.h"
#include "Error.h"
#include "ValueType.h"

namespace qz7::db {

class JetFile;

// Bound parameters of a statement: either positional ('?') or named (':name').
class Params {
public:
    Params() = default;
    Params(std::initializer_list<QVariant> positional) : positional_(positional) {}
    Params(QVariantList positional) : positional_(std::move(positional)) {}
    Params(QVariantMap named) : named_(std::move(named)) {}

    const QVariantList& positional() const { return positional_; }
    const QVariantMap& named() const { return named_; }
    bool isEmpty() const { return positional_.isEmpty() && named_.isEmpty(); }

private:
    QVariantList positional_;
    QVariantMap named_;
};

// A forward-only row cursor over one result.
class Cursor {
public:
    virtual ~Cursor() = default;
    virtual bool next() = 0;
    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    virtual ValueType columnType(int column) const = 0;
    virtual QVariant value(int column) const = 0;

    // Column lookup without regard to case; throws db::Error when the column does not exist.
    int columnIndex(const QString& name) const;
    QVariant value(const QString& name) const { return value(columnIndex(name)); }
    QStringList columnNames() const;
};

using Row = QVariantList;

enum class Backend { Store, Sqlite, Jet, PostgreSql, MySql, Firebird, Odbc };

class Connection {
public:
    virtual ~Connection() = default;

    // Runs a statement that returns no rows; gives the number of rows it changed.
    virtual int execute(const QString& sql, const Params& params = {}) = 0;
    virtual std::unique_ptr<Cursor> query(const QString& sql, const Params& params = {}) = 0;

    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;

    virtual Backend backend() const = 0;
    // What the connection reads: a file path or "host/database"; never holds a password.
    virtual QString dataSource() const = 0;
    virtual bool isReadOnly() const { return false; }
    // The server behind the connection; an ODBC connection reports the one its driver reaches.
    virtual ServerKind serverKind() const;
    // The dialect the connection's SQL is written in.
    virtual Dialect dialect() const { return dialectOf(serverKind()); }
    // The name written as a delimited identifier of the connection's dialect.
    QString quoteIdentifier(const QString& name) const {
        return quoteName(name, dialect().quoting);
    }
    // The Access file behind a Jet connection, whose system tables its catalogue reader reads
    // directly (libmdb runs no SQL); null for every other connection.
    virtual const JetFile* jetFile() const { return nullptr; }
    // Version text of the engine behind the connection.
    virtual QString engineVersion() = 0;

    // The first column of the first row, or null when there is no row.
    QVariant scalar(const QString& sql, const Params& params = {});
    // Every row of a result, for small results.
    std::vector<Row> rows(const QString& sql, const Params& params = {});
};

using ConnectionPtr = std::shared_ptr<Connection>;

// Rolls back on scope exit unless commit() was called; for engines that write in one transaction.
class Transaction {
public:
    explicit Transaction(Connection& connection) : connection_(connection) { connection_.begin(); }
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Connection& connection_;
    bool done_ = false;
};

}  // namespace qz7::db
