// Mutated requests over sockets into a running engine, which must go on serving and exit
// cleanly; the session's own parsing of them is the session fuzzer's.
#include "tests/engine/RawTdsClient.h"
#include "tests/engine/RequestSeeds.h"
#include "tests/support/EngineProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <vector>

namespace {

using engine::Bytes;
using testing_support::RequestSeed;

// A request framed into packets of a random size, then damaged in a few random ways.
Bytes Mutated(const RequestSeed& seed, std::mt19937& random) {
    // Picks uniformly in [0, below), and returns 0 when below is 0, because
    // uniform_int_distribution needs its lower bound at most its upper one and 0 - 1 would wrap
    // around.
    auto pick = [&](std::size_t below) {
        return below == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, below - 1)(random);
    };
    // Packet sizes run from 512 to 4607, so longer payloads are split across several packets.
    Bytes bytes = engine::Frame(seed.type, seed.payload, 512 + pick(4096));
    // Applies one to four damages. The loop stops early once truncation has emptied the bytes,
    // because every damage indexes into them.
    const std::size_t damages = 1 + pick(4);
    for (std::size_t i = 0; i < damages && !bytes.empty(); ++i) {
        switch (pick(6)) {
        case 0:
            bytes[pick(bytes.size())] ^= static_cast<std::uint8_t>(1u << pick(8));
            break;
        case 1:
            bytes[pick(bytes.size())] = pick(2) ? 0xFF : 0x00;
            break;
        case 2:
            // Truncates to a random shorter length, possibly zero.
            bytes.resize(pick(bytes.size()));
            break;
        case 3: {
            const std::size_t at = pick(bytes.size());
            bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                         static_cast<std::uint8_t>(pick(256)));
            break;
        }
        case 4: { // a length field somewhere set to something large
            const std::size_t at = pick(bytes.size() - 1);
            bytes[at] = 0xFF;
            bytes[at + 1] = static_cast<std::uint8_t>(pick(256));
            break;
        }
        default: { // a slice repeated
            const std::size_t from = pick(bytes.size());
            // Clamps the length so the slice never runs past the end.
            const std::size_t length = std::min<std::size_t>(pick(64), bytes.size() - from);
            // The slice is copied before inserting because inserting into bytes invalidates
            // iterators into it. The insertion point is drawn only after the copy.
            const Bytes slice(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                              bytes.begin() + static_cast<std::ptrdiff_t>(from + length));
            bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(pick(bytes.size())),
                         slice.begin(), slice.end());
        }
        }
    }
    return bytes;
}

TEST(EngineRobustness, GoesOnServingThroughMutatedRequests) {
    // The seed goes into every failure message, and seeding mt19937 with it replays the same 200
    // cases.
    const unsigned seed = std::random_device()();
    std::mt19937 random(seed);
    const auto seeds = testing_support::RequestSeeds();
    testing_support::EngineProcessOptions options;
    options.loginTimeoutSeconds = 2;
    testing_support::EngineProcess engine(options);
    for (int i = 0; i < 200; ++i) {
        const Bytes bytes = Mutated(seeds[random() % seeds.size()], random);
        testing_support::RawTdsClient client(engine.Port());
        // Half the cases log in first, so damaged requests reach both fresh connections and
        // logged-in sessions.
        if (random() % 2 == 0) {
            ASSERT_TRUE(client.Login()) << "case " << i << ", seed " << seed;
        }
        client.SendRaw(bytes);
        // Either outcome is accepted here. The wait only gives the engine up to 50 ms to react
        // before the client closes.
        client.HungUp(std::chrono::milliseconds(50));
    }
    // After all cases, a clean login must still succeed and the engine must stop with exit status
    // 0.
    testing_support::RawTdsClient last(engine.Port());
    EXPECT_TRUE(last.Login()) << "seed " << seed << "\n" << engine.Output();
    EXPECT_EQ(0, engine.Stop()) << "seed " << seed << "\n" << engine.Output();
}

} // namespace
