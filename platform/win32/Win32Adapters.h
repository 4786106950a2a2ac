#pragma once

#include "platform/Adapters.h"

#include <winsock2.h>
// iphlpapi's types are made of Winsock's.
#include <iphlpapi.h>

namespace platform {

namespace win32 {

// The IPv4 addresses of a table as GetAdaptersAddresses gives it, read through the fields
// XP's entries have: each adapter by the name the operator sees in the network connections
// (its friendly name; its description when it has none), given by DHCP when the adapter's
// DHCP flag is set. Loopback adapters and addresses, and unset (0.0.0.0) ones, are left out.
std::vector<AdapterAddress> AddressesOf(const IP_ADAPTER_ADDRESSES_XP* adapters);

} // namespace win32

// This computer's adapters through GetAdaptersAddresses (iphlpapi, XP on); none when the
// table cannot be read.
class Win32Adapters final : public Adapters {
public:
    std::vector<AdapterAddress> IPv4Addresses() override;
};

} // namespace platform
