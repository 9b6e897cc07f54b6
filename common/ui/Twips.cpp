/*
 * Converts lengths between twips and pixels; the device overloads pick the horizontal or vertical
 * logical DPI and pass it to the plain functions. Points, sizes and rectangles are converted and
 * rounded one coordinate at a time.
 */
#include "ui/Twips.h"

#include <QPaintDevice>
#include <cmath>

namespace qz7::ui {

int twipsToPixels(int twips, int logicalDpi) {
    // The product is formed in double, so it cannot overflow int. At 96 DPI, 375 twips give 375 *
    // 96 / 1440 = 25 pixels.
    return static_cast<int>(std::lround(static_cast<double>(twips) * logicalDpi / kTwipsPerInch));
}

int pixelsToTwips(int pixels, int logicalDpi) {
    if (logicalDpi <= 0) return 0;
    return static_cast<int>(std::lround(static_cast<double>(pixels) * kTwipsPerInch / logicalDpi));
}

int twipsToPixelsX(int twips, const QPaintDevice& device) {
    return twipsToPixels(twips, device.logicalDpiX());
}

int twipsToPixelsY(int twips, const QPaintDevice& device) {
    return twipsToPixels(twips, device.logicalDpiY());
}

int pixelsToTwipsX(int pixels, const QPaintDevice& device) {
    return pixelsToTwips(pixels, device.logicalDpiX());
}

int pixelsToTwipsY(int pixels, const QPaintDevice& device) {
    return pixelsToTwips(pixels, device.logicalDpiY());
}

QSize twipsToPixels(QSize twips, const QPaintDevice& device) {
    return {twipsToPixelsX(twips.width(), device), twipsToPixelsY(twips.height(), device)};
}

QPoint twipsToPixels(QPoint twips, const QPaintDevice& device) {
    return {twipsToPixelsX(twips.x(), device), twipsToPixelsY(twips.y(), device)};
}

QRect twipsRect(int left, int top, int width, int height, const QPaintDevice& device) {
    // Position and size round separately: at 96 DPI, left 7 and width 7 both give 0, although 14
    // twips give 1.
    return {twipsToPixels(QPoint(left, top), device), twipsToPixels(QSize(width, height), device)};
}

}  // namespace qz7::ui
