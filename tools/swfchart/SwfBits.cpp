/*
 * Packs numbers into bit fields and reads them back. The writer gathers bits in a pending byte,
 * and the reader keeps a byte index and a bit position. Whole-byte calls align first on both
 * sides, so a reader must repeat the writer's sequence of calls with the same widths. Multi-byte
 * numbers are stored low byte first.
 */
#include "SwfBits.h"

#include <stdexcept>
#include <string>

namespace qz7::swfchart {

int unsignedBits(std::uint32_t value) {
    int bits = 0;
    while (value) {
        ++bits;
        value >>= 1;
    }
    return bits;
}

int signedBits(std::int32_t value) {
    // Inverting a negative value gives the bits that differ from its sign: -4 becomes 3, two bits
    // plus the sign bit. It also works for the smallest int, which has no positive counterpart.
    const auto magnitude = static_cast<std::uint32_t>(value < 0 ? ~value : value);
    return unsignedBits(magnitude) + 1;
}

void BitWriter::writeUnsigned(std::uint32_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
        pending_ = static_cast<std::uint8_t>((pending_ << 1) | ((value >> i) & 1u));
        if (++pendingBits_ == 8) {
            bytes_.append(static_cast<char>(pending_));
            pending_ = 0;
            pendingBits_ = 0;
        }
    }
}

// Keeps the low bits of the two's-complement form, so bits must be at least signedBits(value) for
// the value to survive.
void BitWriter::writeSigned(std::int32_t value, int bits) {
    writeUnsigned(static_cast<std::uint32_t>(value), bits);
}

void BitWriter::align() {
    if (pendingBits_ > 0) writeUnsigned(0, 8 - pendingBits_);
}

void BitWriter::writeByte(std::uint8_t value) {
    align();
    bytes_.append(static_cast<char>(value));
}

void BitWriter::writeU16(std::uint16_t value) {
    writeByte(static_cast<std::uint8_t>(value & 0xff));
    writeByte(static_cast<std::uint8_t>(value >> 8));
}

void BitWriter::writeU32(std::uint32_t value) {
    writeU16(static_cast<std::uint16_t>(value & 0xffff));
    writeU16(static_cast<std::uint16_t>(value >> 16));
}

void BitWriter::writeBytes(const QByteArray& bytes) {
    align();
    bytes_.append(bytes);
}

// The flush changes the writer: bits written afterwards start on a new byte.
const QByteArray& BitWriter::bytes() {
    align();
    return bytes_;
}

std::uint32_t BitReader::readUnsigned(int bits) {
    std::uint32_t value = 0;
    for (int i = 0; i < bits; ++i) {
        // Checked per bit, so a field of width 0 reads as 0 even at the end of the data.
        if (byte_ >= bytes_.size())
            throw std::runtime_error("truncated at byte " + std::to_string(byte_));
        const auto current = static_cast<std::uint8_t>(bytes_[byte_]);
        value = (value << 1) | ((current >> (7 - bit_)) & 1u);
        if (++bit_ == 8) {
            bit_ = 0;
            ++byte_;
        }
    }
    return value;
}

std::int32_t BitReader::readSigned(int bits) {
    // Without this the sign shift below would be by -1, which is undefined.
    if (bits == 0) return 0;
    const std::uint32_t raw = readUnsigned(bits);
    const std::uint32_t sign = 1u << (bits - 1);
    // Extends the sign: the 3-bit field 101 is 5, 5 ^ 4 is 1, and 1 - 4 gives -3.
    return static_cast<std::int32_t>((raw ^ sign) - sign);
}

void BitReader::align() {
    if (bit_ > 0) {
        bit_ = 0;
        ++byte_;
    }
}

std::uint8_t BitReader::readByte() {
    align();
    return static_cast<std::uint8_t>(readUnsigned(8));
}

std::uint16_t BitReader::readU16() {
    // Read in a statement of its own, because C++ does not fix which operand of | is evaluated
    // first.
    const std::uint16_t low = readByte();
    return static_cast<std::uint16_t>(low | (readByte() << 8));
}

std::uint32_t BitReader::readU32() {
    const std::uint32_t low = readU16();
    return low | (static_cast<std::uint32_t>(readU16()) << 16);
}

QByteArray BitReader::readBytes(int count) {
    align();
    if (count < 0 || byte_ + count > bytes_.size())
        throw std::runtime_error("truncated at byte " + std::to_string(byte_));
    QByteArray out = bytes_.mid(byte_, count);
    byte_ += count;
    return out;
}

}  // namespace qz7::swfchart
