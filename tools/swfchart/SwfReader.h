#pragma once

#include <QByteArray>
#include <vector>

#include "SwfMovie.h"

// Reads back uncompressed SWF files: the header, the tag list and the rectangles of the shapes
// this tool writes. Damage (wrong signature, a length that disagrees with the file, a tag running
// past the end, no End tag, bytes after End, an open path) throws std::runtime_error.
namespace qz7::swfchart {

struct SwfTag {
    int code = 0;
    QByteArray body;
};

struct SwfFile {
    QByteArray signature;
    int version = 0;
    quint32 declaredLength = 0;
    Box frame;
    double frameRate = 0;
    int frameCount = 0;
    std::vector<SwfTag> tags;  // the last one is End
};

SwfFile readSwf(const QByteArray& bytes);

// The closed axis-aligned paths of a DefineShape tag with their fill colours, in file order.
std::vector<FilledBox> readShapeBoxes(const SwfTag& defineShape);

}  // namespace qz7::swfchart
