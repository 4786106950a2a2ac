/*
 * Checks how BindEveryAddress binds one socket per address through a Binder, using FakeBinder so
 * that stale addresses and taken ports can be arranged. Each case compares the bound addresses,
 * the skip reasons, the chosen port and the set of open handles. When no address can be bound, the
 * call must throw with every reason and leave nothing open. ComputerNameAddresses must keep the
 * resolved addresses in order and append loopback once.
 */
#include "engine/Listening.h"
#include "tests/engine/FakeBinder.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using testing_support::FakeBinder;

TEST(Listening, BindsWhatCanBeBoundAndSaysWhyTheRestCannot) {
    struct Case {
        const char* what;
        std::vector<std::string> addresses;
        std::uint16_t port;
        std::set<std::pair<std::string, std::uint16_t>> taken;
        std::vector<std::string> bound;
        std::vector<std::string> skipped;
        std::uint16_t boundPort;
    };
    const std::string stale = "192.0.2.7";
    // A skip reason reads the address, a colon, then the binder's message, and the port in it is
    // the one asked for at that moment. It is 0 when the stale address comes first, and 50000 when
    // an earlier address already took the free port 50000 and later addresses are asked for that
    // same port. When 50000 is taken on the second address, both addresses still end on one shared
    // port, 50002 here, and nothing is reported as skipped.
    const Case cases[] = {
        {"every address", {"127.0.1.1", "127.0.0.1"}, 0, {}, {"127.0.1.1", "127.0.0.1"}, {}, 50000},
        {"a stale first address",
         {stale, "127.0.1.1", "127.0.0.1"},
         0,
         {},
         {"127.0.1.1", "127.0.0.1"},
         {"192.0.2.7: bind 192.0.2.7 port 0: Cannot assign requested address"},
         50000},
        {"a stale address after the first",
         {"127.0.1.1", stale, "127.0.0.1"},
         0,
         {},
         {"127.0.1.1", "127.0.0.1"},
         {"192.0.2.7: bind 192.0.2.7 port 50000: Cannot assign requested address"},
         50000},
        {"the free port of the first taken on another: another free port for all",
         {"127.0.1.1", "127.0.0.1"},
         0,
         {{"127.0.0.1", 50000}},
         {"127.0.1.1", "127.0.0.1"},
         {},
         50002},
        {"a fixed port taken on one address",
         {"127.0.1.1", "127.0.0.1"},
         1434,
         {{"127.0.1.1", 1434}},
         {"127.0.0.1"},
         {"127.0.1.1: bind 127.0.1.1 port 1434: Address already in use"},
         1434},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeBinder binder;
        binder.stale = {stale};
        binder.taken = c.taken;
        std::uint16_t boundPort = 0;
        const engine::Listeners listeners = engine::BindEveryAddress(
            c.addresses, c.port, platform::SocketKind::Stream, boundPort, binder);
        EXPECT_EQ(listeners.addresses, c.bound);
        EXPECT_EQ(listeners.skipped, c.skipped);
        EXPECT_EQ(boundPort, c.boundPort);
        // Matching the returned handles against the binder's open set shows that every returned
        // handle is still open and every handle the engine stopped using has been closed.
        EXPECT_EQ(std::set(listeners.sockets.begin(), listeners.sockets.end()), binder.open);
    }
}

// When both addresses fail, the thrown message joins each reason with "; " in address order behind
// a fixed prefix, and no handle stays open.
TEST(Listening, NoAddressBoundFailsWithEveryReasonAndNothingOpen) {
    FakeBinder binder;
    binder.stale = {"192.0.2.7"};
    binder.taken = {{"127.0.0.1", 1434}};
    std::uint16_t boundPort = 0;
    try {
        engine::BindEveryAddress({"192.0.2.7", "127.0.0.1"}, 1434, platform::SocketKind::Datagram,
                                 boundPort, binder);
        ADD_FAILURE() << "bound";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "cannot listen on any of its addresses: 192.0.2.7: bind 192.0.2.7 port 1434: "
                  "Cannot assign requested address; 127.0.0.1: bind 127.0.0.1 port 1434: Address "
                  "already in use");
    }
    EXPECT_TRUE(binder.open.empty());
}

TEST(Listening, UnderTheComputersNameItsAddressesThenLoopback) {
    platform::ResolvedName resolved;
    resolved.Add({"127.0.1.1"});
    resolved.Add({"192.0.2.7"});
    EXPECT_EQ(engine::ComputerNameAddresses("SETUPBOX", resolved),
              (std::vector<std::string>{"127.0.1.1", "192.0.2.7", "127.0.0.1"}));
    resolved.Add({"127.0.0.1"});
    EXPECT_EQ(engine::ComputerNameAddresses("SETUPBOX", resolved),
              (std::vector<std::string>{"127.0.1.1", "192.0.2.7", "127.0.0.1"}));
    EXPECT_THROW(engine::ComputerNameAddresses("SETUPBOX", {{}, "no address"}), std::runtime_error);
}

} // namespace
