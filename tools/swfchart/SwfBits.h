#pragma once

#include <QByteArray>
#include <cstdint>

// SWF packs most numbers as bit fields, most significant bit first, that start on any bit.
namespace qz7::swfchart {

// Bits a two's-complement field needs for value (at least 1).
int signedBits(std::int32_t value);
// Bits an unsigned field needs for value (0 for 0).
int unsignedBits(std::uint32_t value);

class BitWriter {
public:
    void writeUnsigned(std::uint32_t value, int bits);
    void writeSigned(std::int32_t value, int bits);
    // Pads the current byte with zero bits.
    void align();
    void writeByte(std::uint8_t value);
    void writeU16(std::uint16_t value);
    void writeU32(std::uint32_t value);
    void writeBytes(const QByteArray& bytes);

    // The bytes written so far; a partly written byte is flushed first.
    const QByteArray& bytes();

private:
    QByteArray bytes_;
    std::uint8_t pending_ = 0;
    int pendingBits_ = 0;
};

// Reads what BitWriter writes; reading past the end throws std::runtime_error.
class BitReader {
public:
    explicit BitReader(const QByteArray& bytes, int offset = 0) : bytes_(bytes), byte_(offset) {}

    std::uint32_t readUnsigned(int bits);
    std::int32_t readSigned(int bits);
    void align();
    std::uint8_t readByte();
    std::uint16_t readU16();
    std::uint32_t readU32();
    QByteArray readBytes(int count);

    // Offset of the next whole byte (after align()).
    int offset() const { return byte_; }
    bool atEnd() const { return byte_ >= bytes_.size(); }

private:
    const QByteArray& bytes_;
    int byte_ = 0;
    int bit_ = 0;  // bits of bytes_[byte_] already read
};

}  // namespace qz7::swfchart
