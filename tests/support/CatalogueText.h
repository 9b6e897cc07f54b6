#pragma once

#include <QStringList>
#include <QVariant>

#include "catalogue/SchemaCatalogue.h"

namespace qz7::test {

// Short texts of catalogue parts, so one comparison shows a whole key or index list.
// A key: "type name related(column=relatedColumn,...)", e.g. "2 fk_cust_zone
// Zone(CustZone=ZoneCode)".
QString keyText(const catalogue::Key& key);
QStringList keyTexts(const catalogue::Entry& entry);
// An index: "name[ pk][ unique](columns)", e.g. "pk_zone pk unique(ZoneCode)".
QStringList indexTexts(const catalogue::Entry& entry);
QStringList columnNames(const catalogue::Entry& entry);
// A value with its type, so 100 and "100" differ: "qlonglong 100", "QString N/A".
QString valueText(const QVariant& value);

}  // namespace qz7::test
