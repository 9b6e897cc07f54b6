/*
 * Checks the SWF writer and reader against each other and then the dashboard charts built on them.
 * Most tests build a small movie in memory, write it and read it back, so a box must survive both
 * directions unchanged. The damage tests start from a good file and spoil one thing at a time. The
 * last test compares the files in the build's Support folder with freshly written ones, so it
 * needs that folder to be filled first.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <set>
#include <stdexcept>

#include "ChartDrawing.h"
#include "DashboardCharts.h"
#include "PixelFont.h"
#include "SwfReader.h"
#include "SwfWriter.h"

using namespace qz7::swfchart;

namespace {

// Boxes without width or height are left out, because the shape read back is expected to hold none
// of them; round trips compare with this list instead of movie.boxes.
std::vector<FilledBox> drawnBoxes(const Movie& movie) {
    std::vector<FilledBox> boxes;
    for (const FilledBox& b : movie.boxes)
        if (b.box.width > 0 && b.box.height > 0) boxes.push_back(b);
    return boxes;
}

std::vector<int> tagCodes(const SwfFile& file) {
    std::vector<int> codes;
    for (const SwfTag& tag : file.tags) codes.push_back(tag.code);
    return codes;
}

// Writes the size into bytes 4 to 7, lowest byte first: 300 is 0x12c and becomes 2c 01 00 00. A
// shortened or extended file then passes the length check and reaches the check the test is about.
QByteArray withLength(QByteArray bytes) {
    const auto n = static_cast<quint32>(bytes.size());
    for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<char>((n >> (8 * i)) & 0xff);
    return bytes;
}

}  // namespace

// The header of the classic 550 x 400 pixel stage, as every Flash tool wrote it.
TEST(SwfWriter, HeaderMatchesTheKnownBytesOfA550By400Stage) {
    Movie movie;
    movie.widthTwips = 11000;
    movie.heightTwips = 8000;
    movie.frameRate = 12;
    const QByteArray bytes = writeSwf(movie);
    EXPECT_EQ(bytes.left(4), QByteArray("FWS\x0a", 4));
    // 11000 needs 14 bits and a sign, so the four fields take 15 bits each. With the 5-bit width
    // in front that makes 65 bits, padded to 9 bytes, which puts the frame rate at offset 17.
    // Bytes 4 to 7 hold the file length and are not compared here.
    EXPECT_EQ(bytes.mid(8, 9).toHex(' '), QByteArray("78 00 05 5f 00 00 0f a0 00"));
    EXPECT_EQ(bytes.mid(17, 4).toHex(' '), QByteArray("00 0c 01 00"));  // 12 fps, one frame
    EXPECT_EQ(bytes.right(2).toHex(), QByteArray("0000"));               // End
}

// Coordinates around the places where a field needs one more bit.
TEST(SwfWriter, BoxesRoundTripAtEveryFieldWidth) {
    Movie movie;
    movie.widthTwips = 20000;
    movie.heightTwips = 20000;
    const int values[] = {0, 1, 2, 3, 63, 64, 127, 128, 8191, 8192, 16383, 16384};
    std::uint8_t shade = 0;
    for (int x : values)
        for (int size : {1, 2, 3, 255, 256, 4095, 4096}) {
            // x and y differ for x above 0, and width differs from height, so swapped axes would
            // show. The shade returns to 0 after 80 boxes; the loops make 84, so the last four
            // reuse earlier colours.
            movie.boxes.push_back({{x, x / 2, size, size + 1}, {shade, 0x40, 0x80}});
            shade = static_cast<std::uint8_t>((shade + 3) % 240);
        }
    // Negative coordinates test the sign bit; -64 is the lowest value that fits in seven signed
    // bits.
    movie.boxes.push_back({{-1, -64, 10, 10}, {1, 2, 3}});
    const SwfFile file = readSwf(writeSwf(movie));
    // The shape is the second tag, after the background colour. The count is asserted first so
    // that the index below is valid.
    ASSERT_EQ(file.tags.size(), 5u);
    EXPECT_EQ(readShapeBoxes(file.tags[1]), drawnBoxes(movie));
}

TEST(SwfWriter, RefusesMoreColoursThanAShapeHolds) {
    Movie movie;
    movie.widthTwips = movie.heightTwips = 1000;
    // 255 different colours must be refused; removing one box leaves 254, which must pass, so the
    // test pins the limit from both sides.
    for (int i = 0; i < 255; ++i)
        movie.boxes.push_back({{i, 0, 1, 1}, {static_cast<std::uint8_t>(i), 0, 0}});
    EXPECT_THROW(writeSwf(movie), std::invalid_argument);
    movie.boxes.pop_back();
    EXPECT_NO_THROW(readShapeBoxes(readSwf(writeSwf(movie)).tags[1]));
}

TEST(SwfReader, RefusesDamagedFiles) {
    Movie movie;
    movie.widthTwips = movie.heightTwips = 2000;
    movie.boxes.push_back({{0, 0, 100, 100}, {9, 9, 9}});
    const QByteArray good = writeSwf(movie);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"compressed signature", QByteArray("CWS") + good.mid(3)},
        {"length disagrees", good + QByteArray(1, '\0')},
        {"cut inside a tag", withLength(good.left(good.size() - 12))},
        {"no End tag", withLength(good.left(good.size() - 2))},
        {"bytes after End", withLength(good + QByteArray("\x00\x00", 2))},
        {"too short", good.left(5)},
    };
    for (const auto& c : cases) EXPECT_THROW(readSwf(c.bytes), std::runtime_error) << c.name;
    // The undamaged file must still be read, which shows that the cases above fail because of
    // their damage.
    EXPECT_NO_THROW(readSwf(good));
}

TEST(SwfReader, RefusesAPathThatDoesNotClose) {
    Movie movie;
    movie.widthTwips = movie.heightTwips = 2000;
    movie.boxes.push_back({{10, 10, 100, 100}, {9, 9, 9}});
    SwfFile file = readSwf(writeSwf(movie));
    // Edges are stored as moves from the point before, so one wrong delta leaves the path's end
    // away from its start. Only the tag's body changes, not the file around it.
    SwfTag shape = file.tags[1];
    // The last edge's delta is the final field before the end record: flip one of its bits.
    shape.body[shape.body.size() - 2] = static_cast<char>(shape.body[shape.body.size() - 2] ^ 0x10);
    EXPECT_THROW(readShapeBoxes(shape), std::runtime_error);
}

TEST(DashboardCharts, EachChartHasItsCaptionAndColoursOfItsOwn) {
    const QStringList files{"FIS.swf", "BS.swf", "SaleTrend.swf", "PFB.swf", "SupplyChain.swf", "Top10.swf"};
    const QStringList captions{"Financial Income Statement", "Balance Sheet", "Sale Trend", "PFB", "Supply Chain", "Top 10"};
    ASSERT_EQ(dashboardCharts().size(), 6u);
    std::set<std::tuple<int, int, int>> backgrounds, firstSeries;
    for (std::size_t i = 0; i < dashboardCharts().size(); ++i) {
        const ChartDocument& chart = dashboardCharts()[i];
        EXPECT_EQ(chart.fileName, files[static_cast<int>(i)]);
        EXPECT_EQ(chart.caption, captions[static_cast<int>(i)]);
        // A set drops duplicates, so a size of 6 at the end proves that no two charts share the
        // colour.
        backgrounds.insert({chart.background.r, chart.background.g, chart.background.b});
        firstSeries.insert({chart.series[0].r, chart.series[0].g, chart.series[0].b});
        for (const QChar c : chart.caption) {
            // A blank draws nothing, so it may have no runs; other caption characters need a
            // glyph.
            if (c == QLatin1Char(' ')) continue;
            EXPECT_FALSE(textRuns(QString(c)).empty()) << "no glyph for " << QString(c).toStdString();
        }
    }
    EXPECT_EQ(backgrounds.size(), 6u);
    EXPECT_EQ(firstSeries.size(), 6u);
}

// What the build put into Support is what the writer makes, and it reads back whole.
TEST(DashboardCharts, GeneratedDocumentsParseBack) {
    const QDir support(QStringLiteral(QZ7_BIN_DIR "/Support"));
    for (const ChartDocument& chart : dashboardCharts()) {
        SCOPED_TRACE(chart.fileName.toStdString());
        QFile file(support.filePath(chart.fileName));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "missing " << file.fileName().toStdString();
        const QByteArray bytes = file.readAll();
        const Movie movie = chartMovie(chart);
        EXPECT_EQ(bytes, writeSwf(movie));

        const SwfFile swf = readSwf(bytes);
        EXPECT_EQ(swf.signature, QByteArray("FWS"));
        EXPECT_EQ(swf.version, 10);
        EXPECT_EQ(swf.declaredLength, static_cast<quint32>(bytes.size()));
        EXPECT_EQ(swf.frame, (Box{0, 0, kStageWidth * kTwipsPerPixel, kStageHeight * kTwipsPerPixel}));
        EXPECT_EQ(swf.frameCount, 1);
        EXPECT_EQ(tagCodes(swf), (std::vector<int>{kTagSetBackgroundColor, kTagDefineShape, kTagPlaceObject2,
                                                   kTagShowFrame, kTagEnd}));
        // The cast keeps the bits of components above 127, even where char is signed.
        const char background[] = {char(chart.background.r), char(chart.background.g), char(chart.background.b)};
        EXPECT_EQ(swf.tags[0].body, QByteArray(background, 3));

        const std::vector<FilledBox> boxes = readShapeBoxes(swf.tags[1]);
        EXPECT_EQ(boxes, drawnBoxes(movie));
        std::size_t bars = 0;
        // One box in a series colour is expected per value: three categories of two values need
        // six. A bar without height, or a caption or axis box in a series colour, would upset the
        // count.
        for (const auto& category : chart.values) bars += category.size();
        std::size_t seriesBoxes = 0;
        for (const FilledBox& b : boxes)
            for (const Rgb& s : chart.series) seriesBoxes += b.colour == s;
        EXPECT_EQ(seriesBoxes, bars);
        // The frame starts at 0,0, so its width and height are also the right and bottom limits
        // for a box.
        for (const FilledBox& b : boxes) {
            EXPECT_GE(b.box.x, 0);
            EXPECT_GE(b.box.y, 0);
            EXPECT_LE(b.box.x + b.box.width, swf.frame.width);
            EXPECT_LE(b.box.y + b.box.height, swf.frame.height);
        }
    }
}
