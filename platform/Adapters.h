#pragma once

#include <string>
#include <vector>

namespace platform {

// One IPv4 address of one of this computer's network adapters.
struct AdapterAddress {
    std::string adapter; // the adapter's name, as the system shows it to the operator
    std::string address; // dotted decimal
    // Given by DHCP, so that it may change: on Windows the adapter's DHCP flag, on Linux an
    // address with a finite lifetime, as DHCP clients add them.
    bool dhcp = false;
};

// This computer's network adapters, as the address step three recorded is checked against.
class Adapters {
public:
    virtual ~Adapters() = default;
    // Every IPv4 address of every adapter but the loopback ones, in the system's order of
    // the adapters; none when they cannot be read.
    virtual std::vector<AdapterAddress> IPv4Addresses() = 0;
};

} // namespace platform
