#pragma once

#include "engine/Bytes.h"

#include <cstdint>
#include <initializer_list>
#include <optional>

namespace testing_support {

// A TDS packet as a client sends it (packet id 1): its header, claiming the length given or
// else its true length, then the payload.
engine::Bytes Packet(std::uint8_t type, std::uint8_t status, const engine::Bytes& payload,
                     std::optional<std::uint16_t> claimedLength = std::nullopt);

// The parts one after another, as they go down a connection.
engine::Bytes Join(std::initializer_list<engine::Bytes> parts);

} // namespace testing_support
