/*
 * Gives the computer's Windows-style name, from COMPUTERNAME when set, else derived from the host
 * name, and resolves a name to this computer's own addresses only when it is one of the host's own
 * names.
 */
#include "platform/HostComputerName.h"

#include "platform/posix/InterfaceAddresses.h"
#include "platform/rules/WindowsComputerName.h"
#include "platform/rules/network/OwnName.h"

#include <array>
#include <cstdlib>
#include <unistd.h>

namespace platform {
namespace {

std::optional<std::string> HostName() {
    std::array<char, 256> host{};
    // One byte fewer than the buffer is passed, so the zeroed last byte ends the string even when
    // a long name is truncated without a terminator.
    if (::gethostname(host.data(), host.size() - 1) != 0)
        return std::nullopt;
    return std::string(host.data());
}

} // namespace

std::optional<std::string> HostComputerName() {
    if (const char* name = std::getenv("COMPUTERNAME"); name != nullptr && *name != '\0')
        return std::string(name);
    const std::optional<std::string> host = HostName();
    return host ? WindowsComputerName(*host) : std::nullopt;
}

std::optional<ResolvedName> ResolveThisComputer(const std::string& name) {
    const std::optional<std::string> host = HostName();
    const std::optional<std::string> hostComputerName =
        host ? WindowsComputerName(*host) : std::nullopt;
    const std::vector<std::string> hostNames =
        hostComputerName ? OwnNamesToTry(*host, *hostComputerName) : std::vector<std::string>{};
    if (!IsAmong(name, hostNames))
        return std::nullopt;
    return ResolveOwnName(hostNames, ResolveName, posix::ThisComputerHolds);
}

} // namespace platform
