#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

#include "StoreSchema.h"
#include "db/Connection.h"

namespace qz7::store {

// Which copy of a store a group of sample rows belongs to. The delivered copies and the stores in
// use share most rows; each also holds some the other lacks, so a system-data update has work to
// do.
enum class SampleCopy { Both, InUse, Delivered };

struct SampleRows {
    QString table;
    QStringList columns;
    std::vector<QVariantList> rows;
    SampleCopy copy = SampleCopy::Both;
};

// A NULL value in the sample rows.
inline const QVariant Null;

// Column names written as one text separated by blanks.
QStringList columnList(const char* names);

// Whether sample content marked for `copy` belongs in the delivered copy or in the copy in use.
bool belongsToCopy(SampleCopy copy, bool delivered);

// Inserts the rows that belong to the given copy, every value bound as a parameter.
void insertSampleRows(db::Connection& store, const std::vector<SampleRows>& groups, bool delivered);

// Fills a freshly created store with sample content for its role: sample rows in its tables and,
// in the system databases, the sample ERP business tables. Task passwords are enciphered with
// storePassword; `now` places the alert tasks' last runs.
void addSampleData(db::Connection& store, const StoreRole& role, const QString& storePassword,
                   const QDateTime& now);

}  // namespace qz7::store
