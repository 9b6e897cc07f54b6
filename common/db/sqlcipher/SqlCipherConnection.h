#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "../Connection.h"

struct sqlite3;
struct sqlite3_stmt;

namespace qz7::db {

// A local store: an SQLCipher file keyed with the store password, read-write.
class SqlCipherConnection : public Connection {
public:
    enum class Mode { OpenExisting, CreateNew };

    // Opens (or, with CreateNew, creates) the store at path and proves the key with a first read.
    // Throws db::Error: missing file, wrong password, file that is no store.
    SqlCipherConnection(const QString& path, const QString& password, Mode mode = Mode::OpenExisting);
    ~SqlCipherConnection() override;

    int execute(const QString& sql, const Params& params = {}) override;
    std::unique_ptr<Cursor> query(const QString& sql, const Params& params = {}) override;
    void begin() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override;
    Backend backend() const override { return Backend::Store; }
    QString dataSource() const override { return path_; }
    bool isReadOnly() const override;
    QString engineVersion() override;

    // Re-encrypts the open store with a new password.
    void rekey(const QString& newPassword);
    // Copies the whole store into a new encrypted file (a fresh file, keyed with password).
    void exportTo(const QString& path, const QString& password);

    sqlite3* handle() const { return db_; }

private:
    [[noreturn]] void fail(int code, const QString& what) const;
    void proveKey(const QString& password);
    sqlite3_stmt* prepare(const QString& sql);
    void bind(sqlite3_stmt* stmt, const Params& params);
    sqlite3_stmt* keptStatement(const QString& sql);

    static constexpr size_t kKeptStatements = 16;
    QString path_;
    sqlite3* db_ = nullptr;
    std::vector<std::pair<QString, sqlite3_stmt*>> kept_;  // execute's statements, oldest first
};

// Source name the store backend puts into its errors.
QString storeErrorSource(const QString& path);

}  // namespace qz7::db
