#include "platform/Sockets.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <system_error>

namespace {

namespace fs = std::filesystem;

std::ptrdiff_t OpenDescriptors() {
    return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator());
}

// A socket made for a call that then fails is closed with the failure, not left to the caller,
// who never sees it: a server retrying would run out of descriptors.
TEST(PosixSockets, ACallThatFailsAfterMakingItsSocketClosesIt) {
    std::uint16_t taken = 0;
    const platform::OwnedSocket holder(
        platform::BindSocket("127.0.0.1", 0, platform::SocketKind::Stream, taken));
    const struct {
        const char* call;
        std::function<void()> make;
    } cases[] = {
        {"bind on a port another socket holds",
         [&] {
             std::uint16_t bound = 0;
             platform::BindSocket("127.0.0.1", taken, platform::SocketKind::Stream, bound);
         }},
        // A datagram socket connects to the broadcast address only with SO_BROADCAST.
        {"connect to the broadcast address",
         [] { platform::StartConnecting("255.255.255.255", 9, platform::SocketKind::Datagram); }},
    };
    for (const auto& [call, make] : cases) {
        const auto before = OpenDescriptors();
        EXPECT_THROW(make(), std::system_error) << call;
        EXPECT_EQ(OpenDescriptors(), before) << call;
    }
}

} // namespace
