/*
 * Quotes texts and names by doubling the closing mark inside them, so that it cannot end them
 * early.
 */
#include "Quoting.h"

#include <QRegularExpression>

namespace qz7::sqltext {

QString textLiteral(const QString& text) {
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

bool isPlainNumber(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
    return number.match(text).hasMatch();
}

QString delimitedName(const QString& name, QChar open) {
    // After "[" only "]" is doubled: a[b]c becomes [a[b]]c].
    const QChar close = open == u'[' ? QChar(u']') : open;
    return open + QString(name).replace(close, QString(2, close)) + close;
}

}  // namespace qz7::sqltext
