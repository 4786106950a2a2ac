/*
 * Implements the bounds-checked reader and the appending writer over byte vectors. Every
 * multi-byte read goes through Take, which either returns a subspan and advances the position or
 * fails without moving it, so a failed read leaves the reader where it was. Little-endian reads
 * assemble the value from the last byte down. Each write pushes bytes in the order its name gives.
 */
#include "engine/Bytes.h"

namespace engine {

std::optional<std::uint8_t> ByteReader::U8() {
    if (Remaining() < 1)
        return std::nullopt;
    return m_data[m_position++];
}

std::optional<std::uint16_t> ByteReader::U16Le() {
    const auto bytes = Take(2);
    if (!bytes)
        return std::nullopt;
    // Low byte first: the bytes 0x34 0x12 give 0x1234.
    return static_cast<std::uint16_t>((*bytes)[0] | ((*bytes)[1] << 8));
}

std::optional<std::uint16_t> ByteReader::U16Be() {
    const auto bytes = Take(2);
    if (!bytes)
        return std::nullopt;
    return static_cast<std::uint16_t>(((*bytes)[0] << 8) | (*bytes)[1]);
}

std::optional<std::uint32_t> ByteReader::U32Le() {
    const auto bytes = Take(4);
    if (!bytes)
        return std::nullopt;
    std::uint32_t value = 0;
    // Shifting in from the highest index leaves byte 0 lowest, so the bytes 01 00 00 00 read as 1.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | (*bytes)[i];
    return value;
}

std::optional<std::uint64_t> ByteReader::U64Le() {
    const auto bytes = Take(8);
    if (!bytes)
        return std::nullopt;
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | (*bytes)[i];
    return value;
}

std::optional<std::span<const std::uint8_t>> ByteReader::Take(std::size_t count) {
    // The check compares Remaining with count and adds nothing to m_position, so even a huge count
    // cannot overflow. The position moves only after the check passes.
    if (Remaining() < count)
        return std::nullopt;
    const auto bytes = m_data.subspan(m_position, count);
    m_position += count;
    return bytes;
}

void ByteWriter::U16Le(std::uint16_t value) {
    // The cast to uint8_t keeps the low eight bits, so 0x1234 is written as 0x34 and then 0x12.
    m_bytes.push_back(static_cast<std::uint8_t>(value));
    m_bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void ByteWriter::U16Be(std::uint16_t value) {
    m_bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    m_bytes.push_back(static_cast<std::uint8_t>(value));
}

void ByteWriter::U32Le(std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        m_bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void ByteWriter::U32Be(std::uint32_t value) {
    for (int i = 3; i >= 0; --i)
        m_bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void ByteWriter::U64Le(std::uint64_t value) {
    for (int i = 0; i < 8; ++i)
        m_bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void ByteWriter::Append(std::span<const std::uint8_t> bytes) {
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
}

void ByteWriter::Append(const std::string& bytes) {
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
}

} // namespace engine
