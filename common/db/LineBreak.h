#pragma once

#include "sqltext/LineBreak.h"

namespace qz7::db {

using sqltext::kCrLf;

}  // namespace qz7::db
