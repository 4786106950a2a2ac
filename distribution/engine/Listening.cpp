/*
 * Turns a computer name into numeric addresses to listen on, then binds one socket per address on
 * a single shared port. The first bind fixes the port through boundPort and each later address
 * asks for that number; a refusal after port 0 closes everything and retries, up to
 * freePortAttempts passes over the whole list.
 */
#include "distribution/engine/Listening.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>

namespace engine {
namespace {

// A free port of the first address may be taken on another: then another free port is tried.
constexpr int freePortAttempts = 8;

} // namespace

std::vector<std::string> ComputerNameAddresses(const std::string& computerName) {
    const platform::ResolvedName resolved = platform::ResolveName(computerName);
    if (resolved.addresses.empty())
        throw std::runtime_error("cannot listen under this computer's name " + computerName +
                                 ": it resolves to no address (" + resolved.failure + ")");
    std::vector<std::string> addresses;
    for (const auto& address : resolved.addresses)
        addresses.push_back(address.numeric);
    if (std::find(addresses.begin(), addresses.end(), "127.0.0.1") == addresses.end())
        addresses.push_back("127.0.0.1");
    return addresses;
}

std::vector<platform::SocketHandle> BindEveryAddress(const std::vector<std::string>& addresses,
                                                     std::uint16_t port, platform::SocketKind kind,
                                                     std::uint16_t& boundPort) {
    std::vector<platform::SocketHandle> sockets;
    for (int attempt = 1;; ++attempt) {
        try {
            for (const std::string& address : addresses) {
                const std::uint16_t wanted = sockets.empty() ? port : boundPort;
                sockets.push_back(platform::BindSocket(address, wanted, kind, boundPort));
            }
            return sockets;
        } catch (const std::system_error&) {
            // Computed before the clear: only a port-0 request that bound at least one address may
            // retry, while a failure on the first address or on a fixed port rethrows at once.
            const bool freePortTakenElsewhere = port == 0 && sockets.size() > 0;
            CloseEvery(sockets);
            sockets.clear();
            if (!freePortTakenElsewhere || attempt == freePortAttempts)
                throw;
        }
    }
}

void CloseEvery(const std::vector<platform::SocketHandle>& sockets) {
    for (const platform::SocketHandle socket : sockets)
        platform::CloseSocket(socket);
}

} // namespace engine
