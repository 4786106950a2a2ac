#pragma once

#include "platform/LocalAddress.h"

namespace platform {

// Resolves this computer's name, as HostComputerName gives it (to this computer's own
// addresses where it is the host's: ResolveThisComputer), and gives the first IPv4 address
// in the resolver's order; raises when the computer has no name or the name no address.
class PosixLocalAddress final : public LocalAddress {
public:
    std::string LocalIP() override;
};

} // namespace platform
