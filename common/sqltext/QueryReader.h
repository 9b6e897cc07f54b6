#pragma once

#include <QString>

#include "QueryTree.h"

namespace qz7::sqltext {

// Reads a query written in `dialect` into a tree. Any text ends in a tree or, when the text is no
// query the model can hold, in a tree whose `reason` says why; reading takes time linear in the
// text's length and never nests deeper than a fixed bound.
QueryTree readQuery(const QString& text, SqlDialect dialect);

}  // namespace qz7::sqltext
