/*
 * Checks that AddressesOf turns a linked adapter table into one entry per IPv4 address, and that
 * Win32Adapters reads this computer's real table. AdapterTable builds, from plain descriptions,
 * the linked lists GetAdaptersAddresses would return, and keeps every node and socket address
 * alive while the test reads them. Lines flattens the results into strings so that a failed
 * comparison shows them readably.
 */
#include "platform/win32/Win32Adapters.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

using platform::AdapterAddress;

// One line per address, readable where a comparison fails.
std::vector<std::string> Lines(const std::vector<AdapterAddress>& addresses) {
    std::vector<std::string> lines;
    for (const AdapterAddress& address : addresses)
        lines.push_back(address.adapter + " " + address.address + (address.dhcp ? " dhcp" : ""));
    return lines;
}

// A table as GetAdaptersAddresses lays it out: adapters linked in order, each with its
// addresses linked in order.
class AdapterTable {
public:
    struct Adapter {
        const wchar_t* friendlyName;
        const wchar_t* description;
        bool dhcp;
        std::vector<const char*> addresses;
        IFTYPE type = IF_TYPE_ETHERNET_CSMACD;
    };

    // The conditional assignments below link the first node from the head pointer (m_first or
    // FirstUnicastAddress) and each later one from the previous node's Next, so order follows the
    // description.
    explicit AdapterTable(const std::vector<Adapter>& adapters) {
        IP_ADAPTER_ADDRESSES_XP* previous = nullptr;
        for (const Adapter& described : adapters) {
            IP_ADAPTER_ADDRESSES_XP& adapter = m_adapters.emplace_back();
            adapter.FriendlyName = const_cast<wchar_t*>(described.friendlyName);
            adapter.Description = const_cast<wchar_t*>(described.description);
            adapter.Flags = described.dhcp ? IP_ADAPTER_DHCP_ENABLED : 0;
            adapter.IfType = described.type;
            IP_ADAPTER_UNICAST_ADDRESS_XP* previousAddress = nullptr;
            for (const char* dotted : described.addresses) {
                sockaddr_in& address = m_sockets.emplace_back();
                address.sin_family = AF_INET;
                // inet_addr yields the address in network byte order, the form sin_addr holds.
                address.sin_addr.s_addr = ::inet_addr(dotted);
                IP_ADAPTER_UNICAST_ADDRESS_XP& unicast = m_unicast.emplace_back();
                // The length given beside the pointer is that of a sockaddr_in, matching the
                // family set above.
                unicast.Address = {reinterpret_cast<sockaddr*>(&address), sizeof address};
                (previousAddress ? previousAddress->Next : adapter.FirstUnicastAddress) = &unicast;
                previousAddress = &unicast;
            }
            (previous ? previous->Next : m_first) = &adapter;
            previous = &adapter;
        }
    }

    // Null when built from no adapters; the table must outlive any pointer reached from here.
    const IP_ADAPTER_ADDRESSES_XP* First() const { return m_first; }

private:
    // Deques: what is added later never moves what is linked already.
    std::deque<IP_ADAPTER_ADDRESSES_XP> m_adapters;
    std::deque<IP_ADAPTER_UNICAST_ADDRESS_XP> m_unicast;
    std::deque<sockaddr_in> m_sockets;
    IP_ADAPTER_ADDRESSES_XP* m_first = nullptr;
};

TEST(Win32Adapters, ListEachAdaptersIPv4AddressesUnderItsNameWithItsDhcpFlag) {
    const AdapterTable table({
        {L"本地连接", L"Realtek PCIe GBE 系列控制器", true, {"192.168.1.20", "0.0.0.0"}},
        {L"Loopback Pseudo-Interface 1",
         L"Software Loopback Interface 1",
         false,
         {"127.0.0.1"},
         IF_TYPE_SOFTWARE_LOOPBACK},
        {L"VirtualBox Host-Only Network",
         L"VirtualBox Host-Only Ethernet Adapter",
         false,
         {"192.168.56.1", "10.0.0.7"}},
        {L"无线网络连接", L"Intel(R) Wireless", true, {}},
        {L"", L"未命名的适配器", false, {"169.254.10.2"}},
        {L"Microsoft 环回适配器", L"Microsoft Loopback Adapter", false, {"127.0.0.2"}},
    });
    EXPECT_EQ(Lines(platform::win32::AddressesOf(table.First())),
              (std::vector<std::string>{
                  "本地连接 192.168.1.20 dhcp",
                  "VirtualBox Host-Only Network 192.168.56.1",
                  "VirtualBox Host-Only Network 10.0.0.7",
                  "未命名的适配器 169.254.10.2",
              }));
    // A null table gives an empty list rather than failing.
    EXPECT_TRUE(platform::win32::AddressesOf(nullptr).empty());
}

// The system's own table, whatever this computer has: read without failing, with no loopback
// address, each address dotted and each adapter named.
TEST(Win32Adapters, ReadThisComputersTable) {
    for (const AdapterAddress& address : platform::Win32Adapters().IPv4Addresses()) {
        SCOPED_TRACE(address.adapter + " " + address.address);
        EXPECT_FALSE(address.adapter.empty());
        // rfind from position 0 matches only at the start, so this checks that no address begins
        // with "127.".
        EXPECT_NE(address.address.rfind("127.", 0), 0u);
        // inet_addr returns INADDR_NONE for text that is not a dotted address.
        EXPECT_EQ(::inet_addr(address.address.c_str()) == INADDR_NONE, false);
    }
}

} // namespace
