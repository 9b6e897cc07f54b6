#pragma once

#include <QString>

#include "db/Error.h"

namespace qz7::catalogue {

// The error every catalogue reader raises for a view it does not have, naming the view; source
// names the database.
db::Error noSuchView(const QString& view, const QString& source);

}  // namespace qz7::catalogue
