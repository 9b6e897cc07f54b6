/*
 * Reads the format code, the password and the database key from a file's first page, and can put a
 * new password into such a page. The password and the key are stored masked by XOR, and since XOR
 * undoes itself, reading and writing apply the same masks. On formats other than Jet 3 the
 * password has a second mask taken from the creation date, so that date has to be unmasked first.
 * Both public functions that take a page call requireHeader before anything else, because the
 * helpers index the page without checking its length.
 */
#include "JetHeader.h"

#include <QtEndian>
#include <cstring>

#include "../Error.h"

namespace qz7::db {

namespace {

// The first page is obscured from offset 0x18 on (126 bytes on Jet 3, 128 on Jet 4) by XOR with
// this fixed mask: the RC4 key stream of the key C7 DA 39 6B, as the public descriptions of the
// format (mdbtools' HACKING) give it.
constexpr int kMaskStart = 0x18;
constexpr unsigned char kHeaderMask[128] = {
    0xB5, 0x6F, 0x03, 0x62, 0x61, 0x08, 0xC2, 0x55, 0xEB, 0xA9, 0x67, 0x72, 0x43, 0x3F, 0x00, 0x9C,
    0x7A, 0x9F, 0x90, 0xFF, 0x80, 0x9A, 0x31, 0xC5, 0x79, 0xBA, 0xED, 0x30, 0xBC, 0xDF, 0xCC, 0x9D,
    0x63, 0xD9, 0xE4, 0xC3, 0x7B, 0x42, 0xFB, 0x8A, 0xBC, 0x4E, 0x86, 0xFB, 0xEC, 0x37, 0x5D, 0x44,
    0x9C, 0xFA, 0xC6, 0x5E, 0x28, 0xE6, 0x13, 0xB6, 0x8A, 0x60, 0x54, 0x94, 0x7B, 0x36, 0xF5, 0x72,
    0xDF, 0xB1, 0x77, 0xF4, 0x13, 0x43, 0xCF, 0xAF, 0xB1, 0x33, 0x34, 0x61, 0x79, 0x5B, 0x92, 0xB5,
    0x7C, 0x2A, 0x05, 0xF1, 0x7C, 0x99, 0x01, 0x1B, 0x98, 0xFD, 0x12, 0x4F, 0x4A, 0x94, 0x6C, 0x3E,
    0x60, 0x26, 0x5F, 0x95, 0xF8, 0xD0, 0x89, 0x24, 0x85, 0x67, 0xC6, 0x1F, 0x27, 0x44, 0xD2, 0xEE,
    0xCF, 0x65, 0xED, 0xFF, 0x07, 0xC7, 0x46, 0xA1, 0x78, 0x16, 0x0C, 0xED, 0xE9, 0x2D, 0x62, 0xD4,
};

constexpr int kFormatOffset = 0x14;
constexpr int kPasswordOffset = 0x42;
constexpr int kJet3PasswordBytes = 20;
constexpr int kJet4PasswordBytes = 40;     // 20 UTF-16 characters
constexpr int kCreationDateOffset = 0x72;  // Jet 4: a date double that also masks the password
constexpr int kDatabaseKeyOffset = 0x3E;

// Has no path to name, so callers that know the file add it to the message or replace the error.
Error badHeader(const QString& why) {
    return Error(errc::kNotADatabase,
                 QStringLiteral("The file is not a readable Access/Jet file: %1.").arg(why),
                 QStringLiteral("Jet header"));
}

void requireHeader(const QByteArray& page) {
    if (page.size() < kJetHeaderSize)
        throw badHeader(QStringLiteral("it is shorter than its header"));
    // Both signatures are 15 characters long and start at byte 4, after which one comparison each
    // is enough.
    const QByteArray signature = page.mid(4, 15);
    if (signature != "Standard Jet DB" && signature != "Standard ACE DB")
        throw badHeader(QStringLiteral("it has no Jet signature"));
}

bool isJet3(const QByteArray& page) {
    return static_cast<unsigned char>(page[kFormatOffset]) == 0;
}

// The mask's first byte belongs to offset 0x18, so offset 0x42 uses entry 42. Offsets must stay
// within the 128 bytes from 0x18; the highest one read here, the date's last byte at 0x79, uses
// entry 97.
unsigned char unmasked(const QByteArray& page, int offset) {
    return static_cast<unsigned char>(page[offset]) ^ kHeaderMask[offset - kMaskStart];
}

// Jet 4 XORs the password once more with the whole days of the creation date, as 4 bytes.
QByteArray dateMask(const QByteArray& page) {
    unsigned char raw[8];
    for (int i = 0; i < 8; ++i) raw[i] = unmasked(page, kCreationDateOffset + i);
    double date = 0;
    const quint64 bits = qFromLittleEndian<quint64>(raw);
    std::memcpy(&date, &bits, sizeof date);
    QByteArray mask(4, '\0');
    // The cast drops the time of day: 36526.75 gives 36526, or 0x8EAE, and the mask bytes AE 8E 00
    // 00.
    qToLittleEndian<qint32>(static_cast<qint32>(date), mask.data());
    return mask;
}

// The password field with both masks removed: plain bytes (Jet 3) or UTF-16LE (Jet 4).
QByteArray passwordField(const QByteArray& page) {
    const bool jet3 = isJet3(page);
    const int length = jet3 ? kJet3PasswordBytes : kJet4PasswordBytes;
    // For Jet 3 a single zero byte makes the second XOR change nothing, so one loop serves both
    // formats. The date mask repeats every 4 bytes: byte 5 of the password uses its byte 1.
    const QByteArray extra = jet3 ? QByteArray(1, '\0') : dateMask(page);
    QByteArray field(length, '\0');
    for (int i = 0; i < length; ++i)
        field[i] = static_cast<char>(unmasked(page, kPasswordOffset + i) ^ extra[i % extra.size()]);
    return field;
}

// The password ends at the first zero character or at the end of the field, since one of full
// length has no terminator.
QString decodePassword(const QByteArray& field, bool jet3) {
    if (jet3)
        return QString::fromLatin1(field.constData(), qstrnlen(field.constData(), field.size()));
    QString text;
    for (int i = 0; i + 1 < field.size(); i += 2) {
        const char16_t unit = qFromLittleEndian<quint16>(field.constData() + i);
        if (unit == 0) break;
        text += QChar(unit);
    }
    return text;
}

// The key's 4 bytes end just before the password field at 0x42.
quint32 databaseKey(const QByteArray& page) {
    unsigned char raw[4];
    for (int i = 0; i < 4; ++i) raw[i] = unmasked(page, kDatabaseKeyOffset + i);
    return qFromLittleEndian<quint32>(raw);
}

// Writes the byte order out explicitly, so the result is the same on big-endian machines. A
// character outside the basic plane takes two units and counts as two of the 20.
QByteArray utf16LittleEndian(const QString& text) {
    QByteArray bytes(text.size() * 2, '\0');
    for (int i = 0; i < text.size(); ++i)
        qToLittleEndian<quint16>(text[i].unicode(), bytes.data() + 2 * i);
    return bytes;
}

}  // namespace

JetHeader readJetHeader(const QByteArray& firstPage) {
    requireHeader(firstPage);
    JetHeader header;
    header.formatCode = static_cast<unsigned char>(firstPage[kFormatOffset]);
    header.password = decodePassword(passwordField(firstPage), isJet3(firstPage));
    header.databaseKey = databaseKey(firstPage);
    return header;
}

int jetPageSize(int formatCode) {
    return formatCode == 0 ? 2048 : 4096;
}

// Changes the password field of the array in place and nothing else; storing the page is up to the
// caller. The length is tested before the first byte changes, so a refused password leaves the
// page as it was.
void writeJetPassword(QByteArray& firstPage, const QString& password) {
    requireHeader(firstPage);
    const bool jet3 = isJet3(firstPage);
    const QByteArray plain = jet3 ? password.toLatin1() : utf16LittleEndian(password);
    const int length = jet3 ? kJet3PasswordBytes : kJet4PasswordBytes;
    if (plain.size() > length)
        throw Error(errc::kBadConnectionText,
                    QStringLiteral("A Jet database password holds at most 20 characters."),
                    QStringLiteral("Jet header"));
    const QByteArray extra = jet3 ? QByteArray(1, '\0') : dateMask(firstPage);
    for (int i = 0; i < length; ++i) {
        // Positions past the password get a masked zero, which ends the text on reading and wipes
        // the rest of a longer old one. On Jet 3, "abc" is followed by 17 such bytes; an empty
        // password fills the whole field with them and reads back as none.
        const unsigned char byte = i < plain.size() ? static_cast<unsigned char>(plain[i]) : 0;
        const int offset = kPasswordOffset + i;
        firstPage[offset] =
            static_cast<char>(byte ^ static_cast<unsigned char>(extra[i % extra.size()]) ^
                              kHeaderMask[offset - kMaskStart]);
    }
}

}  // namespace qz7::db
