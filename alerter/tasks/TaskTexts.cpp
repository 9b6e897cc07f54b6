/*
 * Converts between stored values, typed texts and numbers, answering an unusable text with nothing
 * instead of an exception.
 */
#include "TaskTexts.h"

#include <limits>

namespace qz7::alerter {

QString text(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

std::optional<qint32> taskIdFromText(const QString& text) {
    const int digitsFrom = text.startsWith(u'-') ? 1 : 0;
    if (text.size() == digitsFrom) return std::nullopt;
    for (int i = digitsFrom; i < text.size(); ++i)
        if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
    bool ok = false;
    // The digit check has already refused "+5" and " 5", which toInt would accept; toInt itself
    // refuses overflow such as 2147483648.
    const qint32 id = text.toInt(&ok, 10);
    if (!ok) return std::nullopt;
    return id;
}

std::optional<qint16> everyMinutes(const QString& text) {
    const QString digits = text.trimmed();
    // At most five digits keeps toInt far from overflow; "000015" is refused for its length.
    if (digits.isEmpty() || digits.size() > 5) return std::nullopt;
    for (const QChar c : digits)
        if (c < u'0' || c > u'9') return std::nullopt;
    const int minutes = digits.toInt();
    if (minutes < 1 || minutes > std::numeric_limits<qint16>::max()) return std::nullopt;
    return qint16(minutes);
}

}  // namespace qz7::alerter
