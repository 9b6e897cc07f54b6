#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include "../Connection.h"

namespace qz7::db {

// A connection through one of Qt's SQL drivers (QSQLITE for plain SQLite files; the server
// drivers use the same class with their own settings).
class QtSqlConnection : public Connection {
public:
    struct Settings {
        QString driver;        // "QSQLITE", "QPSQL", ...
        QString databaseName;  // file path or database name
        QString host;
        int port = -1;
        QString user;
        QString password;
        QString options;       // driver connect options
        int connectTimeout = 0;  // the seconds the options give the login, 0 when none
        bool readOnly = false;
    };

    // Throws db::Error naming the data source when the driver is missing or the open fails.
    QtSqlConnection(const Settings& settings, Backend backend, const QString& dataSource);
    ~QtSqlConnection() override;

    int execute(const QString& sql, const Params& params = {}) override;
    std::unique_ptr<Cursor> query(const QString& sql, const Params& params = {}) override;
    void begin() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override { return inTransaction_; }
    Backend backend() const override { return backend_; }
    QString dataSource() const override { return dataSource_; }
    bool isReadOnly() const override { return readOnly_; }
    ServerKind serverKind() const override;
    QString engineVersion() override;

private:
    QSqlDatabase database() const { return QSqlDatabase::database(name_, false); }
    QSqlQuery run(const QString& sql, const Params& params);
    QString source() const;
    QString name_;
    Backend backend_;
    QString dataSource_;
    bool readOnly_ = false;
    bool inTransaction_ = false;
};

}  // namespace qz7::db
