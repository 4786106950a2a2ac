#pragma once

#include "engine/Bytes.h"
#include "engine/Packets.h"

#include <vector>

namespace testing_support {

// One well-formed request of each kind a client sends, for runs that damage or mutate them:
// PRELOGIN, LOGIN7 (sa, tulip), an attention, a Transaction Manager commit, SQL batches of
// every statement the engine knows, and the prepared-statement and sp_executesql calls.
struct RequestSeed {
    engine::PacketType type;
    engine::Bytes payload;
};

std::vector<RequestSeed> RequestSeeds();

} // namespace testing_support
