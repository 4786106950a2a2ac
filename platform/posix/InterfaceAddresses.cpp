/*
 * Decides whether a numeric IPv4 or IPv6 address belongs to this computer by parsing it and
 * comparing its bytes with each interface address that getifaddrs lists in the same family. Bytes
 * reads the address bytes out of either sockaddr family, and SameUnderMask compares two such byte
 * strings under a netmask, which only loopback interfaces use.
 */
#include "platform/posix/InterfaceAddresses.h"

#include <algorithm>
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <memory>
#include <net/if.h>
#include <netinet/in.h>
#include <span>
#include <sys/socket.h>

namespace platform::posix {
namespace {

// The address's bytes, in network order, as one family stores them.
std::span<const unsigned char> Bytes(const sockaddr* address) {
    if (address->sa_family == AF_INET)
        return {reinterpret_cast<const unsigned char*>(
                    &reinterpret_cast<const sockaddr_in*>(address)->sin_addr),
                sizeof(in_addr)};
    return {reinterpret_cast<const unsigned char*>(
                &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr),
            sizeof(in6_addr)};
}

bool SameUnderMask(std::span<const unsigned char> a, std::span<const unsigned char> b,
                   std::span<const unsigned char> mask) {
    for (std::size_t i = 0; i < a.size(); ++i)
        if ((a[i] & mask[i]) != (b[i] & mask[i]))
            return false;
    return true;
}

} // namespace

bool ThisComputerHolds(const std::string& numeric) {
    // A link-local IPv6 address may carry its interface: fe80::1%eth0.
    const std::string address = numeric.substr(0, numeric.find('%'));
    // Any colon means IPv6; a dotted IPv4 address never holds one.
    const int family = address.find(':') == std::string::npos ? AF_INET : AF_INET6;
    unsigned char wanted[sizeof(in6_addr)] = {};
    if (::inet_pton(family, address.c_str(), wanted) != 1)
        return false;
    const std::size_t size = family == AF_INET ? sizeof(in_addr) : sizeof(in6_addr);
    const std::span<const unsigned char> bytes(wanted, size);
    if (std::all_of(bytes.begin(), bytes.end(), [](unsigned char b) { return b == 0; }))
        return false;

    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return false;
    // Frees the list on every return, including the early true from inside the loop.
    const std::unique_ptr<ifaddrs, decltype(&::freeifaddrs)> owned(list, ::freeifaddrs);
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != family)
            continue;
        const auto own = Bytes(entry->ifa_addr);
        if (std::equal(own.begin(), own.end(), bytes.begin()))
            return true;
        const bool loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        if (loopback && entry->ifa_netmask != nullptr &&
            SameUnderMask(own, bytes, Bytes(entry->ifa_netmask)))
            return true;
    }
    return false;
}

} // namespace platform::posix
