#pragma once

#include "sqltext/LineBreak.h"

namespace qz7::db {

using sqltext::kCrLf;
using sqltext::withCrLf;

}  // namespace qz7::db
