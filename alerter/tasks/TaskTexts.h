#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace qz7::alerter {

// A task number as the windows hold it in text (the list's selectedID, the editor's Text13):
// decimal digits with an optional '-', within 32 bits. Any other text names no task, so it
// deletes, loads and runs nothing.
std::optional<qint32> taskIdFromText(const QString& text);

// The Every box's text made a whole number of minutes of at least 1: "0", "" and "abc" give "1",
// "7" stays "7", "7.6" gives "8".
QString normalisedEvery(const QString& text);

}  // namespace qz7::alerter
