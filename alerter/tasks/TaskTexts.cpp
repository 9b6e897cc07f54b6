#include "TaskTexts.h"

#include "runtime/SharedUtility.h"

namespace qz7::alerter {

std::optional<qint32> taskIdFromText(const QString& text) {
    const int digitsFrom = text.startsWith(u'-') ? 1 : 0;
    if (text.size() == digitsFrom) return std::nullopt;
    for (int i = digitsFrom; i < text.size(); ++i)
        if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
    bool ok = false;
    const qint32 id = text.toInt(&ok, 10);
    if (!ok) return std::nullopt;
    return id;
}

QString normalisedEvery(const QString& text) {
    const qint16 minutes = runtime::SharedUtility::ToShortNumber(text, true);
    return minutes < 1 ? QStringLiteral("1") : QString::number(minutes);
}

}  // namespace qz7::alerter
