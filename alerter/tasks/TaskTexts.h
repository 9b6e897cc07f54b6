#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <optional>

namespace qz7::alerter {

// A stored value as a box or a column shows it: NULL is empty text.
QString text(const QVariant& value);

// A task number as the windows hold it in text (the list's selectedID, the editor's Text13):
// decimal digits with an optional '-', within 32 bits. Any other text names no task, so it
// deletes, loads and runs nothing.
std::optional<qint32> taskIdFromText(const QString& text);

// The Every box's minutes: a whole number from 1 to 32767 (the column's 16-bit range), blanks
// around it allowed. Nothing for any other text ("0", "", "x", "7.5"), which a save refuses.
std::optional<qint16> everyMinutes(const QString& text);

}  // namespace qz7::alerter
