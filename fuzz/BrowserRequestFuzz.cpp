// The engine's browser service given any datagram: it answers only the requests for every
// instance or for its own, and its answer is one the launcher's parser reads back as this
// instance on its port.
#include "engine/Browser.h"
#include "platform/rules/network/BrowserResponse.h"

#include <cstdlib>
#include <iostream>

namespace {

[[noreturn]] void Fail(const char* what) {
    std::cerr << "browser_request_fuzz: " << what << "\n";
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const engine::BrowserInstance instance{"VM", "home", "15.0.2000.5", 50123};
    const auto answer = engine::BrowserAnswer({data, size}, instance);
    if (!answer)
        return 0;
    if (size == 0 || data[0] < 0x02 || data[0] > 0x04)
        Fail("an answer to a datagram that asks for no instance");
    const std::string datagram(answer->begin(), answer->end());
    const auto instances = platform::ParseResponse(datagram);
    if (!instances)
        Fail("an answer the launcher cannot read");
    const auto* found = platform::FindInstance(*instances, "HOME");
    if (!found || found->serverName != "VM" || found->tcpPort != instance.tcpPort)
        Fail("an answer that does not name this instance and its port");
    return 0;
}
