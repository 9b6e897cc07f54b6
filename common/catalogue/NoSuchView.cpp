/*
 * Puts the view's name into the message and returns the error without throwing.
 */
#include "NoSuchView.h"

namespace qz7::catalogue {

db::Error noSuchView(const QString& view, const QString& source) {
    return db::Error(db::errc::kNoSuchView,
                     QStringLiteral("The database has no view named \"%1\".").arg(view), source);
}

}  // namespace qz7::catalogue
