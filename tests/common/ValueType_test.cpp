#include <gtest/gtest.h>

#include <QDateTime>

#include "db/ValueType.h"

using namespace qz7;
using db::ValueType;

namespace {

// One mapping serves values (rows, parameters) and the column types a Qt driver reports; the
// two must agree, or a column's type would contradict its own values.
TEST(ValueType, ValuesAndTheirQtTypesMapAlike) {
    struct Case {
        QVariant value;
        ValueType type;
    };
    const Case cases[] = {
        {QVariant(true), ValueType::Integer},
        {QVariant(int(-3)), ValueType::Integer},
        {QVariant(uint(3)), ValueType::Integer},
        {QVariant(qlonglong(1) << 40), ValueType::Integer},
        {QVariant(qulonglong(1) << 40), ValueType::Integer},
        {QVariant::fromValue(short(-2)), ValueType::Integer},
        {QVariant::fromValue(ushort(2)), ValueType::Integer},
        {QVariant::fromValue(long(-5)), ValueType::Integer},
        {QVariant::fromValue(ulong(5)), ValueType::Integer},
        {QVariant(2.5), ValueType::Double},
        {QVariant(2.5f), ValueType::Double},
        {QVariant(QDateTime(QDate(2024, 2, 29), QTime(23, 59))), ValueType::DateTime},
        {QVariant(QDate(1899, 12, 30)), ValueType::DateTime},
        {QVariant(QTime(12, 0)), ValueType::DateTime},
        {QVariant(QByteArray("\x00\x01", 2)), ValueType::Binary},
        {QVariant(QStringLiteral("text")), ValueType::Text},
        {QVariant(QChar(u'x')), ValueType::Text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.metaType().name());
        EXPECT_EQ(db::valueTypeOf(c.value), c.type);
        EXPECT_EQ(db::valueTypeOf(c.value.metaType()), c.type);
    }
}

// A null of any type is Null as a value; as a column type only the unknown type is.
TEST(ValueType, NullsAndUnknownTypesAreNull) {
    EXPECT_EQ(db::valueTypeOf(QVariant()), ValueType::Null);
    EXPECT_EQ(db::valueTypeOf(QVariant(QMetaType::fromType<qlonglong>())), ValueType::Null);
    EXPECT_EQ(db::valueTypeOf(QVariant(QMetaType::fromType<QDateTime>())), ValueType::Null);
    EXPECT_EQ(db::valueTypeOf(QMetaType()), ValueType::Null);
    EXPECT_EQ(db::valueTypeOf(QMetaType::fromType<qlonglong>()), ValueType::Integer);
}

}  // namespace
