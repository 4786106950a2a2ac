/*
 * Lists this computer's IPv4 addresses. IPv4Addresses reads the adapter table from
 * GetAdaptersAddresses and grows its buffer when told it is too small. AddressesOf then walks the
 * adapters' linked list and each adapter's unicast addresses. Each address that is kept becomes an
 * AdapterAddress holding the adapter's name, the dotted address and whether DHCP is on. An adapter
 * with several addresses gives one entry for each.
 */
#include "platform/win32/Win32Adapters.h"

#include "platform/win32/WideText.h"

#include <cstdint>
#include <memory>
#include <new>
#include <string>

namespace platform {
namespace {

// Dotted decimal by hand: inet_ntop is Vista's.
std::string Dotted(const sockaddr_in& address) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&address.sin_addr);
    return std::to_string(bytes[0]) + "." + std::to_string(bytes[1]) + "." +
           std::to_string(bytes[2]) + "." + std::to_string(bytes[3]);
}

// Uses the friendly name when it is present and not empty, otherwise the description, otherwise an
// empty name.
std::string NameOf(const IP_ADAPTER_ADDRESSES_XP& adapter) {
    if (adapter.FriendlyName != nullptr && adapter.FriendlyName[0] != L'\0')
        return win32::Narrow(adapter.FriendlyName);
    return adapter.Description != nullptr ? win32::Narrow(adapter.Description) : std::string();
}

} // namespace

std::vector<AdapterAddress> win32::AddressesOf(const IP_ADAPTER_ADDRESSES_XP* adapters) {
    std::vector<AdapterAddress> found;
    for (const auto* adapter = adapters; adapter != nullptr; adapter = adapter->Next) {
        if (adapter->IfType == IF_TYPE_SOFTWARE_LOOPBACK)
            continue;
        for (const auto* unicast = adapter->FirstUnicastAddress; unicast != nullptr;
             unicast = unicast->Next) {
            const SOCKET_ADDRESS& where = unicast->Address;
            // Only IPv4 entries whose length covers a whole sockaddr_in are read as one. This
            // keeps the cast below inside the entry.
            if (where.lpSockaddr == nullptr || where.lpSockaddr->sa_family != AF_INET ||
                where.iSockaddrLength < static_cast<INT>(sizeof(sockaddr_in)))
                continue;
            const auto& address = *reinterpret_cast<const sockaddr_in*>(where.lpSockaddr);
            const std::string dotted = Dotted(address);
            // rfind at position 0 is a prefix test, so every 127.x.y.z address is dropped, as is
            // the unset address.
            if (dotted == "0.0.0.0" || dotted.rfind("127.", 0) == 0)
                continue;
            found.push_back(
                {NameOf(*adapter), dotted, (adapter->Flags & IP_ADAPTER_DHCP_ENABLED) != 0});
        }
    }
    return found;
}

std::vector<AdapterAddress> Win32Adapters::IPv4Addresses() {
    constexpr ULONG flags =
        GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;
    // Microsoft's advice: start at 15 KB, and try again with the size asked for, since the
    // table may grow between the calls.
    ULONG size = 15 * 1024;
    // Each overflow writes the needed size into size, so the next buffer fits unless the table
    // grew again in the meantime. After three overflows the result is no addresses.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // uint64_t elements keep the table 8-byte aligned, and size / 8 + 1 rounds up: 15360 bytes
        // gives 1921 elements, which is 15368 bytes. nothrow turns an allocation failure into an
        // empty result instead of an exception.
        const std::unique_ptr<std::uint64_t[]> table(new (std::nothrow)
                                                         std::uint64_t[size / 8 + 1]);
        if (!table)
            return {};
        auto* first = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(table.get());
        const ULONG result = ::GetAdaptersAddresses(AF_INET, flags, nullptr, first, &size);
        if (result == ERROR_SUCCESS)
            return win32::AddressesOf(reinterpret_cast<const IP_ADAPTER_ADDRESSES_XP*>(first));
        // Any other error, such as ERROR_NO_DATA when there are no adapters, means no addresses.
        if (result != ERROR_BUFFER_OVERFLOW)
            return {};
    }
    return {};
}

} // namespace platform
