#pragma once

#include <QByteArray>
#include <cstdint>
#include <vector>

// A one-frame Flash movie made of filled rectangles: what a chart document needs.
namespace qz7::swfchart {

constexpr int kTwipsPerPixel = 20;

// Tag codes this tool writes.
enum TagCode : int {
    kTagEnd = 0,
    kTagShowFrame = 1,
    kTagDefineShape = 2,
    kTagSetBackgroundColor = 9,
    kTagPlaceObject2 = 26,
};

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
};

// Left, top, width and height in twips; y grows downwards as on the stage.
struct Box {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Box& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

struct FilledBox {
    Box box;
    Rgb colour;
    bool operator==(const FilledBox& o) const { return box == o.box && colour == o.colour; }
};

struct Movie {
    int version = 10;
    int widthTwips = 0;
    int heightTwips = 0;
    int frameRate = 12;
    Rgb background;
    std::vector<FilledBox> boxes;  // drawn in order, later ones on top
};

}  // namespace qz7::swfchart
