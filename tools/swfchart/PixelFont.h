#pragma once

#include <QString>
#include <vector>

// A small 5 by 8 pixel font, so chart titles are drawn as plain filled boxes and a document
// needs no font tag. Rows 0 to 6 hold capitals and digits; row 7 takes descenders.
namespace qz7::swfchart {

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 8;
constexpr int kGlyphAdvance = 6;  // one blank column between letters

// Horizontal runs of lit pixels of one line of text, in font pixels from its top left corner.
struct PixelRun {
    int column = 0, row = 0, length = 0;
};

// Letters, digits and a few marks; any other character is left blank.
std::vector<PixelRun> textRuns(const QString& text);
int textWidth(const QString& text);

}  // namespace qz7::swfchart
