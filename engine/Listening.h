#pragma once

#include "platform/Sockets.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Where the engine listens to be reached under this computer's name, given what resolving
// the name to this computer's own addresses gave (ResolveThisComputer): every address, in
// the resolver's order, then 127.0.0.1 unless it is among them. Throws std::runtime_error
// naming the name and what it resolved to when it gave no address of this computer.
std::vector<std::string> ComputerNameAddresses(const std::string& computerName,
                                               const platform::ResolvedName& resolved);

// Binds and closes sockets: the system's, or a stand-in's where tests choose the outcomes.
class Binder {
public:
    virtual ~Binder() = default;
    // As platform::BindSocket: throws std::system_error naming the failed call.
    virtual platform::SocketHandle Bind(const std::string& address, std::uint16_t port,
                                        platform::SocketKind kind, std::uint16_t& boundPort) = 0;
    virtual void Close(platform::SocketHandle socket) = 0;
};
Binder& SystemBinder();

// The sockets of one kind that could be bound, and why the other addresses could not.
struct Listeners {
    std::vector<platform::SocketHandle> sockets;
    std::vector<std::string> addresses; // of the sockets, in the order given
    std::vector<std::string> skipped;   // "<address>: <failed call>: <reason>"
};

// A socket of one kind on each address that can be bound, all on the same port: the one
// asked for, or for 0 a free port of the first address bound, which the others then take
// too. An address that cannot be bound (a stale one in the host file, say) is skipped with
// its reason. Throws std::runtime_error giving every reason when none can be bound, with no
// socket left open.
Listeners BindEveryAddress(const std::vector<std::string>& addresses, std::uint16_t port,
                           platform::SocketKind kind, std::uint16_t& boundPort,
                           Binder& binder = SystemBinder());

// Closes each of the sockets.
void CloseEvery(const std::vector<platform::SocketHandle>& sockets);

} // namespace engine
