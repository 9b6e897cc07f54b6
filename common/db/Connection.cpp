#include "Connection.h"

#include <QDateTime>

namespace qz7::db {

ValueType valueTypeOf(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return ValueType::Null;
    switch (value.typeId()) {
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

int Cursor::columnIndex(const QString& name) const {
    for (int i = 0; i < columnCount(); ++i)
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    throw Error(errc::kNoSuchColumn, QStringLiteral("The result has no column named \"%1\".").arg(name),
                QStringLiteral("Cursor"));
}

QStringList Cursor::columnNames() const {
    QStringList names;
    for (int i = 0; i < columnCount(); ++i) names << columnName(i);
    return names;
}

QString Connection::quoteIdentifier(const QString& name) const {
    QString escaped = name;
    escaped.replace(u'"', QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

QVariant Connection::scalar(const QString& sql, const Params& params) {
    auto cursor = query(sql, params);
    if (!cursor->next() || cursor->columnCount() == 0) return QVariant();
    return cursor->value(0);
}

std::vector<Row> Connection::rows(const QString& sql, const Params& params) {
    std::vector<Row> result;
    auto cursor = query(sql, params);
    while (cursor->next()) {
        Row row;
        row.reserve(cursor->columnCount());
        for (int i = 0; i < cursor->columnCount(); ++i) row << cursor->value(i);
        result.push_back(std::move(row));
    }
    return result;
}

Transaction::~Transaction() {
    if (done_) return;
    try {
        connection_.rollback();
    } catch (...) {
        // A rollback that fails while another error unwinds must not replace that error.
    }
}

void Transaction::commit() {
    connection_.commit();
    done_ = true;
}

}  // namespace qz7::db
