#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QPaintDevice;

// Window layouts are given in twips (1440 to the inch). These turn them into pixels through the
// logical DPI of the screen the widget is on, so a layout keeps its physical size at any DPI.
namespace qz7::ui {

constexpr int kTwipsPerInch = 1440;

// Rounds to the nearest pixel; negative values round symmetrically.
int twipsToPixels(int twips, int logicalDpi);
int pixelsToTwips(int pixels, int logicalDpi);

int twipsToPixelsX(int twips, const QPaintDevice& device);
int twipsToPixelsY(int twips, const QPaintDevice& device);
int pixelsToTwipsX(int pixels, const QPaintDevice& device);
int pixelsToTwipsY(int pixels, const QPaintDevice& device);

QSize twipsToPixels(QSize twips, const QPaintDevice& device);
QPoint twipsToPixels(QPoint twips, const QPaintDevice& device);
// Left, top, width, height in twips, as a form designer lists them.
QRect twipsRect(int left, int top, int width, int height, const QPaintDevice& device);

}  // namespace qz7::ui
