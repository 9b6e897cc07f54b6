#include "SwfWriter.h"

#include <algorithm>
#include <stdexcept>

#include "SwfBits.h"

namespace qz7::swfchart {

namespace {

constexpr int kShapeId = 1;
constexpr std::size_t kMaxFillStyles = 254;  // DefineShape counts them in one byte; 0xff is an escape

void writeRect(BitWriter& out, int xMin, int xMax, int yMin, int yMax) {
    const int bits = std::max({signedBits(xMin), signedBits(xMax), signedBits(yMin), signedBits(yMax)});
    out.writeUnsigned(static_cast<std::uint32_t>(bits), 5);
    for (int v : {xMin, xMax, yMin, yMax}) out.writeSigned(v, bits);
    out.align();
}

void writeTag(BitWriter& out, int code, const QByteArray& body) {
    if (body.size() < 0x3f) {
        out.writeU16(static_cast<std::uint16_t>((code << 6) | body.size()));
    } else {
        out.writeU16(static_cast<std::uint16_t>((code << 6) | 0x3f));
        out.writeU32(static_cast<std::uint32_t>(body.size()));
    }
    out.writeBytes(body);
}

void writeRgb(BitWriter& out, Rgb colour) {
    out.writeByte(colour.r);
    out.writeByte(colour.g);
    out.writeByte(colour.b);
}

std::vector<Rgb> distinctColours(const std::vector<FilledBox>& boxes) {
    std::vector<Rgb> colours;
    for (const FilledBox& b : boxes)
        if (std::find(colours.begin(), colours.end(), b.colour) == colours.end()) colours.push_back(b.colour);
    if (colours.size() > kMaxFillStyles) throw std::invalid_argument("a chart may use at most 254 colours");
    return colours;
}

// One straight edge along an axis, in the short vertical-or-horizontal form.
void writeAxisEdge(BitWriter& out, bool vertical, int delta) {
    const int bits = std::max(signedBits(delta), 2);
    out.writeUnsigned(1, 1);  // edge record
    out.writeUnsigned(1, 1);  // straight
    out.writeUnsigned(static_cast<std::uint32_t>(bits - 2), 4);
    out.writeUnsigned(0, 1);  // not a general line
    out.writeUnsigned(vertical ? 1 : 0, 1);
    out.writeSigned(delta, bits);
}

// Moves to the box's top left corner and traces it clockwise (on a y-down stage), so its inside
// lies right of every edge: fill style 1.
void writeBoxPath(BitWriter& out, const Box& box, int fillIndex, int fillBits) {
    const int moveBits = std::max(signedBits(box.x), signedBits(box.y));
    out.writeUnsigned(0, 1);  // style change record
    out.writeUnsigned(0, 1);  // no new styles
    out.writeUnsigned(0, 1);  // line style unchanged
    out.writeUnsigned(1, 1);  // fill style 1 follows
    out.writeUnsigned(0, 1);  // fill style 0 unchanged
    out.writeUnsigned(1, 1);  // move to
    out.writeUnsigned(static_cast<std::uint32_t>(moveBits), 5);
    out.writeSigned(box.x, moveBits);
    out.writeSigned(box.y, moveBits);
    out.writeUnsigned(static_cast<std::uint32_t>(fillIndex), fillBits);
    writeAxisEdge(out, false, box.width);
    writeAxisEdge(out, true, box.height);
    writeAxisEdge(out, false, -box.width);
    writeAxisEdge(out, true, -box.height);
}

QByteArray defineShapeBody(const Movie& movie) {
    const std::vector<Rgb> colours = distinctColours(movie.boxes);
    BitWriter out;
    out.writeU16(kShapeId);
    writeRect(out, 0, movie.widthTwips, 0, movie.heightTwips);
    out.writeByte(static_cast<std::uint8_t>(colours.size()));
    for (Rgb c : colours) {
        out.writeByte(0x00);  // solid fill
        writeRgb(out, c);
    }
    out.writeByte(0);  // no line styles
    const int fillBits = unsignedBits(static_cast<std::uint32_t>(colours.size()));
    out.writeUnsigned(static_cast<std::uint32_t>(fillBits), 4);
    out.writeUnsigned(0, 4);  // line-style index bits
    for (const FilledBox& b : movie.boxes) {
        if (b.box.width <= 0 || b.box.height <= 0) continue;
        const auto index = std::find(colours.begin(), colours.end(), b.colour) - colours.begin() + 1;
        writeBoxPath(out, b.box, static_cast<int>(index), fillBits);
    }
    out.writeUnsigned(0, 6);  // end of shape
    return out.bytes();
}

QByteArray placeObjectBody() {
    BitWriter out;
    out.writeByte(0x06);  // has matrix, has character
    out.writeU16(1);      // depth
    out.writeU16(kShapeId);
    out.writeByte(0x00);  // identity matrix: no scale, no rotation, 0-bit translation
    return out.bytes();
}

QByteArray rgbBody(Rgb colour) {
    BitWriter out;
    writeRgb(out, colour);
    return out.bytes();
}

}  // namespace

QByteArray writeSwf(const Movie& movie) {
    if (movie.widthTwips <= 0 || movie.heightTwips <= 0) throw std::invalid_argument("the stage is empty");

    BitWriter body;
    writeRect(body, 0, movie.widthTwips, 0, movie.heightTwips);
    body.writeU16(static_cast<std::uint16_t>(movie.frameRate << 8));  // 8.8 fixed point
    body.writeU16(1);                                                 // frame count
    writeTag(body, kTagSetBackgroundColor, rgbBody(movie.background));
    writeTag(body, kTagDefineShape, defineShapeBody(movie));
    writeTag(body, kTagPlaceObject2, placeObjectBody());
    writeTag(body, kTagShowFrame, {});
    writeTag(body, kTagEnd, {});

    BitWriter file;
    file.writeBytes(QByteArrayLiteral("FWS"));
    file.writeByte(static_cast<std::uint8_t>(movie.version));
    file.writeU32(static_cast<std::uint32_t>(8 + body.bytes().size()));
    file.writeBytes(body.bytes());
    return file.bytes();
}

}  // namespace qz7::swfchart
