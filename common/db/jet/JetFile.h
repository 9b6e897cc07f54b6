#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <vector>

namespace qz7::db {

// Column types as an Access/Jet file stores them.
namespace jet {
constexpr int kBoolean = 0x01;
constexpr int kByte = 0x02;
constexpr int kInteger = 0x03;
constexpr int kLong = 0x04;
constexpr int kCurrency = 0x05;
constexpr int kSingle = 0x06;
constexpr int kDouble = 0x07;
constexpr int kDateTime = 0x08;
constexpr int kBinary = 0x09;
constexpr int kText = 0x0A;
constexpr int kOle = 0x0B;
constexpr int kMemo = 0x0C;
constexpr int kGuid = 0x0F;
constexpr int kNumeric = 0x10;
constexpr int kComplex = 0x12;

// Index types.
constexpr int kPlainIndex = 0;
constexpr int kPrimaryKeyIndex = 1;
constexpr int kRelationshipIndex = 2;  // the pseudo-index a relationship leaves, without columns
}  // namespace jet

struct JetColumnDef {
    QString name;
    int type = jet::kText;
    int size = 0;  // as stored: text sizes are characters on Jet 3, bytes on Jet 4
    int precision = 0;
    int scale = 0;
    bool autoNumber = false;    // a Long that Jet numbers itself
    bool required = false;      // the column's Required property
    QString defaultExpression;  // its DefaultValue property as written ("0", "=No", "\"N/A\""), or
                                // empty
};

struct JetIndexDef {
    QString name;
    int type = jet::kPlainIndex;
    bool unique = false;
    QStringList columns;  // in index order
};

struct JetTableDef {
    QString name;
    std::vector<JetColumnDef> columns;  // in declared order
    std::vector<JetIndexDef> indexes;
    qint64 rowCount = 0;
};

// Forward-only rows of one table; each reader has its own view of the file, so several can be
// open at once.
class JetRows {
public:
    virtual ~JetRows() = default;
    // Moves to the next row; false after the last one. Throws db::Error when the file turns out
    // damaged on the way (a page it lacks, a page libmdb complains of).
    virtual bool next() = 0;
    // The row's values in declared column order: null, bool, qlonglong, double, QString
    // (text, memo, numeric, GUID), QDateTime or QByteArray (binary, OLE object).
    virtual const QVariantList& values() const = 0;
    // The table's columns and indexes; the readers load no column properties (Required,
    // DefaultValue), which JetFile::tableDefinition gives.
    virtual const JetTableDef& definition() const = 0;
};

// An Access/Jet file opened read only through libmdb; nothing is ever written to it. The file is
// checked as a whole before libmdb reads it (JetFileCheck.h) and every libmdb call goes through
// callLibmdb (LibmdbCall.h): a damaged file fails with an error naming it, on the call that finds
// the damage and on every call after.
class JetFile {
public:
    // Throws db::Error when the file is damaged or libmdb cannot open it.
    explicit JetFile(const QString& path);
    ~JetFile();
    JetFile(const JetFile&) = delete;
    JetFile& operator=(const JetFile&) = delete;

    const QString& path() const { return path_; }
    bool isJet3() const;
    QString engineVersion() const;

    // User tables in the file's catalogue order; system tables (MSys...) are left out.
    QStringList userTables() const;
    // The stored spelling of a table (user or system) matched without regard to case; empty when
    // the file has no such table.
    QString tableName(const QString& name) const;

    // Throws db::Error when the file has no such table.
    JetTableDef tableDefinition(const QString& table) const;
    std::unique_ptr<JetRows> rows(const QString& table) const;

    struct Handle;

private:
    QString path_;
    std::unique_ptr<Handle> handle_;
};

}  // namespace qz7::db
