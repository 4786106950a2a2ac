/*
 * Gives the first IPv4 address that this computer's name resolves to, raising when no computer
 * name is known.
 */
#include "platform/posix/PosixLocalAddress.h"

#include "platform/HostComputerName.h"
#include "platform/rules/Exception.h"
#include "platform/rules/Messages.h"
#include "platform/rules/network/FirstIPv4Address.h"

#include <optional>

namespace platform {

std::string PosixLocalAddress::LocalIP() {
    const std::optional<std::string> ownName = HostComputerName();
    if (!ownName)
        throw Exception(messages::NoComputerName());
    return FirstIPv4AddressOf(*ownName, ResolveComputerName(*ownName));
}

} // namespace platform
