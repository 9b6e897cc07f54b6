#pragma once

#include <QString>
#include <vector>

#include "SwfMovie.h"

// The six chart documents of the dashboard, each titled with its button's caption and drawn in
// colours of its own, so a screen grab tells at once which one is shown.
namespace qz7::swfchart {

enum class ChartKind {
    Columns,  // upright bars, one group per category
    Ranking,  // lying bars, largest first
};

struct ChartDocument {
    QString fileName;
    QString caption;
    ChartKind kind = ChartKind::Columns;
    Rgb background;
    Rgb plot;                             // the panel behind the bars
    std::vector<Rgb> series;              // one colour per series
    std::vector<std::vector<int>> values; // per category, one value per series
};

const std::vector<ChartDocument>& dashboardCharts();

}  // namespace qz7::swfchart
