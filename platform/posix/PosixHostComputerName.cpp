#include "platform/HostComputerName.h"

#include "platform/WindowsComputerName.h"

#include <array>
#include <cstdlib>
#include <unistd.h>

namespace platform {
namespace {

std::optional<std::string> HostName() {
    std::array<char, 256> host{};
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

std::string NameToResolve(const std::string& computerName) {
    const std::optional<std::string> host = HostName();
    return host && IsComputerNameOf(computerName, *host) ? *host : computerName;
}

} // namespace platform
