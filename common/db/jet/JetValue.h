#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QVariant>

namespace qz7::db {

// Values of Jet's fixed-size column types decoded from their stored bytes. libmdb's own text
// forms lose dates before 1900, the year 9999, and the digits of currency and single values, so
// these are read from the bytes themselves.

// A Jet date: days since 1899-12-30 with the time of day as the fraction. Before that day the
// whole days count backwards while the fraction still counts forwards (-1.25 is 1899-12-29 06:00).
// The result is rounded to the millisecond; an invalid QDateTime when out of range.
QDateTime jetDateTime(double days);

// The value of a column of the given Jet type (jet::k... of JetFile.h) from its bytes: bool for
// Boolean is not decoded here (Jet keeps it in the row's null mask); Byte, Integer, Long and
// Complex as qlonglong; Currency (8-byte integer in ten-thousandths) and Double as double; Single
// as the shortest double that reads back as the same float; DateTime as QDateTime; GUID as
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"; Binary as QByteArray. A null QVariant for any other
// type or when the bytes are too few.
QVariant jetFixedValue(int jetType, const QByteArray& bytes);

}  // namespace qz7::db
