#pragma once

#include "DashboardCharts.h"
#include "SwfMovie.h"

namespace qz7::swfchart {

// Stage of every chart document, in pixels.
constexpr int kStageWidth = 800;
constexpr int kStageHeight = 500;

// The chart as boxes on its stage: the title in the font's pixels, the plot panel, grid lines,
// axes and one bar per value.
Movie chartMovie(const ChartDocument& chart);

}  // namespace qz7::swfchart
