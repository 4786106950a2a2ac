#pragma once

#include <cstdint>
#include <string>

namespace platform {

// What one rung of the connection check found.
struct RungResult {
    bool passed = false;
    // Why it failed, in the system's words; for a name, what it resolved to.
    std::string detail;
    // The instance's TCP port, from the browser's answer.
    std::uint16_t port = 0;
};

// Tries from this computer what a client of the database will do to reach its server, one
// rung at a time. Each rung waits at most a short time of its own, and the window stays alive
// while it waits.
class ServerProbe {
public:
    virtual ~ServerProbe() = default;
    // The browser at the address (UDP 1434) answers for the instance with its TCP port.
    virtual RungResult AskBrowser(const std::string& address, const std::string& instance) = 0;
    // The port at the address accepts a TCP connection.
    virtual RungResult Connect(const std::string& address, std::uint16_t port) = 0;
    // The engine answers a TDS pre-login on that port: no login, so no password is sent.
    virtual RungResult PreLogin(const std::string& address, std::uint16_t port) = 0;
    // The name resolves, from this computer, to the address among others.
    virtual RungResult Resolve(const std::string& name, const std::string& address) = 0;
};

} // namespace platform
