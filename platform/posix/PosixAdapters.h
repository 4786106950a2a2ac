#pragma once

#include "platform/Adapters.h"

namespace platform {

// The adapters' IPv4 addresses as the kernel's netlink lists them (RTM_GETADDR): an address
// with a finite valid lifetime (IFA_CACHEINFO), as DHCP clients add them, counts as given by
// DHCP. Loopback addresses are left out.
class PosixAdapters final : public Adapters {
public:
    std::vector<AdapterAddress> IPv4Addresses() override;
};

} // namespace platform
