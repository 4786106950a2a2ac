#include "platform/posix/PosixLocalAddress.h"

#include "platform/Exception.h"
#include "platform/FirstIPv4Address.h"
#include "platform/HostComputerName.h"
#include "platform/Messages.h"

#include <optional>

namespace platform {

std::string PosixLocalAddress::LocalIP() {
    const std::optional<std::string> ownName = HostComputerName();
    if (!ownName)
        throw Exception(messages::NoComputerName());
    return FirstIPv4AddressOf(NameToResolve(*ownName));
}

} // namespace platform
