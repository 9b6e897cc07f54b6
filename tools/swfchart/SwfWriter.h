#pragma once

#include "SwfMovie.h"

namespace qz7::swfchart {

// The movie as an uncompressed SWF file: FWS header, SetBackgroundColor, one DefineShape holding
// every box, PlaceObject2, ShowFrame, End. Throws std::invalid_argument for an empty stage or more
// colours than one shape's fill-style table holds (254).
QByteArray writeSwf(const Movie& movie);

}  // namespace qz7::swfchart
