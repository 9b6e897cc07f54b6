/*
 * Supplies the dashboard's charts as fixed data. The list is built on the first call and shared by
 * later ones, so callers get a reference that stays valid while the program runs normally.
 */
#include "DashboardCharts.h"

namespace qz7::swfchart {

const std::vector<ChartDocument>& dashboardCharts() {
    // The entries are filled by position, so their order must follow the members of ChartDocument:
    // file name, caption, kind, background, panel colour, series colours, values. Each inner value
    // list is one category and needs as many numbers as there are series colours, as in {820, 760}
    // for two series.
    static const std::vector<ChartDocument> charts{
        {QStringLiteral("FIS.swf"), QStringLiteral("Financial Income Statement"), ChartKind::Columns,
         {0x12, 0x34, 0x56}, {0x1b, 0x45, 0x70}, {{0xf2, 0xa5, 0x41}, {0xe4, 0x57, 0x2e}},
         {{820, 760}, {540, 515}, {280, 245}, {190, 176}, {60, 52}, {150, 121}}},
        {QStringLiteral("BS.swf"), QStringLiteral("Balance Sheet"), ChartKind::Columns,
         {0x2e, 0x1a, 0x47}, {0x3d, 0x26, 0x5e}, {{0x5b, 0xc0, 0xbe}, {0xf2, 0x5f, 0x5c}},
         {{640, 590}, {410, 455}, {230, 135}, {380, 320}}},
        {QStringLiteral("SaleTrend.swf"), QStringLiteral("Sale Trend"), ChartKind::Columns,
         {0x0b, 0x3d, 0x2e}, {0x11, 0x50, 0x3d}, {{0x9b, 0xe5, 0x64}},
         {{310}, {290}, {350}, {370}, {340}, {420}, {460}, {440}, {510}, {560}, {530}, {620}}},
        {QStringLiteral("PFB.swf"), QStringLiteral("PFB"), ChartKind::Columns,
         {0x4a, 0x1c, 0x1c}, {0x5e, 0x26, 0x26}, {{0xff, 0xd1, 0x66}, {0x06, 0xd6, 0xa0}},
         {{450, 400}, {380, 420}, {300, 260}, {520, 470}, {270, 330}}},
        {QStringLiteral("SupplyChain.swf"), QStringLiteral("Supply Chain"), ChartKind::Columns,
         {0x1c, 0x25, 0x41}, {0x26, 0x31, 0x55}, {{0x3a, 0x86, 0xff}, {0xff, 0x00, 0x6e}},
         {{96, 88}, {91, 94}, {84, 79}, {98, 95}, {89, 83}, {93, 90}}},
        {QStringLiteral("Top10.swf"), QStringLiteral("Top 10"), ChartKind::Ranking,
         {0x3b, 0x2f, 0x2f}, {0x4d, 0x3d, 0x3d}, {{0xf4, 0xa2, 0x59}},
         {{980}, {870}, {790}, {720}, {660}, {610}, {540}, {480}, {430}, {390}}},
    };
    return charts;
}

}  // namespace qz7::swfchart
