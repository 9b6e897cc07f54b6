/*
 * Lays a chart document out as coloured boxes in twips, using integer arithmetic throughout. The
 * frame and the bars both take their position from the same plot rectangle, while the title is
 * centred on the stage. Later boxes cover earlier ones, so the order of calls in chartMovie is
 * also the stacking order: panel, grid, axes, bars, title.
 */
#include "ChartDrawing.h"

#include <algorithm>

#include "PixelFont.h"

namespace qz7::swfchart {

namespace {

constexpr int px = kTwipsPerPixel;
constexpr Rgb kTitleColour{0xf5, 0xf5, 0xf5};
constexpr Rgb kAxisColour{0xc8, 0xc8, 0xc8};
constexpr int kTitleScale = 4;  // stage pixels per font pixel
constexpr int kTitleTop = 24;
// In pixels the plot is 700 by 364 and starts at (60, 96), which leaves 40 pixels free on the
// right and at the bottom.
constexpr Box kPlot{60 * px, 96 * px, (kStageWidth - 100) * px, (kStageHeight - 136) * px};
constexpr int kGridLines = 4;

// percentOfB must lie in 0 to 100 for the result to fit a byte. Mixing 27 with 200 at 25 percent
// gives 27 + 173 * 25 / 100 = 70.
Rgb blend(Rgb a, Rgb b, int percentOfB) {
    auto mix = [&](int x, int y) { return static_cast<std::uint8_t>(x + (y - x) * percentOfB / 100); };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
}

void addTitle(Movie& movie, const QString& caption) {
    // Centres the title: a text 60 font pixels wide takes 240 stage pixels and starts at 280.
    const int left = (kStageWidth - textWidth(caption) * kTitleScale) / 2;
    for (const PixelRun& run : textRuns(caption)) {
        movie.boxes.push_back({{(left + run.column * kTitleScale) * px, (kTitleTop + run.row * kTitleScale) * px,
                                run.length * kTitleScale * px, kTitleScale * px},
                               kTitleColour});
    }
}

int largestValue(const ChartDocument& chart) {
    // Starting at 1 keeps the division in addBars valid when the chart has no values or only
    // zeros.
    int largest = 1;
    for (const auto& category : chart.values)
        for (int v : category) largest = std::max(largest, v);
    return largest;
}

// Grid lines across the value axis, then the two axes on top of them.
void addFrame(Movie& movie, const ChartDocument& chart) {
    movie.boxes.push_back({kPlot, chart.plot});
    const Rgb grid = blend(chart.plot, kAxisColour, 25);
    // Dividing by kGridLines + 1 puts the lines at one to four fifths of the plot; its two ends
    // get none.
    for (int i = 1; i <= kGridLines; ++i) {
        if (chart.kind == ChartKind::Columns) {
            const int y = kPlot.y + kPlot.height - kPlot.height * i / (kGridLines + 1);
            movie.boxes.push_back({{kPlot.x, y, kPlot.width, px}, grid});
        } else {
            const int x = kPlot.x + kPlot.width * i / (kGridLines + 1);
            movie.boxes.push_back({{x, kPlot.y, px, kPlot.height}, grid});
        }
    }
    // Both axes lie just outside the panel, and both cover the corner where they meet, so no gap
    // shows there.
    movie.boxes.push_back({{kPlot.x - 2 * px, kPlot.y, 2 * px, kPlot.height + 2 * px}, kAxisColour});
    movie.boxes.push_back({{kPlot.x - 2 * px, kPlot.y + kPlot.height, kPlot.width + 2 * px, 2 * px}, kAxisColour});
}

// Each category gets an equal slot along the category axis; its bars share 70% of the slot.
void addBars(Movie& movie, const ChartDocument& chart) {
    const int categories = static_cast<int>(chart.values.size());
    const int largest = largestValue(chart);
    const bool upright = chart.kind == ChartKind::Columns;
    const int slot = (upright ? kPlot.width : kPlot.height) / std::max(categories, 1);
    // The largest value reaches nine tenths of the plot, so its bar stays clear of the far edge.
    const int reach = (upright ? kPlot.height : kPlot.width) * 9 / 10;
    for (int c = 0; c < categories; ++c) {
        const auto& values = chart.values[c];
        const int count = static_cast<int>(values.size());
        // With six categories of two values the slot is 14000 / 6 = 2333 twips, each bar 816
        // thick, and the group starts 349 into its slot.
        const int thickness = slot * 7 / 10 / std::max(count, 1);
        const int start = c * slot + slot * 15 / 100;
        for (int s = 0; s < count; ++s) {
            // Multiplying before dividing keeps the precision, but reach * value must fit an int:
            // for lying bars that allows values up to about 170,000.
            const int length = reach * values[s] / largest;
            const int along = start + s * thickness;
            // y grows downwards, so an upright bar's top is the baseline minus its length.
            const Box box = upright ? Box{kPlot.x + along, kPlot.y + kPlot.height - length, thickness, length}
                                    : Box{kPlot.x, kPlot.y + along, length, thickness};
            // Colours repeat when a category has more values than there are colours; series must
            // not be empty, or the modulo divides by zero.
            movie.boxes.push_back({box, chart.series[s % chart.series.size()]});
        }
    }
}

}  // namespace

Movie chartMovie(const ChartDocument& chart) {
    Movie movie;
    movie.widthTwips = kStageWidth * px;
    movie.heightTwips = kStageHeight * px;
    movie.background = chart.background;
    addFrame(movie, chart);
    addBars(movie, chart);
    addTitle(movie, chart.caption);
    return movie;
}

}  // namespace qz7::swfchart
