#pragma once

#include "platform/LiveWork.h"
#include "platform/ServerProbe.h"

#include <chrono>
#include <functional>

namespace platform {

// The connection check's rungs over this host's sockets (Sockets.h) and resolver, each run
// by the host's LiveWork so that the window stays alive, each within its own deadline.
class SocketServerProbe final : public ServerProbe {
public:
    // How long each rung waits at most: long enough for a server on the local network that
    // answers, short enough that one that never does is found out within a few seconds.
    static constexpr std::chrono::milliseconds rungDeadline{3000};

    explicit SocketServerProbe(LiveWork& live) : m_live(live) {}

    RungResult AskBrowser(const std::string& address, const std::string& instance) override;
    RungResult Connect(const std::string& address, std::uint16_t port) override;
    RungResult PreLogin(const std::string& address, std::uint16_t port) override;
    RungResult Resolve(const std::string& name, const std::string& address) override;

private:
    // Runs one rung through the host's LiveWork and gives what it found.
    RungResult Live(const std::function<RungResult()>& rung);

    LiveWork& m_live;
};

} // namespace platform
