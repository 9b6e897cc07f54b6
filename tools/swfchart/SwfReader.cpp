/*
 * Parses an uncompressed SWF file in two stages. readSwf checks the header and splits the rest
 * into tags without looking into their bodies; readShapeBoxes then takes one DefineShape tag and
 * follows its edge records, with PathTracker turning each closed path into a box. Curves, line
 * styles and fills other than solid ones are rejected, and trouble of this kind is thrown as
 * std::runtime_error.
 */
#include "SwfReader.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "SwfBits.h"

namespace qz7::swfchart {

namespace {

// The fields come as xMin, xMax, yMin, yMax, all of the width given in the first five bits. They
// must be read in that order, hence the separate statements; 0, 16000, 0, 10000 becomes a box of
// 16000 by 10000 at the origin.
Box readRect(BitReader& in) {
    const int bits = static_cast<int>(in.readUnsigned(5));
    const int xMin = in.readSigned(bits);
    const int xMax = in.readSigned(bits);
    const int yMin = in.readSigned(bits);
    const int yMax = in.readSigned(bits);
    in.align();
    return {xMin, yMin, xMax - xMin, yMax - yMin};
}

Rgb readRgb(BitReader& in) {
    Rgb c;
    c.r = in.readByte();
    c.g = in.readByte();
    c.b = in.readByte();
    return c;
}

// Collects the corners of one subpath and turns them into its bounding box once it closes.
struct PathTracker {
    int startX = 0, startY = 0, x = 0, y = 0;
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    // True once an edge has been drawn since the last move; a move alone leaves nothing to close.
    bool open = false;

    // Shrinks the bounds to the new point, so corners of the previous subpath do not leak into the
    // next box.
    void moveTo(int nx, int ny) {
        if (open && (x != startX || y != startY)) throw std::runtime_error("a shape path does not close");
        startX = x = minX = maxX = nx;
        startY = y = minY = maxY = ny;
        open = false;
    }
    void lineBy(int dx, int dy) {
        x += dx;
        y += dy;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
        open = true;
    }
    bool closed() const { return open && x == startX && y == startY; }
    // Equals the path itself when that is an axis-aligned rectangle, whichever way round it was
    // traced.
    Box box() const { return {minX, minY, maxX - minX, maxY - minY}; }
};

}  // namespace

SwfFile readSwf(const QByteArray& bytes) {
    if (bytes.size() < 8) throw std::runtime_error("shorter than an SWF header");
    SwfFile file;
    BitReader in(bytes);
    file.signature = in.readBytes(3);
    if (file.signature != "FWS") throw std::runtime_error("not an uncompressed SWF file (signature " + file.signature.toStdString() + ")");
    file.version = in.readByte();
    file.declaredLength = in.readU32();
    // The declared length counts the whole file, header included.
    if (file.declaredLength != static_cast<quint32>(bytes.size()))
        throw std::runtime_error("the header gives " + std::to_string(file.declaredLength) + " bytes, the file has " +
                                 std::to_string(bytes.size()));
    file.frame = readRect(in);
    // 8.8 fixed point: 12 frames per second is stored as 3072, and 3072 / 256 = 12.
    file.frameRate = in.readU16() / 256.0;
    file.frameCount = in.readU16();
    for (;;) {
        if (in.atEnd()) throw std::runtime_error("the tags end without an End tag");
        const std::uint16_t head = in.readU16();
        SwfTag tag;
        // The low six bits hold the length and the rest the code: 579 is 9 * 64 + 3, so tag 9 with
        // a body of 3 bytes.
        tag.code = head >> 6;
        int length = head & 0x3f;
        // 63 marks a long tag whose real length follows in 32 bits. One too large for an int turns
        // negative here, and readBytes refuses it.
        if (length == 0x3f) length = static_cast<int>(in.readU32());
        tag.body = in.readBytes(length);
        file.tags.push_back(tag);
        if (tag.code == kTagEnd) break;
    }
    if (!in.atEnd()) throw std::runtime_error("bytes follow the End tag");
    return file;
}

std::vector<FilledBox> readShapeBoxes(const SwfTag& defineShape) {
    if (defineShape.code != kTagDefineShape) throw std::runtime_error("not a DefineShape tag");
    BitReader in(defineShape.body);
    in.readU16();  // shape id
    // The id and bounds are not used, but must be read to reach the fill styles.
    readRect(in);  // bounds
    std::vector<Rgb> fills(in.readByte());
    for (Rgb& fill : fills) {
        if (in.readByte() != 0x00) throw std::runtime_error("only solid fills are expected");
        fill = readRgb(in);
    }
    if (in.readByte() != 0) throw std::runtime_error("no line styles are expected");
    // These widths apply to the style indices in every style change record that follows.
    const int fillBits = static_cast<int>(in.readUnsigned(4));
    const int lineBits = static_cast<int>(in.readUnsigned(4));

    std::vector<FilledBox> boxes;
    PathTracker path;
    // The chosen fill stays in force for later paths until a record changes it.
    int fill = 0;
    // Stores the path drawn so far, if there is one. Clearing open keeps the same path from being
    // added twice. Fill indices count from 1, with 0 meaning no fill, hence fill - 1.
    auto finishPath = [&] {
        if (!path.open) return;
        if (!path.closed()) throw std::runtime_error("a shape path does not close");
        if (fill < 1 || fill > static_cast<int>(fills.size())) throw std::runtime_error("a path has no fill");
        boxes.push_back({path.box(), fills[fill - 1]});
        path.open = false;
    };
    for (;;) {
        if (in.readUnsigned(1) == 0) {  // style change or end
            const std::uint32_t flags = in.readUnsigned(5);
            // Five zero flags after the zero type bit end the shape.
            if (flags == 0) break;
            if (flags & 0x10) throw std::runtime_error("new styles inside a shape are not expected");
            // Must come before the new fill index is read, or the finished box would get the
            // colour of the next path.
            finishPath();
            if (flags & 0x01) {
                const int moveBits = static_cast<int>(in.readUnsigned(5));
                const int x = in.readSigned(moveBits);
                const int y = in.readSigned(moveBits);
                path.moveTo(x, y);
            }
            // Fill style 0 and the line style are read only to move past their bits; the fields
            // follow in the order move, fill 0, fill 1, line.
            if (flags & 0x02) in.readUnsigned(fillBits);  // fill style 0
            if (flags & 0x04) fill = static_cast<int>(in.readUnsigned(fillBits));
            if (flags & 0x08) in.readUnsigned(lineBits);
            continue;
        }
        if (in.readUnsigned(1) == 0) throw std::runtime_error("curved edges are not expected");
        // The stored width is two less than the real one: an edge of 20 twips needs 6 bits and is
        // stored with a 4.
        const int bits = static_cast<int>(in.readUnsigned(4)) + 2;
        if (in.readUnsigned(1) == 1) {
            // Read before the call, since C++ does not fix the order in which arguments are
            // evaluated.
            const int dx = in.readSigned(bits);
            path.lineBy(dx, in.readSigned(bits));
        } else if (in.readUnsigned(1) == 1) {
            path.lineBy(0, in.readSigned(bits));
        } else {
            path.lineBy(in.readSigned(bits), 0);
        }
    }
    // The end record leaves the loop before finishPath is reached there, so the last path is
    // stored here.
    finishPath();
    return boxes;
}

}  // namespace qz7::swfchart
