/*
 * Binds one kind of socket on each address of a list, all on the same port, through a Binder that
 * is either the system's or one a test supplies. BindEveryAddress binds the first address that
 * works on the port asked for, or a free one for 0, and asks every later address for that same
 * port; an address that fails is skipped with its reason. When a free port chosen on one address
 * is refused on a later one that can still bind a port of its own, every socket of the round is
 * closed and the round retried, eight rounds at most. ComputerNameAddresses builds the address
 * list from a resolved computer name.
 */
#include "engine/Listening.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>

namespace engine {
namespace {

// A free port of the first address may be taken on another: then another free port is tried.
constexpr int freePortAttempts = 8;

class PlatformBinder final : public Binder {
public:
    platform::SocketHandle Bind(const std::string& address, std::uint16_t port,
                                platform::SocketKind kind, std::uint16_t& boundPort) override {
        return platform::BindSocket(address, port, kind, boundPort);
    }
    void Close(platform::SocketHandle socket) override { platform::CloseSocket(socket); }
};

// Whether the address takes a socket on a free port of its own: then only the port it was
// given is taken there, and the address itself is fine.
bool BindsOnAFreePort(Binder& binder, const std::string& address, platform::SocketKind kind) {
    try {
        std::uint16_t ignored = 0;
        // A probe on port 0, closed at once: if even this bind throws, the fault lies with the
        // address, not the port.
        binder.Close(binder.Bind(address, 0, kind, ignored));
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

} // namespace

std::vector<std::string> ComputerNameAddresses(const std::string& computerName,
                                               const platform::ResolvedName& resolved) {
    if (resolved.addresses.empty())
        throw std::runtime_error("cannot listen under this computer's name " + computerName +
                                 ": it resolves to no address of this computer (" +
                                 resolved.failure + ")");
    std::vector<std::string> addresses;
    for (const auto& address : resolved.addresses)
        addresses.push_back(address.numeric);
    // Loopback is added only when the resolver did not give it, so it never appears twice.
    if (std::find(addresses.begin(), addresses.end(), "127.0.0.1") == addresses.end())
        addresses.push_back("127.0.0.1");
    return addresses;
}

Binder& SystemBinder() {
    // A single instance, shared by every caller that takes the default binder.
    static PlatformBinder binder;
    return binder;
}

Listeners BindEveryAddress(const std::vector<std::string>& addresses, std::uint16_t port,
                           platform::SocketKind kind, std::uint16_t& boundPort, Binder& binder) {
    for (int attempt = 1;; ++attempt) {
        Listeners bound;
        bool portTakenElsewhere = false;
        for (const std::string& address : addresses) {
            try {
                // The first socket bound sets boundPort. With port 0, if the first address binds
                // 50000, each later address is asked for 50000, not for a free port of its own.
                const std::uint16_t wanted = bound.sockets.empty() ? port : boundPort;
                bound.sockets.push_back(binder.Bind(address, wanted, kind, boundPort));
                bound.addresses.push_back(address);
            } catch (const std::system_error& error) {
                // On the eighth round, or with a fixed port, the address is skipped instead of
                // retried.
                portTakenElsewhere = port == 0 && !bound.sockets.empty() &&
                                     attempt < freePortAttempts &&
                                     BindsOnAFreePort(binder, address, kind);
                if (portTakenElsewhere)
                    break;
                bound.skipped.push_back(address + ": " + error.what());
            }
        }
        if (portTakenElsewhere) {
            // Closed before the next round, so a retry never leaves a socket of an earlier round
            // open.
            for (const platform::SocketHandle socket : bound.sockets)
                binder.Close(socket);
            continue;
        }
        if (bound.sockets.empty()) {
            std::string reasons;
            for (const std::string& reason : bound.skipped)
                reasons += (reasons.empty() ? "" : "; ") + reason;
            throw std::runtime_error("cannot listen on any of its addresses: " + reasons);
        }
        return bound;
    }
}

void CloseEvery(const std::vector<platform::SocketHandle>& sockets) {
    for (const platform::SocketHandle socket : sockets)
        platform::CloseSocket(socket);
}

} // namespace engine
