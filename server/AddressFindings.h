#pragma once

#include "platform/Adapters.h"

#include <string>
#include <vector>

// What in the address step three recorded would keep the clients from the server.
struct AddressFindings {
    // Each finding as a line for the operator; none when the address is fixed, on an adapter
    // of this computer, and the only one.
    std::vector<std::string> lines;
    // The adapter carrying it got it from DHCP: the fixed-address document is offered.
    bool dhcp = false;
};

// Looks at the recorded address and this computer's adapters: a loopback address, a
// link-local one, one DHCP gave, and the addresses of other adapters.
AddressFindings FindingsAbout(const std::string& address,
                              const std::vector<platform::AdapterAddress>& adapters);
