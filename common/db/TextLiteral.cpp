/*
 * Turns a text into a quoted SQL literal: it's becomes 'it''s'.
 */
#include "TextLiteral.h"

namespace qz7::db {

QString textLiteral(const QString& text) {
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

}  // namespace qz7::db
