// The launcher's reading of a browser answer, which any host on the network can send: it
// refuses the datagram or gives instances whose names are whole fields of it and whose
// ports are ports, and it reads only as far as the answer's length says.
#include "platform/rules/network/BrowserResponse.h"

#include <cstdlib>
#include <iostream>

namespace {

using platform::ServerInstance;

[[noreturn]] void Fail(const char* what) {
    std::cerr << "browser_response_fuzz: " << what << "\n";
    std::abort();
}

bool Same(const ServerInstance& left, const ServerInstance& right) {
    return left.serverName == right.serverName && left.instanceName == right.instanceName &&
           left.tcpPort == right.tcpPort;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string datagram(reinterpret_cast<const char*>(data), size);
    const auto instances = platform::ParseResponse(datagram);
    if (!instances)
        return 0;
    for (const ServerInstance& instance : *instances) {
        if (instance.serverName.find(';') != std::string::npos ||
            instance.instanceName.find(';') != std::string::npos)
            Fail("a name that runs over a field's end");
        if (instance.tcpPort == 0)
            Fail("port 0");
    }
    const auto padded = platform::ParseResponse(datagram + "tcp;1;;");
    if (!padded || padded->size() != instances->size() ||
        !std::equal(instances->begin(), instances->end(), padded->begin(), Same))
        Fail("bytes after the answer's length change what it says");
    return 0;
}
