// The launcher's reading of a pre-login answer, which whoever listens on the server's port
// sends to every client's connection check: it takes only a whole tabular packet of the
// length its header gives, and never reads past it.
#include "platform/rules/network/PreLogin.h"

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

[[noreturn]] void Fail(const char* what) {
    std::cerr << "prelogin_answer_fuzz: " << what << "\n";
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string packet(reinterpret_cast<const char*>(data), size);
    const std::size_t length = platform::prelogin::PacketLength(packet);
    if (length != 0 && length < 8)
        Fail("a length shorter than the header");
    if (!platform::prelogin::IsAnswer(packet))
        return 0;
    if (length != size || static_cast<std::uint8_t>(packet[0]) != 0x04)
        Fail("an answer that is no whole tabular packet");
    if (platform::prelogin::IsAnswer(packet + "x"))
        Fail("bytes past the packet's length taken for the answer");
    return 0;
}
