#pragma once

#include <QString>
#include <memory>

#include "../Connection.h"
#include "JetFile.h"

namespace qz7::db {

// An Access/Jet file, read only. libmdb reads tables but runs no SQL, so query() answers only
// "SELECT * FROM <table>" and its "WHERE 1=0" form (the statements the readers and the data
// helper send); saved queries are not run. Every write fails with errc::kReadOnlySource and says
// how to convert the file into a store.
//
// Known limits of libmdb 1.0 that show through: text and memo values come in the code page
// libmdb assumes for Jet 3 files (CP1252 unless MDB_JET3_CHARSET says otherwise); numeric
// (decimal) values come as libmdb's text. Dates, currency and single values are decoded here from
// their bytes, so dates before 1900, the year 9999 and all currency digits come out right.
class JetConnection : public Connection {
public:
    // Opens the file at path. A file with a database password opens only when password matches
    // it exactly; a file without one opens with any password. Throws db::Error: wrong password,
    // not a Jet file, unreadable or damaged file.
    JetConnection(const QString& path, const QString& password);

    int execute(const QString& sql, const Params& params = {}) override;
    std::unique_ptr<Cursor> query(const QString& sql, const Params& params = {}) override;
    void begin() override;
    void commit() override {}
    void rollback() override {}
    bool inTransaction() const override { return false; }
    Backend backend() const override { return Backend::Jet; }
    QString dataSource() const override { return path_; }
    bool isReadOnly() const override { return true; }
    // Access writes names in brackets; without an SQL engine no values are bound.
    Dialect dialect() const override { return {NameQuoting::Brackets, ParameterStyle::None}; }
    const JetFile* jetFile() const override { return file_.get(); }
    QString engineVersion() override;

    const JetFile& file() const { return *file_; }

private:
    [[noreturn]] void refuseWrite() const;

    QString path_;
    std::unique_ptr<JetFile> file_;
};

}  // namespace qz7::db
