#pragma once

#include "sqltext/Quoting.h"

namespace qz7::db {

using sqltext::textLiteral;

}  // namespace qz7::db
