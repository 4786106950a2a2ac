/*
 * Picks the first IPv4 address from a name's resolution. It raises an Exception with the
 * resolver's failure text when there are no addresses at all, and a different one when every
 * address is IPv6.
 */
#include "platform/rules/network/FirstIPv4Address.h"

#include "platform/rules/Exception.h"
#include "platform/rules/Messages.h"

namespace platform {

std::string FirstIPv4AddressOf(const std::string& computerName, const ResolvedName& resolved) {
    if (resolved.addresses.empty())
        throw Exception(messages::CannotResolveComputerName(computerName, resolved.failure));
    for (const ResolvedName::Address& address : resolved.addresses)
        if (!address.ipv6)
            return address.numeric;
    throw Exception(messages::ComputerNameWithoutIPv4(computerName));
}

} // namespace platform
