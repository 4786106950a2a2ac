#include "platform/posix/PosixLocalAddress.h"

#include "platform/Exception.h"
#include "platform/HostComputerName.h"
#include "platform/Messages.h"
#include "platform/Sockets.h"

#include <optional>

namespace platform {

std::string PosixLocalAddress::LocalIP() {
    const std::optional<std::string> ownName = HostComputerName();
    if (!ownName)
        throw Exception(messages::NoComputerName());
    const std::string& name = *ownName;
    const ResolvedName resolved = ResolveName(name);
    if (resolved.addresses.empty())
        throw Exception(messages::CannotResolveComputerName(name, resolved.failure));
    for (const ResolvedName::Address& address : resolved.addresses)
        if (!address.ipv6)
            return address.numeric;
    throw Exception(messages::ComputerNameWithoutIPv4(name));
}

} // namespace platform
