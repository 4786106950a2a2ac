#pragma once

#include <string>

namespace platform {

// The first IPv4 address that resolving the computer's name yields, dotted decimal; raises
// an Exception saying why when the name does not resolve or has no IPv4 address. Built into
// each host's platform library, over that host's resolver (Sockets.h).
std::string FirstIPv4AddressOf(const std::string& computerName);

} // namespace platform
