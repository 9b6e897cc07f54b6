/*
 * Turns the stored little-endian bytes of a Jet column into a QVariant without libmdb.
 * jetFixedValue checks the byte count against fixedSize once, and the helpers it then calls read
 * without checks of their own. Nothing here keeps state between calls.
 */
#include "JetValue.h"

#include <QUuid>
#include <QtEndian>
#include <cmath>
#include <cstring>

#include "JetFile.h"

namespace qz7::db {

namespace {

constexpr qint64 kMsPerDay = 86400000;

// Reads the bits as an integer to settle the byte order, then copies them, which needs no
// alignment of bytes. The caller guarantees eight bytes.
double doubleAt(const char* bytes) {
    const quint64 bits = qFromLittleEndian<quint64>(bytes);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

float floatAt(const char* bytes) {
    const quint32 bits = qFromLittleEndian<quint32>(bytes);
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// 1.1f is stored as 1.10000002384...; the shortest decimal that gives the same float back is
// what the user typed.
double shortestDouble(float value) {
    // NaN never equals itself, so the round-trip test below could not succeed for it.
    if (!std::isfinite(value)) return value;
    // Six digits suffice for short decimals, as 'g' drops trailing zeros: 1.1f gives "1.1".
    // 16777216 fails at six (16777200) and seven (16777220) and succeeds at eight. Nine digits
    // identify any float, so the fallback needs no test.
    for (int digits = 6; digits < 9; ++digits) {
        const double candidate = QByteArray::number(value, 'g', digits).toDouble();
        if (static_cast<float>(candidate) == value) return candidate;
    }
    return QByteArray::number(value, 'g', 9).toDouble();
}

// Needs 16 bytes. Stored 78 56 34 12 becomes the first group 12345678, while the last eight bytes
// keep their order.
QString guidText(const QByteArray& bytes) {
    // The first three groups are stored little-endian, as QUuid's Windows GUID layout expects.
    const QUuid uuid(qFromLittleEndian<quint32>(bytes.constData()),
                     qFromLittleEndian<quint16>(bytes.constData() + 4),
                     qFromLittleEndian<quint16>(bytes.constData() + 6),
                     static_cast<uchar>(bytes[8]), static_cast<uchar>(bytes[9]),
                     static_cast<uchar>(bytes[10]), static_cast<uchar>(bytes[11]),
                     static_cast<uchar>(bytes[12]), static_cast<uchar>(bytes[13]),
                     static_cast<uchar>(bytes[14]), static_cast<uchar>(bytes[15]));
    return uuid.toString(QUuid::WithBraces).toUpper();
}

// The bytes a type needs, or 0 for a type that is not decoded by size.
int fixedSize(int jetType) {
    switch (jetType) {
        case jet::kByte:
            return 1;
        case jet::kInteger:
            return 2;
        case jet::kLong:
        case jet::kComplex:
        case jet::kSingle:
            return 4;
        case jet::kCurrency:
        case jet::kDouble:
        case jet::kDateTime:
            return 8;
        case jet::kGuid:
            return 16;
        default:
            return 0;
    }
}

}  // namespace

QDateTime jetDateTime(double days) {
    // The limit leaves room for 9999-12-31, day 2958465, and keeps the cast to whole days in
    // range. NaN would pass the comparison, hence the separate test.
    if (!std::isfinite(days) || std::fabs(days) > 3e6) return QDateTime();
    // Truncates towards zero, not down: -2.75 gives day -2 and 0.75 of a day, which is 1899-12-28
    // 18:00.
    const double whole = std::trunc(days);
    qint64 ms = std::llround(std::fabs(days - whole) * kMsPerDay);
    QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(whole));
    // 1.9999999999 rounds to 86400000 ms. QTime would wrap that to 00:00 of the same day, one day
    // early.
    if (ms >= kMsPerDay) {  // rounding reached the next midnight
        date = date.addDays(1);
        ms -= kMsPerDay;
    }
    return QDateTime(date, QTime(0, 0).addMSecs(static_cast<int>(ms)));
}

QVariant jetFixedValue(int jetType, const QByteArray& bytes) {
    // Binary has no fixed size, so it must return before the size check turns it into null.
    if (jetType == jet::kBinary) return bytes;
    const int size = fixedSize(jetType);
    if (size == 0 || bytes.size() < size) return QVariant();
    const char* data = bytes.constData();
    switch (jetType) {
        case jet::kByte:
            // Byte is unsigned: 0xFF is 255, not -1.
            return QVariant(static_cast<qlonglong>(static_cast<uchar>(data[0])));
        case jet::kInteger:
            return QVariant(static_cast<qlonglong>(qFromLittleEndian<qint16>(data)));
        case jet::kLong:
        case jet::kComplex:
            return QVariant(static_cast<qlonglong>(qFromLittleEndian<qint32>(data)));
        case jet::kCurrency:
            // A stored 12345 is 1.2345.
            return QVariant(static_cast<double>(qFromLittleEndian<qint64>(data)) / 10000.0);
        case jet::kSingle:
            return QVariant(shortestDouble(floatAt(data)));
        case jet::kDouble:
            return QVariant(doubleAt(data));
        case jet::kDateTime:
            return QVariant(jetDateTime(doubleAt(data)));
        case jet::kGuid:
            return QVariant(guidText(bytes));
        default:
            return QVariant();
    }
}

}  // namespace qz7::db
