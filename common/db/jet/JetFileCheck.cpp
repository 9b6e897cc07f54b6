/*
 * Follows an Access/Jet file from its header to its catalogue's data pages and throws at the first
 * thing that does not fit. checkJetFile sets the order: length, header, page layout, whole pages,
 * then the catalogue. The catalogue's definition leads to a row holding its page map, and the map
 * leads to the page numbers that must lie inside the file. PagedFile does the reading and the
 * bounds tests, and needs setLayout before a page can be asked for. Damage words most of the
 * errors.
 */
#include "JetFileCheck.h"

#include <QFile>
#include <QSet>
#include <QtEndian>
#include <vector>

#include "../Error.h"
#include "../NativePath.h"
#include "JetHeader.h"

namespace qz7::db {

namespace {

constexpr quint32 kCataloguePage = 2;  // MSysObjects is always defined on page 2
constexpr char kDefinitionPageType = 0x02;
constexpr char kMapPageType = 0x05;
constexpr int kNextPageOffset = 4;
// The first byte of a page map is one of these two and decides how pagesOfMap reads the rest.
constexpr char kInlineMap = 0;
constexpr char kReferenceMap = 1;

// Where a format keeps the two things the check reads: a table definition's pointer to the row
// holding its page map, and the row count of a data page.
struct Layout {
    int pageSize;
    int usageMapOffset;
    int rowCountOffset;
};

// Code 0 has its own positions and 2048-byte pages; the other codes share the second set and
// 4096-byte pages.
Layout layoutOf(int formatCode) {
    return formatCode == 0 ? Layout{jetPageSize(0), 35, 8}
                           : Layout{jetPageSize(formatCode), 55, 12};
}

// Neither this nor u16 checks bounds. Callers pass whole pages, or rows whose length they have
// tested.
quint32 u32(const QByteArray& bytes, int offset) {
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

quint16 u16(const QByteArray& bytes, int offset) {
    return qFromLittleEndian<quint16>(bytes.constData() + offset);
}

QString pagesText(quint64 count, int pageSize) {
    return QStringLiteral("%1 page%2 of %3 bytes")
        .arg(count)
        .arg(count == 1 ? "" : "s")
        .arg(pageSize);
}

// Builds the error without throwing it, so call sites write "throw damage(...)" and the compiler
// sees that the path ends there.
class Damage {
public:
    explicit Damage(const QString& path) : path_(nativePath(path)) {}

    Error operator()(const QString& why) const {
        return Error(errc::kDamagedFile,
                     QStringLiteral("The Access/Jet file \"%1\" is damaged: %2.").arg(path_, why),
                     path_);
    }

private:
    QString path_;
};

// Holds a reference to damage, which must therefore outlive it; checkJetFile declares the two in
// that order. Until setLayout has run the page count is 0 and requireInside refuses every page.
class PagedFile {
public:
    PagedFile(const QString& path, const Damage& damage) : file_(path), damage_(damage) {}

    void open() {
        if (!file_.open(QIODevice::ReadOnly))
            throw Error(errc::kFileMissing,
                        QStringLiteral("The Access/Jet file \"%1\" cannot be opened: %2")
                            .arg(nativePath(file_.fileName()), file_.errorString()),
                        nativePath(file_.fileName()));
    }

    QByteArray header() { return readAt(0, kJetHeaderSize); }

    void setLayout(const Layout& layout) {
        layout_ = layout;
        // The division drops a partial last page; checkSize refuses such a file before the
        // catalogue is read.
        pageCount_ = static_cast<quint64>(file_.size()) / layout.pageSize;
    }

    qint64 size() const { return file_.size(); }
    quint64 pageCount() const { return pageCount_; }
    const Layout& layout() const { return layout_; }

    // what names the page in the message when it lies beyond the file's end.
    void requireInside(quint64 number, const QString& what) const {
        // Pages count from 0, so a file of 10 pages has pages 0 to 9 and page 10 is refused.
        if (number < pageCount_) return;
        throw damage_(QStringLiteral("%1 is %2")
                          .arg(what, pageBeyondEnd(number, pageCount_, layout_.pageSize)));
    }

    QByteArray page(quint64 number, const QString& what) {
        requireInside(number, what);
        // The offset is worked out in 64 bits: page 600000 of 4096 bytes starts at byte
        // 2457600000, more than an int holds.
        return readAt(static_cast<qint64>(number) * layout_.pageSize, layout_.pageSize);
    }

private:
    QByteArray readAt(qint64 offset, int length) {
        QByteArray bytes;
        if (file_.seek(offset)) bytes = file_.read(length);
        // A failed seek leaves bytes empty, so this one test catches it as well as a short read.
        // Callers can rely on getting the full length.
        if (bytes.size() != length)
            throw Error(errc::kDamagedFile,
                        QStringLiteral("The Access/Jet file \"%1\" cannot be read at byte %2: %3")
                            .arg(nativePath(file_.fileName()))
                            .arg(offset)
                            .arg(file_.errorString()),
                        nativePath(file_.fileName()));
        return bytes;
    }

    QFile file_;
    const Damage& damage_;
    Layout layout_{};
    quint64 pageCount_ = 0;
};

void checkSize(const PagedFile& file, const Damage& damage) {
    const int pageSize = file.layout().pageSize;
    // A file of 10000 bytes with 4096-byte pages holds 2 pages and 1808 bytes more, so it is
    // refused.
    if (file.size() % pageSize != 0)
        throw damage(
            QStringLiteral("its size, %1 bytes, is not a whole number of its %2-byte pages "
                           "(it may have been cut short)")
                .arg(file.size())
                .arg(pageSize));
    // The catalogue's definition is on page 2, so at least 3 pages are needed.
    if (file.pageCount() <= kCataloguePage)
        throw damage(QStringLiteral("it holds only %1, too few for its catalogue")
                         .arg(pagesText(file.pageCount(), pageSize)));
}

// The first page of the catalogue's definition, after following the whole chain of its pages.
QByteArray catalogueDefinition(PagedFile& file, const Damage& damage) {
    QByteArray first;
    QSet<quint32> seen;
    // A next-page number of 0 ends the chain.
    for (quint32 number = kCataloguePage; number != 0;) {
        const QByteArray page = file.page(number, QStringLiteral("the catalogue's definition"));
        if (page.at(0) != kDefinitionPageType)
            throw damage(
                QStringLiteral("page %1, part of the catalogue's definition, is not a table "
                               "definition page")
                    .arg(number));
        // Without this test, a chain that points back to one of its own pages would never end.
        if (seen.contains(number))
            throw damage(QStringLiteral("the catalogue's definition pages loop back to page %1")
                             .arg(number));
        seen.insert(number);
        // The pointer to the page map is in the first page; later pages are read just to prove the
        // chain whole.
        if (first.isEmpty()) first = page;
        number = u32(page, kNextPageOffset);
    }
    return first;
}

// The bytes of one row of a data page.
QByteArray rowOf(const QByteArray& page, int row, const Layout& layout, const Damage& damage,
                 quint32 pageNumber) {
    const int rows = u16(page, layout.rowCountOffset);
    const int tableEnd = layout.rowCountOffset + 2 + 2 * rows;
    // Must come before the offsets are read: it keeps both reads below inside the page. With 3
    // rows and the count at 12, the table ends at 12 + 2 + 6 = 20.
    if (row >= rows || tableEnd > layout.pageSize)
        throw damage(
            QStringLiteral("row %1 of page %2, which holds the catalogue's page map, is missing")
                .arg(row)
                .arg(pageNumber));
    // The mask drops the bits of the entry that are not part of the offset.
    const int start = u16(page, layout.rowCountOffset + 2 + 2 * row) & kRowOffsetMask;
    const int end =
        row == 0 ? layout.pageSize : u16(page, layout.rowCountOffset + 2 * row) & kRowOffsetMask;
    // A row may not overlap the offset table or be empty, so mid() below gets a range inside the
    // page.
    if (start < tableEnd || end > layout.pageSize || start >= end)
        throw damage(
            QStringLiteral("row %1 of page %2, which holds the catalogue's page map, lies outside "
                           "its page")
                .arg(row)
                .arg(pageNumber));
    return page.mid(start, end - start);
}

// The lowest bit of a byte stands for its first page. With firstPage 100, a second byte of 0x05
// adds pages 108 and 110.
void addPagesOfBitmap(const QByteArray& bitmap, quint64 firstPage, std::vector<quint64>& pages) {
    for (int byte = 0; byte < bitmap.size(); ++byte)
        for (int bit = 0; bit < 8; ++bit)
            if (static_cast<unsigned char>(bitmap.at(byte)) & (1u << bit))
                pages.push_back(firstPage + static_cast<quint64>(byte) * 8 + bit);
}

// The data pages a page map names: inline (a first page and a bitmap) or through map pages, each
// a bitmap of its own stretch of the file.
std::vector<quint64> pagesOfMap(PagedFile& file, const QByteArray& map, const Damage& damage) {
    std::vector<quint64> pages;
    // Byte 0 is the kind, bytes 1 to 4 the first page and the rest the bitmap. An inline map too
    // short for that falls through to the error below.
    if (map.size() >= 5 && map.at(0) == kInlineMap) {
        addPagesOfBitmap(map.mid(5), u32(map, 1), pages);
        return pages;
    }
    if (map.isEmpty() || map.at(0) != kReferenceMap)
        throw damage(QStringLiteral("the catalogue's page map is of no known kind"));
    const int pageSize = file.layout().pageSize;
    // The first 4 bytes of a map page are not bitmap. A 4096-byte page covers 4092 * 8 = 32736
    // pages, so entry 1 starts at page 32736.
    const quint64 pagesPerMapPage = static_cast<quint64>(pageSize - 4) * 8;
    // Takes whole 4-byte entries and ignores a remainder: a map of 9 bytes has two.
    for (int entry = 0; 1 + 4 * (entry + 1) <= map.size(); ++entry) {
        const quint32 mapPage = u32(map, 1 + 4 * entry);
        // An empty entry adds no pages but still counts, because an entry's position decides which
        // stretch of the file it covers.
        if (mapPage == 0) continue;
        const QByteArray page =
            file.page(mapPage, QStringLiteral("a page of the catalogue's page map"));
        if (page.at(0) != kMapPageType)
            throw damage(QStringLiteral("page %1 of the catalogue's page map is not a map page")
                             .arg(mapPage));
        addPagesOfBitmap(page.mid(4), entry * pagesPerMapPage, pages);
    }
    return pages;
}

void checkCatalogue(PagedFile& file, const Damage& damage) {
    const Layout& layout = file.layout();
    const QByteArray definition = catalogueDefinition(file, damage);
    const quint32 mapPointer = u32(definition, layout.usageMapOffset);
    // The low byte of the pointer is the row and the upper three are the page: 0x00000501 means
    // row 1 of page 5.
    const quint32 mapPageNumber = mapPointer >> 8;
    const QByteArray mapPage = file.page(mapPageNumber, QStringLiteral("the catalogue's page map"));
    const QByteArray map =
        rowOf(mapPage, static_cast<int>(mapPointer & 0xff), layout, damage, mapPageNumber);
    // The data pages are tested for their position alone; their content is not read here.
    for (const quint64 page : pagesOfMap(file, map, damage))
        file.requireInside(page, QStringLiteral("a data page of its catalogue"));
}

}  // namespace

QString pageBeyondEnd(quint64 page, quint64 pageCount, int pageSize) {
    return QStringLiteral("page %1, beyond its end (it holds %2; it may have been cut short)")
        .arg(page)
        .arg(pagesText(pageCount, pageSize));
}

void checkJetFile(const QString& path) {
    const Damage damage(path);
    PagedFile file(path, damage);
    file.open();
    // Tested before header(), which needs the full length and would report a short file as a read
    // error instead.
    if (file.size() < kJetHeaderSize)
        throw damage(
            QStringLiteral("it is %1 bytes long, shorter than its header").arg(file.size()));
    JetHeader header;
    try {
        header = readJetHeader(file.header());
    } catch (const Error&) {
        throw damage(QStringLiteral("its first page is no Jet header"));
    }
    // Sets the page size and page count that both checks below depend on.
    file.setLayout(layoutOf(header.formatCode));
    checkSize(file, damage);
    if (header.databaseKey == 0) checkCatalogue(file, damage);
}

}  // namespace qz7::db
