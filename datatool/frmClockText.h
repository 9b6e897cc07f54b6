#pragma once

#include <QString>

namespace qz7::datatool {

// The current date and time as the time labels show it.
QString nowText();

}  // namespace qz7::datatool
