#pragma once

#include "platform/Sockets.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Where the engine listens to be reached under this computer's name: every address the name
// resolves to, in the resolver's order, then 127.0.0.1 unless it is among them. Throws
// std::runtime_error naming the name when it resolves to no address.
std::vector<std::string> ComputerNameAddresses(const std::string& computerName);

// Sockets of one kind, one on each address, all on the same port: the one asked for, or for
// 0 a free port of the first address, which the others then take too. Throws
// std::system_error naming the failed call, with no socket left open.
std::vector<platform::SocketHandle> BindEveryAddress(const std::vector<std::string>& addresses,
                                                     std::uint16_t port, platform::SocketKind kind,
                                                     std::uint16_t& boundPort);

// Closes each of the sockets.
void CloseEvery(const std::vector<platform::SocketHandle>& sockets);

} // namespace engine
