/*
 * Builds raw TDS byte streams for tests. Packet puts an 8-byte header before a payload. The
 * header's length field is either the true size or a claimed one, so a test can send a packet that
 * misstates its length. Join strings packets together as one connection would carry them.
 */
#include "tests/support/TdsPackets.h"

#include <algorithm>
#include <iterator>

namespace testing_support {

engine::Bytes Packet(std::uint8_t type, std::uint8_t status, const engine::Bytes& payload,
                     std::optional<std::uint16_t> claimedLength) {
    // The true length counts the header, so a 5-byte payload gives 13. A claimed length changes
    // only the header; the whole payload is still copied.
    const std::size_t length = claimedLength ? *claimedLength : payload.size() + 8;
    // The length is big-endian in bytes 2 and 3. Byte 6 is the packet id 1, and the other bytes
    // are zero.
    const std::uint8_t header[] = {type,
                                   status,
                                   static_cast<std::uint8_t>(length >> 8),
                                   static_cast<std::uint8_t>(length),
                                   0,
                                   0,
                                   1,
                                   0};
    // Sized at once: GCC 12 at -O3 takes an insert after an 8-byte vector for a write past it.
    engine::Bytes packet(sizeof header + payload.size());
    // The inner copy returns the position just past the header, and the payload is written from
    // there.
    std::copy(payload.begin(), payload.end(),
              std::copy(std::begin(header), std::end(header), packet.begin()));
    return packet;
}

engine::Bytes Join(std::initializer_list<engine::Bytes> parts) {
    engine::Bytes joined;
    for (const engine::Bytes& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

} // namespace testing_support
