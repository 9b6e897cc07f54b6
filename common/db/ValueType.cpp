/*
 * Sorts Qt's value types into the six kinds used here. The overload for a value settles null
 * first, then leaves the choice to the overload for its type.
 */
#include "ValueType.h"

namespace qz7::db {

ValueType valueTypeOf(QMetaType type) {
    switch (type.id()) {
        case QMetaType::UnknownType:
            return ValueType::Null;
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
            return ValueType::Integer;
        case QMetaType::Double:
        case QMetaType::Float:
            return ValueType::Double;
        case QMetaType::QDateTime:
        case QMetaType::QDate:
        case QMetaType::QTime:
            return ValueType::DateTime;
        case QMetaType::QByteArray:
            return ValueType::Binary;
        default:
            return ValueType::Text;
    }
}

// The null test has to come before the type lookup: a null QString still has the type QString and
// would otherwise count as Text.
ValueType valueTypeOf(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return ValueType::Null;
    return valueTypeOf(value.metaType());
}

}  // namespace qz7::db
