#pragma once

#include "platform/Sockets.h"

#include <string>

namespace platform {

// The first IPv4 address of what resolving the computer's name gave, dotted decimal; raises
// an Exception naming the name and saying why when it gave none, or no IPv4 address.
std::string FirstIPv4AddressOf(const std::string& computerName, const ResolvedName& resolved);

} // namespace platform
