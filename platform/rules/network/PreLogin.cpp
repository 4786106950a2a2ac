/*
 * Builds the client's pre-login packet and checks incoming bytes against the shape of the answer.
 * A caller reads until PacketLength is met, uses MayBeAnswer to stop early on bytes that cannot be
 * an answer, then checks the whole packet with IsAnswer.
 */
#include "platform/rules/network/PreLogin.h"

#include <cstdint>

namespace platform::prelogin {
namespace {

constexpr std::size_t headerSize = 8;
constexpr std::uint8_t preLoginType = 0x12;
constexpr std::uint8_t tabularResultType = 0x04;
constexpr std::uint8_t endOfMessage = 0x01;
constexpr std::uint8_t versionOption = 0x00;
constexpr std::uint8_t encryptionOption = 0x01;
constexpr std::uint8_t terminator = 0xFF;
constexpr std::uint8_t encryptionNotSupported = 0x02;

std::uint16_t BigEndian16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) << 8 |
                                      static_cast<std::uint8_t>(bytes[at + 1]));
}

void AppendBigEndian16(std::string& bytes, std::size_t value) {
    bytes += static_cast<char>((value >> 8) & 0xFF);
    bytes += static_cast<char>(value & 0xFF);
}

} // namespace

std::string Request() {
    // Two options of 5 bytes each and the terminator, then their data: a version of 6 bytes
    // and the encryption byte.
    const std::size_t table = 2 * 5 + 1;
    std::string payload;
    payload += static_cast<char>(versionOption);
    // Option offsets count from the start of the payload, so the version data begins at 11 and the
    // encryption byte at 17.
    AppendBigEndian16(payload, table);
    AppendBigEndian16(payload, 6);
    payload += static_cast<char>(encryptionOption);
    AppendBigEndian16(payload, table + 6);
    AppendBigEndian16(payload, 1);
    payload += static_cast<char>(terminator);
    payload += std::string("\x01\x00\x00\x00\x00\x00", 6);
    payload += static_cast<char>(encryptionNotSupported);

    std::string packet;
    packet += static_cast<char>(preLoginType);
    packet += static_cast<char>(endOfMessage);
    // The header's length counts the header too: 8 plus the 18 payload bytes gives 26.
    AppendBigEndian16(packet, headerSize + payload.size());
    packet += std::string("\x00\x00\x01\x00", 4); // server process id, packet number, window
    return packet + payload;
}

std::size_t PacketLength(std::string_view header) {
    if (header.size() < headerSize)
        return 0;
    const std::size_t length = BigEndian16(header, 2);
    // A length under 8 cannot even hold its own header, so it is treated as no header.
    return length >= headerSize ? length : 0;
}

bool MayBeAnswer(std::string_view start) {
    if (start.empty())
        return true;
    if (static_cast<std::uint8_t>(start[0]) != tabularResultType)
        return false;
    // Before 8 bytes arrive, only the type byte can be judged.
    return start.size() < headerSize || PacketLength(start) != 0;
}

bool IsAnswer(std::string_view packet) {
    if (PacketLength(packet) != packet.size() ||
        static_cast<std::uint8_t>(packet[0]) != tabularResultType)
        return false;
    const std::string_view payload = packet.substr(headerSize);
    bool version = false;
    // Each option entry is 5 bytes: the type, a big-endian offset and a big-endian length. The
    // terminator is a single byte, so it is checked before the bounds test for a full entry.
    for (std::size_t at = 0; at < payload.size(); at += 5) {
        const auto option = static_cast<std::uint8_t>(payload[at]);
        if (option == terminator)
            return version;
        if (at + 5 > payload.size())
            return false;
        const std::size_t offset = BigEndian16(payload, at + 1);
        const std::size_t length = BigEndian16(payload, at + 3);
        // Offsets are relative to the payload, and an option whose data would run past it rejects
        // the packet.
        if (offset + length > payload.size())
            return false;
        // A version option counts only with at least 6 bytes of data.
        version = version || (option == versionOption && length >= 6);
    }
    // Running out of payload before the terminator rejects the packet.
    return false;
}

} // namespace platform::prelogin
