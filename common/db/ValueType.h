#pragma once

#include <QMetaType>
#include <QVariant>

namespace qz7::db {

// Values travel as QVariant: null (an invalid or null QVariant), integer (qlonglong), double,
// text (QString), date-time (QDateTime) and binary (QByteArray).
enum class ValueType { Null, Integer, Double, Text, DateTime, Binary };

// The kind of value a Qt type carries; an unknown type (a column a driver cannot type) is Null,
// every type not listed here is Text.
ValueType valueTypeOf(QMetaType type);
ValueType valueTypeOf(const QVariant& value);

}  // namespace qz7::db
